/*
 * Runs CGameSound against a null audio device whose clock the tests advance by hand, and judges it
 * by clip volumes, by the log of started files and by the mixed samples. A test fills in the
 * profile first, then loads, applies the volumes and plays, because the profile decides the outing
 * music, the levels and whether effects exist. The ambience hangs on a stopped flag which the
 * music calls set and clear, and its Update starts or stops the sounds. Taking the log or the mix
 * also empties it, so each check sees only what came after the last take.
 */
#include "engine/platform/GameSound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/platform/GameRandom.h"
#include "engine/platform/PlayerProfile.h"
#include "engine/platform/SoundDevice.h"
#include "support/AudioTestClock.h"
#include "support/ScopedWorkDir.h"
#include "support/SoundFiles.h"

namespace {

// Members are destroyed in reverse order of declaration, so m_Sound goes before the device it was
// loaded with, and the device before the work directory and the clock.
class GameSoundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Dir.Ok());
        // Needs the work directory in place, as the files are written under it. The level 8000 is
        // the peak that the mix test scales from.
        ASSERT_TRUE(WriteGameSounds(8000));
        ASSERT_EQ(m_Device.Init(nullptr, DSSCL_PRIORITY, 2, 22050, 16), S_OK);
        // The tests reseed the shared generator, so its state is kept here and put back in
        // TearDown for whatever runs next.
        m_RandState = GameRandState();
        HostAudioNullSetRecording(true);
    }
    void TearDown() override
    {
        HostAudioNullSetRecording(false);
        GameSrand(m_RandState);
    }

    // Loads and applies the volumes as the stage does.
    void Load()
    {
        // A failed ASSERT leaves only this helper, not the calling test. Load returns 0 for a
        // fresh load and 1 when the sounds are already there.
        ASSERT_EQ(m_Sound.Load(&m_Device, &m_Profile), 0);
        m_Sound.ApplyVolumes(&m_Profile);
    }

    // Compares whole log entries, which carry the folder with backslashes, so callers pass the
    // bare file name.
    static bool Played(const std::vector<std::string>& log, const std::string& file)
    {
        return std::find(log.begin(), log.end(), "data\\sound\\" + file) != log.end();
    }

    AudioTestClock m_Clock;
    ScopedWorkDir m_Dir;
    CSoundDevice m_Device;
    CPlayerProfile m_Profile;
    CGameSound m_Sound;
    uint32_t m_RandState = 0;
};

// In the table, a paid tournament splits at rank 3: ranks 3 and 4 get bgm10, ranks 0 and 2 get
// bgm09. The paid event gets bgm11. The other rows follow the spot, counting up from bgm04, so
// spot 3 gives bgm07 and spot 4 gives bgm08.
TEST(GameSoundMusicTest, OutingMusicByModeRankAndSpot)
{
    struct Case {
        GameMode mode;
        int32_t paid;
        int32_t rank;
        int32_t spot;
        const char* file;
    };
    const Case cases[] = {
        {GAME_MODE_TOURNAMENT, 1, 3, 0, "data\\sound\\bgm10.wav"},
        {GAME_MODE_TOURNAMENT, 1, 4, 2, "data\\sound\\bgm10.wav"},
        {GAME_MODE_TOURNAMENT, 1, 2, 0, "data\\sound\\bgm09.wav"},
        {GAME_MODE_TOURNAMENT, 1, 0, 4, "data\\sound\\bgm09.wav"},
        {GAME_MODE_TOURNAMENT, 0, 4, 3, "data\\sound\\bgm07.wav"}, // not paid: the spot's music
        {GAME_MODE_EVENT, 1, 4, 1, "data\\sound\\bgm11.wav"},
        {GAME_MODE_FREE_FISHING, 1, 4, 0, "data\\sound\\bgm04.wav"},
        {GAME_MODE_FREE_FISHING, 0, 0, 4, "data\\sound\\bgm08.wav"},
        {GAME_MODE_DEMO, 0, 0, 1, "data\\sound\\bgm05.wav"},
    };
    for (const Case& c : cases) {
        CPlayerProfile p;
        p.m_GameMode = c.mode;
        p.m_EntryPaid = c.paid;
        p.m_RankIndex = c.rank;
        p.m_LakeSpot = c.spot;
        EXPECT_STREQ(CGameSound::BgmFileFor(p), c.file) << c.mode << " " << c.paid << " " << c.rank << " " << c.spot;
    }
    CPlayerProfile bad;
    bad.m_GameMode = GAME_MODE_FREE_FISHING;
    // One past the last spot in the table. Counting on would reach bgm09, which belongs to the
    // tournament, so the answer must be null instead.
    bad.m_LakeSpot = 5;
    EXPECT_EQ(CGameSound::BgmFileFor(bad), nullptr);
}

