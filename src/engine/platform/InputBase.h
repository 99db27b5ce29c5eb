// The base of the game's input objects: a virtual destructor only, so that an
// input object can be deleted through it.
#pragma once

class CInputBase {
public:
    virtual ~CInputBase() = default;
};
