// Every sound file of data/sound, by what it is. The game loads its clips by
// these rows and the sample-data generator writes each file from the row
// that names it, choosing what it synthesises by the same ids, so a file is
// always written as the sound it is played as.
#pragma once

#include <cstdint>

// One sound file: where it lies and what a player hears when it plays.
struct SoundFile {
    const char* path;    // as the game opens it, "data\sound\..."
    const char* meaning; // what the sound is
};

// ---- the interface sounds of the bank -------------------------------------------

constexpr int32_t SOUND_BANK_COUNT = 11;

enum BankSound : int32_t {
    BANK_SOUND_FADED_IN = 0,     // a screen has faded in
    BANK_SOUND_BACK = 1,         // back or cancel
    BANK_SOUND_DECISION = 2,     // a choice
    BANK_SOUND_DECIDED = 3,      // an item decided or a screen left
    BANK_SOUND_MOVE = 4,         // a cursor move
    BANK_SOUND_PAUSE_OPENED = 5, // the pause menu opened
    BANK_SOUND_MENU_CLOSED = 6,  // a menu closed
    BANK_SOUND_CONFIRM = 7,      // a confirmation opened or answered no
    BANK_SOUND_TICK = 8,         // a count tick, restarted every frame while a count runs
    BANK_SOUND_ALERT = 9,        // an alert peak
    BANK_SOUND_FANFARE = 10,     // a little fanfare
};

constexpr SoundFile kBankSoundFiles[SOUND_BANK_COUNT] = {
    {"data\\sound\\se00.wav", "a screen has faded in"},
    {"data\\sound\\se01.wav", "back or cancel"},
    {"data\\sound\\se02.wav", "a choice"},
    {"data\\sound\\se03.wav", "an item decided or a screen left"},
    {"data\\sound\\se04.wav", "a cursor move"},
    {"data\\sound\\se05.wav", "the pause menu opened"},
    {"data\\sound\\se06.wav", "a menu closed"},
    {"data\\sound\\se07.wav", "a confirmation opened or answered no"},
    {"data\\sound\\se08.wav", "a count tick"},
    {"data\\sound\\se56.wav", "an alert peak"},
    {"data\\sound\\se50.wav", "a little fanfare"},
};

// ---- the effects of an outing -----------------------------------------------------

constexpr int32_t GAME_SOUND_EFFECT_COUNT = 20;

// The stage's play phases play and stop these by id; the lures play ids 3
// to 9 of their own, without rewinding, every tick they move.
enum GameSoundEffect : int32_t {
    GAME_SOUND_ENGINE = 0,          // the outboard's loop while the boat is steered
    GAME_SOUND_ENGINE_STOP = 1,     // the outboard stopping
    GAME_SOUND_CAST = 2,            // the cast's whoosh
    GAME_SOUND_SPLASH = 3,          // the lure landing on the water; the surface lure's pop
    GAME_SOUND_BLADES = 4,          // the spinnerbait's blades turning
    GAME_SOUND_WOBBLE = 5,          // the floating lure landing; the shallow diver's wobble
    GAME_SOUND_DEEP_WOBBLE = 6,     // the deep diver's wobble
    GAME_SOUND_SURFACE_LANDING = 7, // the surface lure dropping onto the water
    GAME_SOUND_SCRAPE = 8,          // the lure scraping the bottom or a structure
    GAME_SOUND_RATTLE = 9,          // the vibration lure's rattle
    // A fish lifted out: one whose size x 1000 is below 60 (most fish: every
    // smallmouth and bluegill, three largemouth in four), a larger one.
    GAME_SOUND_LIFT = 10,
    GAME_SOUND_LIFT_LARGE = 11,
    // The angler's first words over a landed fish held up: a bass whose size
    // x 1000 is 60 or more (about one largemouth in five, from 3.7 kg), any
    // other bass, a bluegill or trout.
    GAME_SOUND_VOICE_LARGE_BASS = 12,
    GAME_SOUND_VOICE_COMMON_BASS = 13,
    GAME_SOUND_VOICE_OTHER_FISH = 14,
    // The voice the catch panel starts with, by the kind of catch it shows.
    GAME_SOUND_VOICE_BIG_BASS = 15,   // "BIG BASS!"
    GAME_SOUND_VOICE_NO_BANNER = 16,  // a bluegill or trout, shown without a kind banner
    GAME_SOUND_VOICE_MONSTER = 17,    // "MONSTER!"
    GAME_SOUND_VOICE_NICE_CATCH = 18, // "NICE CATCH!"
    GAME_SOUND_HOOK = 19,             // the hook set
};

constexpr SoundFile kEffectFiles[GAME_SOUND_EFFECT_COUNT] = {
    {"data\\sound\\se20.wav", "the outboard's loop while the boat is steered"},
    {"data\\sound\\se21.wav", "the outboard stopping"},
    {"data\\sound\\se22.wav", "the cast's whoosh"},
    {"data\\sound\\se23.wav", "the lure landing on the water; the surface lure's pop"},
    {"data\\sound\\se24.wav", "the spinnerbait's blades turning"},
    {"data\\sound\\se25.wav", "the floating lure landing; the shallow diver's wobble"},
    {"data\\sound\\se26.wav", "the deep diver's wobble"},
    {"data\\sound\\se27.wav", "the surface lure dropping onto the water"},
    {"data\\sound\\se28.wav", "the lure scraping the bottom or a structure"},
    {"data\\sound\\se29.wav", "the vibration lure's rattle"},
    {"data\\sound\\se37.wav", "a fish lifted out, dripping"},
    {"data\\sound\\se38.wav", "a large fish lifted out, dripping"},
    {"data\\sound\\se39.wav", "the angler's words over one of the largest bass held up"},
    {"data\\sound\\se40.wav", "the angler's words over a bass held up"},
    {"data\\sound\\se41.wav", "the angler's words over a bluegill or trout held up"},
    {"data\\sound\\se51.wav", "the catch panel's voice: BIG BASS!"},
    {"data\\sound\\se52.wav", "the catch panel's voice over a bluegill or trout"},
    {"data\\sound\\se53.wav", "the catch panel's voice: MONSTER!"},
    {"data\\sound\\se54.wav", "the catch panel's voice: NICE CATCH!"},
    {"data\\sound\\se55.wav", "the hook set"},
};

