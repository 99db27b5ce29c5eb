// The three fish species that the lake's fish, their bites and the catch
// records are told apart by. The third is the bluegill at the first two lake
// spots and the trout from the third spot on.
#pragma once

#include <cstdint>

enum FishSpeciesId : int32_t {
    FISH_SPECIES_LARGEMOUTH = 0,
    FISH_SPECIES_SMALLMOUTH = 1,
    FISH_SPECIES_OTHER_FISH = 2,
};

constexpr int32_t FISH_SPECIES_COUNT = FISH_SPECIES_OTHER_FISH + 1;
