#include "engine/platform/GameRandom.h"

namespace {
uint32_t g_RandState = 1;
}

void GameSrand(uint32_t seed)
{
    g_RandState = seed;
}

int GameRand()
{
    g_RandState = g_RandState * 214013u + 2531011u;
    return static_cast<int>((g_RandState >> 16) & 0x7FFFu);
}

float GameRandFraction()
{
    return static_cast<float>(GameRand()) * 0.00003051851f;
}

uint32_t GameRandState()
{
    return g_RandState;
}
