// How a landed fish is weighed and booked: its weight class (the hang point
// in the angler's hand), the kind the catch panel shows, the record category,
// the points it earns, and what it writes into the day's statistics, the
// event goal and the player's profile.
#pragma once

#include <cstdint>

#include "engine/platform/GameSound.h"
#include "engine/platform/PlayerProfile.h"

class CCatchStats;
class CStageCondition;

// Below 1000 class 0, below 3000 class 1, else 2.
int32_t WeightClassOf(float weight);
// The kind of catch the catch panel shows (its banner and its voice).
enum CatchKind : int32_t {
    CATCH_KIND_NICE_CATCH = 0,
    CATCH_KIND_BIG_BASS = 1,
    CATCH_KIND_MONSTER = 2,
    CATCH_KIND_OTHER_FISH = 3, // a bluegill or trout: no kind banner
};

// Species 2 gives 3; the special bass 2; from 5001 2; from 3001 1; else 0.
int32_t CatchKindOf(int32_t species, int32_t special, float weight);
// The jingle through a fight with a fish of the species.
GameSoundJingle FightJingleOf(int32_t species);
// The first voice over the landed fish held up: by species, and for a bass
// by its size (size x 1000 from 60 on is one of the largest).
GameSoundEffect ShowVoiceOf(int32_t species, float size);
// The voice the catch panel starts with, by catch kind (0 to 3).
GameSoundEffect KindVoiceOf(int32_t kind);
// The species; species 2 (bluegill, or trout from the third spot on) counts
// as 3 at lake spots 2 to 4.
int32_t CatchCategoryOf(int32_t species, int32_t lakeSpot);
// weight x 0.05 x factor, truncated toward zero.
int32_t CatchPoints(float weight, float pointsFactor);

struct LandedFish {
    int32_t species = 0; // 0 largemouth, 1 smallmouth, 2 bluegill or trout
    int32_t special = 0; // the special bass
    float weight = 0.0f; // grams
    float size = 0.0f;
};

struct CatchBooking {
    int32_t kind = 0;
    int32_t category = 0;
    float sizeValue = 0.0f; // size x 1000, as the panel shows it
    int32_t pointsGained = 0;
};

// The weighing's bookkeeping: the statistics (bass only), the event goal and
// the profile's counted catches, bests and points (tournament and event
// only, points capped at 999999), and the catch record (every mode).
CatchBooking BookCatch(const LandedFish& fish, CPlayerProfile* profile, int32_t eventGoalType, float pointsFactor,
                       CCatchStats* stats, CStageCondition* goal);
