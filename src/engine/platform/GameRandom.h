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
