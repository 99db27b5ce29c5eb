// The game's random draws scripted for the length of a scope: the values in
// order, the last one again after them; the generator goes on from where it
// stood when the scope ends.
#pragma once

#include <initializer_list>

#include "engine/platform/GameRandom.h"

class ScriptedRandom {
public:
    ScriptedRandom(std::initializer_list<int> values)
    {
        GameRandScript(values.begin(), static_cast<int>(values.size()));
    }
    ~ScriptedRandom() { GameRandScript(nullptr, 0); }
    ScriptedRandom(const ScriptedRandom&) = delete;
    ScriptedRandom& operator=(const ScriptedRandom&) = delete;

    int Draws() const { return GameRandScriptDraws(); }
};
