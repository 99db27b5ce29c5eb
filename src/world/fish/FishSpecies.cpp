/*
 * Names the folder and packs of each fish kind, points the model and texture libraries at them,
 * and draws a fish's weight, size, model scale and stamina as straight-line functions of one
 * random r. The model and the values are chosen by separate calls, so both need the same lake spot
 * for a fish's looks to fit its weight. A selected kind stays set in the libraries until something
 * else sets them.
 */
#include "world/fish/FishSpecies.h"

#include "engine/platform/GameRandom.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/TextureLibrary.h"

const FishKind g_FishKinds[FISH_KIND_COUNT] = {
    {"data\\fish\\lmbs\\", "lmbs.tpk", "lmbs.mpk"}, {"data\\fish\\smbs\\", "smbs.tpk", "smbs.mpk"},
    {"data\\fish\\bgle\\", "bgle.tpk", "bgle.mpk"}, {"data\\fish\\trut\\", "trut.tpk", "trut.mpk"},
    {"data\\fish\\f_bs\\", "f_bs.tpk", "f_bs.mpk"},
};

int FishSelectKind(CModelLibrary* models, CTextureLibrary* textures, int32_t kind)
{
    if (kind < 0 || kind >= FISH_KIND_COUNT || models == nullptr || textures == nullptr) {
        return 0;
    }
    const FishKind& k = g_FishKinds[kind];
    models->SetFolder(k.folder);
    textures->SetFolder(k.folder);
    models->SetPackName(k.modelPack);
    textures->SetPackName(k.texturePack);
    return 1;
}

int32_t FishKindOf(int32_t species, int32_t lakeSpot, uint32_t special)
{
    // The special flag is tested first because the special bass carries species 0 and would
    // otherwise come out as kind 0.
    if (special) {
        return FISH_SPECIAL_KIND;
    }
    if (species == FISH_SPECIES_OTHER_FISH && lakeSpot >= 2) {
        return 3;
    }
    return species;
}

FishSpeciesValues FishDrawSpeciesValues(int32_t group, int32_t lakeSpot, float r)
{
    FishSpeciesValues v{};
    switch (group) {
    case 0:
        // The second roll is made only when the first misses, so about 1 in 5 fish are small and 4
        // in 325 are big.
        if (GameRand() % 5 == 0) {
            // The cap holds the small bass to at most 437 + 383 = 820 in weight.
            if (r > 1.0f) {
                r = 1.0f;
            }
            v.weight = 437.0f * r + 383.0f;
            v.size = 0.015f * r + 0.006f;
            v.modelScale = v.size + 0.0045f;
            v.staminaMax = v.weight + 1500.0f;
        } else if (GameRand() % 65 == 0) {
            v.weight = 5500.0f * r + 1500.0f;
            v.size = 0.05f * r + 0.045f;
            v.modelScale = v.size + 0.0055f;
            v.staminaMax = v.weight + 3500.0f;
        } else {
            v.weight = 4262.0f * r + 500.0f;
            v.size = 0.039f * r + 0.031f;
            v.modelScale = v.size + 0.005f;
            v.staminaMax = v.weight + 3500.0f;
        }
        break;
    case 1:
        v.weight = 3320.0f * r + 180.0f;
        v.size = 0.046f * r + 0.014f;
        v.modelScale = v.size + 0.005f;
        v.staminaMax = v.weight + 3000.0f;
        break;
    default:
        // Spots 0 and 1 give weights of 150 to 500, the other spots 800 to 9000.
        if (lakeSpot == 0 || lakeSpot == 1) {
            v.weight = 350.0f * r + 150.0f;
            v.size = (r + 1.0f) * 0.015f;
        } else {
            v.weight = 8200.0f * r + 800.0f;
            v.size = 0.09f * r + 0.02f;
        }
        v.modelScale = v.size + 0.01f;
        v.staminaMax = v.weight + 1500.0f;
        break;
    }
    return v;
}

FishSpeciesValues FishSpecialValues(float r)
{
    FishSpeciesValues v{};
    v.weight = 3500.0f * r + 6500.0f;
    v.size = 0.05f * r + 0.08f;
    v.modelScale = v.size + 0.005f;
    v.staminaMax = v.weight + 9000.0f;
    return v;
}
