// The player's record: who plays, which game mode and lake spot the next
// outing uses, the option values, the catch records, the points, the
// tournament progress and the flags by which the game flow tells the next
// scene where it came from. The game application holds one and hands it to
// every scene; scenes and the stage read and write its fields directly.
// Part of it goes into a save slot (CSaveData).
#pragma once

#include <cstdint>

#include "engine/platform/EventGoals.h"

enum GameMode : int32_t {
    GAME_MODE_TOURNAMENT = 0,
    GAME_MODE_EVENT = 1,
    GAME_MODE_FREE_FISHING = 2,
    GAME_MODE_DEMO = 3,
};

// Number of catch categories; a species number of 4 or more counts as the last.
constexpr int CATCH_CATEGORY_COUNT = 4;

// Storage of the name, NUL included; saved names hold at most 8 characters.
constexpr int PROFILE_NAME_SIZE = 12;
constexpr int SAVED_NAME_LENGTH = 8;
// The name a new profile starts with, and the one a saved slot without a
// readable name is given.
constexpr const char PROFILE_DEFAULT_NAME[] = "PLAYER";

// Points are kept at most at this value.
constexpr int32_t PROFILE_MAX_POINTS = 999999;

// The prize mask with all five tournament ranks.
constexpr uint16_t PRIZE_MASK_ALL_RANKS = 0x1F;

// The spot select answers the lake spot chosen (0 to 4), or this for back;
// the game flow and the stage's pause menu both read the answer.
constexpr int32_t SPOT_SELECT_BACK = 5;

struct CatchRecord {
    uint32_t count = 0;
    float largestSize = 0.0f;
    float largestWeight = 0.0f;
};

// The outing's weather, as the profile keeps it: chosen in the conditions
// screen, or rolled by the stage in a tournament.
enum ProfileWeather : int32_t {
    WEATHER_FINE = 0,
    WEATHER_CLOUDY = 1,
    WEATHER_RAIN = 2,
};

class CPlayerProfile {
public:
    CPlayerProfile();

    // The largest weight of a counted catch becomes weight when that is larger.
    void UpdateBestA(float weight);
    // The largest size of a counted catch becomes size when that is larger.
    void UpdateBestB(float size);
    // Counts a landed fish in its category (4 and above count as 3) and keeps
    // the category's largest size and weight.
    void RecordCatch(int32_t category, float size, float weight);

    int32_t m_LakeSpot; // 0 to 4; the folder "Data\Point%d\" takes spot + 1
    GameMode m_GameMode;
    char m_Name[PROFILE_NAME_SIZE]; // NUL-terminated
    int32_t m_MusicLevel;           // option level 0 to 5: stage music, jingles, ambience
    int32_t m_EffectLevel;          // option level 0 to 5: effects, interface sounds, menu music
    int32_t m_ThirdLevel;           // stored beside the two levels, not used
    int32_t m_Difficulty;           // 0 to 2: tournament bite threshold 300, 500, 700
    int32_t m_WindowSizeIndex;      // 0 to 8 into the window-size table; 8 is 640 x 480
    int32_t m_DisplayOption;        // stored beside the window size, not used
    int32_t m_MusicSwitch;          // 0: menu and stage music silent
    int32_t m_LoadedPlayTime;       // packed play time (hours * 100 + minutes) last loaded
    CatchRecord m_CatchRecords[CATCH_CATEGORY_COUNT];
    int32_t m_Points;         // entry amounts and prizes
    int32_t m_CountedCatches; // catches the stage counts outside free fishing
    float m_LargestWeight;    // largest weight of any counted catch
    float m_LargestSize;      // largest size of any counted catch
    int32_t m_Reserved0;
    int32_t m_Reserved1;
    int32_t m_Weather;         // ProfileWeather
    int32_t m_FishCountChoice; // 0 to 2: 70, 50 or 30 percent of a spot's fish active
    int32_t m_TimeOfDay;       // 0 to 2: morning, midday, evening
    int32_t m_Reserved2;
    uint8_t m_ReservedBlocks[3][64];
    int32_t m_RankIndex;       // 0 to 4: the tournament rank chosen
    uint16_t m_PrizeMask;      // bit r: finished a tournament at rank r among the top ten
    int32_t m_EntryPaid;       // the entry amount of the chosen rank was paid
    uint32_t m_SpecialBass;    // set once the prize mask holds all five ranks
    int32_t m_EventChoice;     // the picture menu's answer 0 to 5: the event's goal type
    int32_t m_EventPicked;     // an event was picked (1) or the picture menu was left (0)
    int32_t m_EventGoalMet;    // the stage reached the event's goal
    int32_t m_NewGame;         // 1 after the title's new game, 0 after choosing to load
    int32_t m_LoadedFromSave;  // 1 after a slot was loaded
    int32_t m_StageSpotSelect; // 1 while spot select runs from the stage's pause menu
};