// ---- the menu music ---------------------------------------------------------------

constexpr int32_t MUSIC_PLAYER_COUNT = 5;

// The menu music by index, as the scenes select it.
enum MenuMusic : int32_t {
    MENU_MUSIC_TITLE = 0,       // the title
    MENU_MUSIC_MENUS = 1,       // the main menu, display settings, catch records, save slots, name entry
    MENU_MUSIC_SPOT_SELECT = 2, // spot select
    MENU_MUSIC_CHOICES = 3,     // rank select, the picture menu, the conditions
    MENU_MUSIC_RESULTS = 4,     // the closing picture
};

constexpr SoundFile kMenuMusicFiles[MUSIC_PLAYER_COUNT] = {
    {"data\\sound\\bgm00.wav", "the title's tune, looped"},
    {"data\\sound\\bgm01.wav", "the menus' tune, looped (played once in name entry)"},
    {"data\\sound\\bgm02.wav", "spot select's tune, looped"},
    {"data\\sound\\bgm03.wav", "the tune of the mode's choices, looped"},
    {"data\\sound\\bgm13.wav", "the results tune, looped"},
};

// ---- the music of an outing -------------------------------------------------------

constexpr int32_t GAME_SOUND_SPOT_COUNT = 5;
constexpr int32_t GAME_SOUND_JINGLE_COUNT = 2;

// The outing's own music, looped: free fishing and the demo by lake spot,
// a paid tournament by its rank, an event.
constexpr SoundFile kSpotMusicFiles[GAME_SOUND_SPOT_COUNT] = {
    {"data\\sound\\bgm04.wav", "the first spot's tune, looped"},
    {"data\\sound\\bgm05.wav", "the second spot's tune, looped"},
    {"data\\sound\\bgm06.wav", "the third spot's tune, looped"},
    {"data\\sound\\bgm07.wav", "the fourth spot's tune, looped"},
    {"data\\sound\\bgm08.wav", "the fifth spot's tune, looped"},
};
constexpr SoundFile kTournamentMusicFile = {"data\\sound\\bgm09.wav", "a paid tournament's tune, ranks 0 to 2"};
constexpr SoundFile kHighTournamentMusicFile = {"data\\sound\\bgm10.wav", "a paid tournament's tune, ranks 3 and 4"};
constexpr SoundFile kEventMusicFile = {"data\\sound\\bgm11.wav", "an event's tune, looped"};

// The jingles, played looped through a fight: with a bass, with a bluegill
// or trout.
enum GameSoundJingle : int32_t {
    GAME_SOUND_JINGLE_BASS = 0,
    GAME_SOUND_JINGLE_OTHER_FISH = 1,
};

constexpr SoundFile kJingleFiles[GAME_SOUND_JINGLE_COUNT] = {
    {"data\\sound\\bgm14.wav", "the fight with a bass, looped"},
    {"data\\sound\\bgm15.wav", "the fight with a bluegill or trout, looped"},
};
constexpr SoundFile kResultsMusicFile = kMenuMusicFiles[MENU_MUSIC_RESULTS];
constexpr SoundFile kEndingMusicFile = {"data\\sound\\bgm12.wav", "the ending's tune, played once"};

// ---- the lake around an outing ----------------------------------------------------

constexpr int32_t AMBIENCE_SOUND_COUNT = 3;
constexpr int32_t AMBIENCE_SET_COUNT = 2;

// The ambience sounds: sound 0 plays now and then in the evening, sound 1
// in the morning and at midday, sound 2 rarely at any time.
enum AmbienceSound : int32_t {
    AMBIENCE_EVENING = 0,
    AMBIENCE_DAY = 1,
    AMBIENCE_RARE = 2,
};

// By lake spot: set 0 at spots 0 and 1, set 1 at spots 2 to 4.
constexpr SoundFile kAmbienceFiles[AMBIENCE_SET_COUNT][AMBIENCE_SOUND_COUNT] = {
    {{"data\\sound\\se33.wav", "frogs croaking in the evening"},
     {"data\\sound\\se35.wav", "birdsong by day"},
     {"data\\sound\\se30.wav", "a fish jumping somewhere on the lake"}},
    {{"data\\sound\\se34.wav", "crickets in the evening"},
     {"data\\sound\\se36.wav", "birdsong by day"},
     {"data\\sound\\se30.wav", "a fish jumping somewhere on the lake"}},
};
constexpr SoundFile kRainLoopFile = {"data\\sound\\se31.wav", "rain on the lake, looped"};
constexpr SoundFile kWaterfallFile = {"data\\sound\\se32.wav", "the falling water of a waterfall, looped"};

// Loaded once at start-up and never played.
constexpr SoundFile kDummySoundFile = {"data\\sound\\dammy.wav", "silence, never played"};
