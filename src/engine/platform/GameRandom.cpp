/*
 * Produces the game's random numbers from one shared state, or from a test script while one is
 * set. Seeding does not end a script.
 */
#include "engine/platform/GameRandom.h"

#include <cstddef>
#include <vector>

namespace {
uint32_t g_RandState = 1;
std::vector<int> g_Script;
int g_ScriptDraws = 0;
} // namespace

void GameSrand(uint32_t seed) { g_RandState = seed; }

int GameRand()
{
    if (!g_Script.empty()) {
        const size_t next = static_cast<size_t>(g_ScriptDraws);
        ++g_ScriptDraws;
        // Past the end the last value repeats: a script of 5, 9 gives 5, 9, 9, while the draw
        // count goes on rising.
        return g_Script[next < g_Script.size() ? next : g_Script.size() - 1];
    }
    g_RandState = g_RandState * 214013u + 2531011u;
    // From state 1 the next state is 2745024, and its upper bits give 41.
    return static_cast<int>((g_RandState >> 16) & 0x7FFFu);
}

float GameRandFraction() { return static_cast<float>(GameRand()) * 0.00003051851f; }

uint32_t GameRandState() { return g_RandState; }

void GameRandScript(const int* values, int count)
{
    g_Script.clear();
    g_ScriptDraws = 0;
    if (values == nullptr || count <= 0) {
        return;
    }
    g_Script.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        // The mask keeps the low 15 bits, so 32768 becomes 0.
        g_Script.push_back(values[i] & GAME_RAND_MAX);
    }
}

int GameRandScriptDraws() { return g_ScriptDraws; }