TEST_F(GameSoundTest, LoadsEverythingStoppedOnce)
{
    m_Profile.m_GameMode = GAME_MODE_TOURNAMENT;
    m_Profile.m_EntryPaid = 1;
    m_Profile.m_RankIndex = 3;
    ASSERT_EQ(m_Sound.Load(&m_Device, &m_Profile), 0);
    // No level was set and ApplyVolumes has not run, so 3 is a default.
    EXPECT_EQ(m_Sound.GetMusicLevel(), 3);
    EXPECT_EQ(m_Sound.Load(&m_Device, &m_Profile), 1);
    for (int id = 0; id < GAME_SOUND_EFFECT_COUNT; ++id) {
        ASSERT_NE(m_Sound.GetEffect(id), nullptr) << id;
    }
    EXPECT_TRUE(m_Sound.GetAmbience().IsLoaded());
    EXPECT_TRUE(m_Sound.GetAmbience().IsStopped());
    EXPECT_FALSE(m_Sound.GetBgm()->IsPlaying());
    m_Sound.PlayBgm();
    EXPECT_FALSE(m_Sound.GetAmbience().IsStopped());
    AudioTestClock::Advance(100);
    // The ambience is no longer stopped, but nothing called its Update, so the music is the only
    // entry.
    EXPECT_EQ(HostAudioNullTakePlayed(), std::vector<std::string>{"data\\sound\\bgm10.wav"});
    m_Sound.StopBgm(1);
    EXPECT_TRUE(m_Sound.GetAmbience().IsStopped());
    // Rewinding clears the stopped flag just as PlayBgm does.
    m_Sound.RewindBgm();
    EXPECT_FALSE(m_Sound.GetAmbience().IsStopped());
    m_Sound.Release();
    EXPECT_EQ(m_Sound.GetBgm(), nullptr);
    EXPECT_FALSE(m_Sound.GetAmbience().IsLoaded());
}

TEST_F(GameSoundTest, AMissingFileFailsTheLoad)
{
    // This is none of the outing tracks in the table above, yet one absent file fails the whole
    // load.
    ASSERT_EQ(std::remove("data/sound/bgm15.wav"), 0);
    EXPECT_EQ(m_Sound.Load(&m_Device, &m_Profile), E_FAIL);
}

TEST_F(GameSoundTest, TheDemoOutingHasNoEffects)
{
    m_Profile.m_GameMode = GAME_MODE_DEMO;
    // The demo loads without the effect files.
    ASSERT_EQ(std::remove("data/sound/se20.wav"), 0);
    Load();
    EXPECT_EQ(m_Sound.GetEffect(0), nullptr);
    // GetEffect gives null here, so each effect call must pass over the absent clip without
    // playing anything.
    m_Sound.PlayEffect(3, 0);
    m_Sound.PlayEffectNoRewind(4);
    m_Sound.StopEffect(3);
    m_Sound.StopAllEffects();
    // A fade to f aims at -5000 * (1 - f), here -2500, and must reach the music even with no
    // effects to lower.
    m_Sound.FadeBgm(0.5f);
    EXPECT_EQ(m_Sound.GetBgm()->GetVolume(), -2500);
    AudioTestClock::Advance(100);
    EXPECT_TRUE(HostAudioNullTakePlayed().empty());
}

