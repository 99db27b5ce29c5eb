// The game's random generator: the C runtime's linear congruential generator
// (state * 214013 + 2531011, result bits 16 to 30, values 0 to 32767), one
// state shared by every caller. The platform's rand is never used.
#pragma once

#include <cstdint>

constexpr int GAME_RAND_MAX = 32767;

void GameSrand(uint32_t seed);
int GameRand();

// A fraction in 0..1 as the game makes it: rand() * 0.00003051851.
float GameRandFraction();

// The generator's state, for tests that need to save and restore it.
uint32_t GameRandState();

// For tests that need a rare draw to come up: while a script is set,
// GameRand returns its values in order (each taken to 0..32767), the last
// one again once they are used up, and the generator's state stands still.
// The values are copied; null or a count of 0 ends the script, and the
// generator goes on from where it stood.
void GameRandScript(const int* values, int count);
// The draws taken from the script since it was set.
int GameRandScriptDraws();
