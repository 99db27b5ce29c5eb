/*
 * Turns a landed fish's numbers into the kind, voices, points and records of the catch. BookCatch
 * is the one function here that changes state: it classifies the fish, updates the day's
 * statistics, copies them into the goal, pays the points and records the catch in the profile. The
 * order matters because the goal is a snapshot of statistics that must already include this fish.
 */
#include "stage/play/rules/CatchWeighing.h"

#include "engine/platform/FishSpeciesId.h"
#include "stage/play/rules/StageRecords.h"

int32_t WeightClassOf(float weight)
{
    if (weight < 1000.0f) {
        return 0;
    }
    if (weight < 3000.0f) {
        return 1;
    }
    return 2;
}

int32_t CatchKindOf(int32_t species, int32_t special, float weight)
{
    if (species == FISH_SPECIES_OTHER_FISH) {
        return CATCH_KIND_OTHER_FISH;
    }
    // The species test comes first, so the special flag has no effect on species 2. These limits
    // are not those of WeightClassOf: a bass of 3000 g is in weight class 2 but still a nice
    // catch.
    if (special || weight >= 5001.0f) {
        return CATCH_KIND_MONSTER;
    }
    if (weight >= 3001.0f) {
        return CATCH_KIND_BIG_BASS;
    }
    return CATCH_KIND_NICE_CATCH;
}

GameSoundJingle FightJingleOf(int32_t species)
{
    return species == FISH_SPECIES_OTHER_FISH ? GAME_SOUND_JINGLE_OTHER_FISH : GAME_SOUND_JINGLE_BASS;
}

GameSoundEffect ShowVoiceOf(int32_t species, float size)
{
    if (species == FISH_SPECIES_OTHER_FISH) {
        return GAME_SOUND_VOICE_OTHER_FISH;
    }
    return size * 1000.0f < 60.0f ? GAME_SOUND_VOICE_COMMON_BASS : GAME_SOUND_VOICE_LARGE_BASS;
}

GameSoundEffect KindVoiceOf(int32_t kind)
{
    static const GameSoundEffect VOICES[4] = {GAME_SOUND_VOICE_NICE_CATCH, GAME_SOUND_VOICE_BIG_BASS,
                                              GAME_SOUND_VOICE_MONSTER, GAME_SOUND_VOICE_NO_BANNER};
    // The mask keeps the index inside the four entries, so a kind of 4 wraps to the first voice.
    // The table order must follow CatchKind.
    return VOICES[kind & 3];
}

int32_t CatchCategoryOf(int32_t species, int32_t lakeSpot)
{
    return species == FISH_SPECIES_OTHER_FISH && lakeSpot > 1 ? 3 : species;
}

int32_t CatchPoints(float weight, float pointsFactor) { return static_cast<int32_t>(weight * 0.05f * pointsFactor); }

CatchBooking BookCatch(const LandedFish& fish, CPlayerProfile* profile, int32_t eventGoalType, float pointsFactor,
                       CCatchStats* stats, CStageCondition* goal)
{
    CatchBooking b;
    b.sizeValue = fish.size * 1000.0f;
    b.kind = CatchKindOf(fish.species, fish.special, fish.weight);
    b.category = CatchCategoryOf(fish.species, profile->m_LakeSpot);
    const GameMode mode = profile->m_GameMode;
    const bool bass = fish.species == FISH_SPECIES_LARGEMOUTH || fish.species == FISH_SPECIES_SMALLMOUTH;

    if (bass) {
        // Counted before the value below is worked out, since that reads the new count: a second
        // largemouth on a total of 10000 adds 20000 - 10000, and a smallmouth after it adds 0.
        if (fish.species == FISH_SPECIES_LARGEMOUTH) {
            stats->m_LargemouthCount++;
        }
        stats->KeepLargestSize(fish.size);
        float value = fish.weight;
        if (mode == GAME_MODE_EVENT && eventGoalType == EVENT_GOAL_BASS_HUNT) {
            // The goal counts largemouth bass; the total is kept at 10000 a
            // fish so that the read-out's leftmost digit shows the count.
            value = static_cast<float>(stats->m_LargemouthCount) * 10000.0f - stats->m_Total;
        } else if (mode == GAME_MODE_EVENT) {
            // The other event goals run the total down as the weight still to catch: a 1200 g bass
            // lowers it by 1200.
            value = -fish.weight;
        }
        stats->Add(value);
    }

    if (mode == GAME_MODE_TOURNAMENT || mode == GAME_MODE_EVENT) {
        goal->m_Amount = stats->m_Total;
        goal->m_Counter = stats->m_LargemouthCount;
        if (bass) {
            profile->m_CountedCatches++;
            profile->UpdateBestA(fish.weight);
            profile->UpdateBestB(fish.size);
            b.pointsGained = CatchPoints(fish.weight, pointsFactor);
        }
        // Summed in 64 bits so that the addition cannot overflow before the cap is applied. For
        // other fish the gain is still 0.
        const int64_t points = static_cast<int64_t>(profile->m_Points) + b.pointsGained;
        profile->m_Points = points > PROFILE_MAX_POINTS ? PROFILE_MAX_POINTS : static_cast<int32_t>(points);
    }

    profile->RecordCatch(b.category, fish.size, fish.weight);
    return b;
}