TEST_F(GameSoundTest, VolumesComeFromTheTwoLevels)
{
    // Both levels map to (level - 5) * 40 in hundredths of a decibel: 4 gives -40 and 2 gives
    // -120.
    m_Profile.m_MusicLevel = 4;  // -40
    m_Profile.m_EffectLevel = 2; // -120
    Load();
    EXPECT_EQ(m_Sound.GetMusicLevel(), 4);
    for (int id = 0; id < GAME_SOUND_EFFECT_COUNT; ++id) {
        EXPECT_EQ(m_Sound.GetEffect(id)->GetVolume(), -120) << id;
    }
    EXPECT_EQ(m_Sound.GetBgm()->GetVolume(), -40);
    EXPECT_EQ(m_Sound.GetResultsMusic()->GetVolume(), -40);
    EXPECT_EQ(m_Sound.GetJingle(GAME_SOUND_JINGLE_BASS)->GetVolume(), -40);
    EXPECT_EQ(m_Sound.GetJingle(GAME_SOUND_JINGLE_OTHER_FISH)->GetVolume(), -40);
    for (int i = 0; i < AMBIENCE_SOUND_COUNT; ++i) {
        // The ambience lies 2000 below the music: -40 - 2000 = -2040. The rain below takes the
        // music volume unchanged.
        EXPECT_EQ(m_Sound.GetAmbience().GetSound(i)->GetVolume(), -2040) << i;
    }
    EXPECT_EQ(m_Sound.GetAmbience().GetRain()->GetVolume(), -40);
    EXPECT_EQ(m_Sound.GetAmbience().GetRainBaseVolume(), -40);

    // At level 0 the ambience stays at the floor.
    m_Profile.m_MusicLevel = 0;
    m_Sound.ApplyVolumes(&m_Profile);
    // The usual sum would give -200 - 2000 = -2200, still audible, so level 0 needs its own case
    // at the DirectSound minimum.
    EXPECT_EQ(m_Sound.GetAmbience().GetSound(0)->GetVolume(), -10000);
}

TEST_F(GameSoundTest, MusicSwitchOffSilencesOnlyTheMusic)
{
    m_Profile.m_MusicSwitch = 0;
    Load();
    m_Sound.PlayBgm();
    m_Sound.PlayJingle(GAME_SOUND_JINGLE_BASS);
    m_Sound.PlayJingle(GAME_SOUND_JINGLE_OTHER_FISH);
    m_Sound.PlayResultsMusic();
    m_Sound.PlayEffect(3, 0);
    m_Sound.PlayEffectNoRewind(7);
    // The ambience runs: PlayBgm cleared its stopped flag.
    EXPECT_FALSE(m_Sound.GetAmbience().IsStopped());
    AudioTestClock::Advance(100);
    // Effect ids count up from se20, so 3 is se23 and 7 is se27. The jingles and the results music
    // count as music and must be absent.
    EXPECT_EQ(HostAudioNullTakePlayed(), (std::vector<std::string>{"data\\sound\\se23.wav", "data\\sound\\se27.wav"}));
    // The fade leaves the effects alone with the switch off.
    int32_t effect = m_Sound.GetEffect(0)->GetVolume();
    m_Sound.FadeBgm(0.0f);
    EXPECT_EQ(m_Sound.GetEffect(0)->GetVolume(), effect);
    // The music clip is still lowered to the bottom of the fade although it is switched off.
    EXPECT_EQ(m_Sound.GetBgm()->GetVolume(), -5000);
}

TEST_F(GameSoundTest, FadeOnlyLowers)
{
    m_Profile.m_MusicLevel = 5;  // music 0, ambience -2000
    m_Profile.m_EffectLevel = 1; // effects -160
    Load();
    // Set below the coming target of -2500, so a fade that simply assigned its target would raise
    // this jingle and be caught.
    m_Sound.GetJingle(GAME_SOUND_JINGLE_OTHER_FISH)->SetVolume(-3000);
    m_Sound.FadeBgm(0.5f);
    for (int id = 0; id < GAME_SOUND_EFFECT_COUNT; ++id) {
        EXPECT_EQ(m_Sound.GetEffect(id)->GetVolume(), -2500) << id;
    }
    EXPECT_EQ(m_Sound.GetBgm()->GetVolume(), -2500);
    EXPECT_EQ(m_Sound.GetResultsMusic()->GetVolume(), -2500);
    EXPECT_EQ(m_Sound.GetJingle(GAME_SOUND_JINGLE_BASS)->GetVolume(), -2500);
    EXPECT_EQ(m_Sound.GetJingle(GAME_SOUND_JINGLE_OTHER_FISH)->GetVolume(), -3000); // quieter: kept
    for (int i = 0; i < AMBIENCE_SOUND_COUNT; ++i) {
        EXPECT_EQ(m_Sound.GetAmbience().GetSound(i)->GetVolume(), -2500) << i;
    }
    EXPECT_EQ(m_Sound.GetAmbience().GetRain()->GetVolume(), -2500);
    // A later, weaker fade raises nothing.
    m_Sound.FadeBgm(0.9f);
    // 0.9 aims at -500, which is louder than the present -2500, so it changes nothing.
    EXPECT_EQ(m_Sound.GetBgm()->GetVolume(), -2500);
    EXPECT_EQ(m_Sound.GetJingle(GAME_SOUND_JINGLE_OTHER_FISH)->GetVolume(), -3000);
    EXPECT_EQ(m_Sound.GetEffect(0)->GetVolume(), -2500);
}

