// The fish kinds and the species rules: which folder and packs a kind's
// models come from, and how a spawned fish's weight, size, model scale and
// stamina are drawn, and the special bass.
//
//   kind 0 largemouth bass  group 0                 species 0
//   kind 1 smallmouth bass  group 1                 species 1
//   kind 2 bluegill         group 2 at spots 0, 1   species 2
//   kind 3 trout            group 2 at spots 2 to 4 species 2
//   kind 4 special bass     record 160 at spot 4    species 0, special
#pragma once

#include <cstdint>

#include "engine/platform/FishSpeciesId.h"

class CModelLibrary;
class CTextureLibrary;

constexpr int32_t FISH_KIND_COUNT = 5;
constexpr int32_t FISH_SPECIAL_KIND = 4;
constexpr uint32_t FISH_SPECIAL_RECORD = 160;
constexpr int32_t FISH_SPECIAL_SPOT = 4;

struct FishKind {
    const char* folder;
    const char* texturePack;
    const char* modelPack;
};

extern const FishKind g_FishKinds[FISH_KIND_COUNT];

// Both libraries' folders and pack names set to the kind's; 0 for a kind
// outside 0 to 4 (nothing is set then).
int FishSelectKind(CModelLibrary* models, CTextureLibrary* textures, int32_t kind);

// The kind a fish of the species takes at the lake spot.
int32_t FishKindOf(int32_t species, int32_t lakeSpot, uint32_t special);

struct FishSpeciesValues {
    float weight;
    float size;
    float modelScale;
    float staminaMax;
};

// The values of a record of group 0 to 2, r (0 to just below 1) drawn for
// the record first; the small and big bass take their own draws after it.
FishSpeciesValues FishDrawSpeciesValues(int32_t group, int32_t lakeSpot, float r);
// The special bass's values from the same r.
FishSpeciesValues FishSpecialValues(float r);