TEST_F(GameSoundTest, FadingMusicFallsInTheMix)
{
    m_Profile.m_MusicLevel = 5;
    Load();
    m_Sound.PlayBgm();
    // 10^(v / 2000) of the level 8000 for each step of the fade.
    const struct {
        float f;
        int level;
    } steps[] = {{1.0f, 8000}, {0.8f, 2530}, {0.5f, 450}, {0.7f, 450}, {0.0f, 25}};
    // At 0.8 the volume is -1000 and 8000 * 10^-0.5 is about 2530. The step to 0.7 comes after 0.5
    // on purpose: it would be louder, so the level stays at 450.
    for (const auto& step : steps) {
        m_Sound.FadeBgm(step.f);
        // Throws away what was mixed at the previous volume, so the next 100 ms hold this step
        // alone. At 22050 Hz that is 2205 frames, checked in both channels.
        HostAudioNullTakeMix();
        AudioTestClock::Advance(100);
        std::vector<int16_t> mix = HostAudioNullTakeMix();
        EXPECT_NEAR(PeakOf(mix, 0, 2205, 0), step.level, 2) << step.f;
        EXPECT_NEAR(PeakOf(mix, 0, 2205, 1), step.level, 2) << step.f;
    }
}

TEST_F(GameSoundTest, AmbiencePlaysAtRandomOnlyWithoutRain)
{
    m_Profile.m_LakeSpot = 1;
    Load();
    m_Sound.PlayBgm();
    // Drops the entry for the music, so the log below is the ambience's own.
    HostAudioNullTakePlayed();
    GameSrand(1);
    for (int step = 0; step < 3000; ++step) {
        m_Sound.GetAmbience().Update(0, 0);
    }
    std::vector<std::string> log = HostAudioNullTakePlayed();
    EXPECT_TRUE(Played(log, "se35.wav")); // morning: sound 1
    EXPECT_FALSE(Played(log, "se33.wav"));
    // se31 is the rain loop, which must stay silent in dry weather.
    EXPECT_FALSE(Played(log, "se31.wav"));
    for (int step = 0; step < 3000; ++step) {
        AudioTestClock::Advance(100); // let each sound end
        m_Sound.GetAmbience().Update(0, 2);
    }
    log = HostAudioNullTakePlayed();
    EXPECT_TRUE(Played(log, "se33.wav")); // evening: sound 0
    EXPECT_FALSE(Played(log, "se35.wav"));

    // Stopped (or under water), the sounds stop.
    m_Sound.GetAmbience().GetSound(1)->Play(0, DSBPLAY_LOOPING);
    m_Sound.StopBgm(0);
    m_Sound.GetAmbience().Update(0, 0);
    EXPECT_FALSE(m_Sound.GetAmbience().GetSound(1)->IsPlaying());
}

TEST_F(GameSoundTest, RainLoopsAndIsMuffledUnderWater)
{
    m_Profile.m_Weather = WEATHER_RAIN;
    m_Profile.m_MusicLevel = 3; // -80
    Load();
    m_Sound.PlayBgm();
    HostAudioNullTakePlayed();
    GameSrand(1);
    // The time of day changes with each step, so a random sound of any of the three periods would
    // show in the log. A single se31 entry proves that the rain is started once and then left
    // looping.
    for (int step = 0; step < 20000; ++step) {
        m_Sound.GetAmbience().Update(0, step % 3);
    }
    EXPECT_EQ(HostAudioNullTakePlayed(), std::vector<std::string>{"data\\sound\\se31.wav"});
    CSoundClip* rain = m_Sound.GetAmbience().GetRain();
    EXPECT_TRUE(rain->IsPlaying());
    EXPECT_EQ(rain->GetVolume(), -80);
    // The first argument puts the listener under water: the volume drops from -80 to -160 while
    // the loop goes on.
    m_Sound.GetAmbience().Update(1, 0);
    EXPECT_EQ(rain->GetVolume(), -160);
    EXPECT_TRUE(rain->IsPlaying());
    m_Sound.GetAmbience().StopAll();
    EXPECT_FALSE(rain->IsPlaying());
    EXPECT_TRUE(m_Sound.GetAmbience().IsStopped());
}

} // namespace
