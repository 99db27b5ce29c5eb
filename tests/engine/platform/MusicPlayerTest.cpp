/*
 * Exercises the music player against a null audio host that records the mix and the names of
 * started sounds. The fixture writes constant-level sound files into a scratch folder and binds
 * the player to a device and a profile. A typical test selects an index, applies the volume,
 * plays, and moves the test clock forward before it inspects the recording.
 */
#include "engine/platform/MusicPlayer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/platform/PlayerProfile.h"
#include "engine/platform/SoundDevice.h"
#include "support/AudioTestClock.h"
#include "support/ScopedWorkDir.h"
#include "support/SoundFiles.h"

namespace {

class MusicPlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Dir.Ok());
        ASSERT_TRUE(WriteGameSounds(4000));
        // The results music at another level, to tell the two apart in the mix.
        ASSERT_TRUE(ScopedWorkDir::Write("data/sound/bgm13.wav", ConstantSound(12000, 1.0f)));
        ASSERT_EQ(m_Device.Init(nullptr, DSSCL_PRIORITY, 2, 22050, 16), S_OK);
        // Level 5 plays the files at their own level, so the peaks in the mix can be compared with
        // the written 4000 and 12000 directly.
        m_Profile.m_EffectLevel = 5;
        ASSERT_EQ(m_Player.Bind(&m_Device, &m_Profile), 0);
        HostAudioNullSetRecording(true);
    }
    // The recording switch is global to the process, so it must not stay on for later tests.
    void TearDown() override { HostAudioNullSetRecording(false); }

    AudioTestClock m_Clock;
    ScopedWorkDir m_Dir;
    CSoundDevice m_Device;
    CPlayerProfile m_Profile;
    // Declared last and so destroyed first, while the device and the profile it was bound to still
    // exist.
    CMusicPlayer m_Player;
};

TEST_F(MusicPlayerTest, SelectingTheLoadedIndexNeitherReloadsNorRestarts)
{
    ASSERT_EQ(m_Player.Select(0), 0);
    CSoundClip* clip = m_Player.GetClip();
    m_Player.ApplyVolume();
    m_Player.Play(MUSIC_LOOPED);
    AudioTestClock::Advance(300);
    uint32_t before = 0;
    clip->GetBuffer(0)->GetCurrentPosition(&before, nullptr);
    ASSERT_EQ(m_Player.Select(0), 0);
    EXPECT_EQ(m_Player.GetClip(), clip);
    m_Player.Play(MUSIC_LOOPED);
    // The clock does not move between the two readings, so an equal position proves that neither
    // Select nor the second Play rewound the tune.
    uint32_t after = 0;
    clip->GetBuffer(0)->GetCurrentPosition(&after, nullptr);
    EXPECT_EQ(after, before);
    EXPECT_EQ(HostAudioNullTakePlayed().size(), 1u);
}

TEST_F(MusicPlayerTest, SwitchingStopsOneTuneAndStartsTheOther)
{
    ASSERT_EQ(m_Player.Select(0), 0);
    m_Player.ApplyVolume();
    m_Player.Play(MUSIC_LOOPED);
    AudioTestClock::Advance(100);
    ASSERT_EQ(m_Player.Select(4), 0);
    EXPECT_EQ(m_Player.GetIndex(), 4);
    AudioTestClock::Advance(100); // nothing plays between the two, once the first has faded
    m_Player.ApplyVolume();
    m_Player.Play(MUSIC_LOOPED);
    AudioTestClock::Advance(100);
    // At 22050 Hz each 100 ms step is 2205 frames, so the three steps cover frames 0, 2205 and
    // 4410 onwards.
    std::vector<int16_t> mix = HostAudioNullTakeMix();
    EXPECT_EQ(PeakOf(mix, 0, 2205, 0), 4000);
    EXPECT_EQ(PeakOf(mix, 2205 + kStopFadeFrames, 4410, 0), 0);
    EXPECT_EQ(PeakOf(mix, 4410, 6615, 0), 12000);
    EXPECT_EQ(HostAudioNullTakePlayed(),
              (std::vector<std::string>{"data\\sound\\bgm00.wav", "data\\sound\\bgm13.wav"}));
}

TEST_F(MusicPlayerTest, MusicSwitchOffKeepsItSilentButLoads)
{
    m_Profile.m_MusicSwitch = 0;
    ASSERT_EQ(m_Player.Select(2), 0);
    EXPECT_NE(m_Player.GetClip(), nullptr);
    EXPECT_EQ(m_Player.Play(MUSIC_LOOPED), 0);
    AudioTestClock::Advance(100);
    EXPECT_FALSE(m_Player.GetClip()->IsPlaying());
    EXPECT_TRUE(HostAudioNullTakePlayed().empty());
}

TEST_F(MusicPlayerTest, VolumeFollowsTheEffectLevel)
{
    // The two levels differ so that the result shows which one was used.
    m_Profile.m_EffectLevel = 1;
    m_Profile.m_MusicLevel = 5;
    EXPECT_EQ(m_Player.ApplyVolume(), 0); // no clip: nothing to set
    ASSERT_EQ(m_Player.Select(1), 0);
    m_Player.ApplyVolume();
    EXPECT_EQ(m_Player.GetClip()->GetVolume(), -160);
}

TEST_F(MusicPlayerTest, FailedLoadLeavesNoClip)
{
    ASSERT_EQ(m_Player.Select(0), 0);
    // With its file gone, index 3 is valid but cannot load, and the clip of index 0 must not
    // survive the attempt.
    ASSERT_EQ(std::remove("data/sound/bgm03.wav"), 0);
    EXPECT_EQ(m_Player.Select(3), E_FAIL);
    EXPECT_EQ(m_Player.GetClip(), nullptr);
    EXPECT_EQ(m_Player.Play(MUSIC_LOOPED), 0);
    EXPECT_EQ(m_Player.Select(5), E_INVALIDARG);
    // The same index loads again after a failure.
    ASSERT_TRUE(ScopedWorkDir::Write("data/sound/bgm03.wav", ConstantSound(4000, 1.0f)));
    EXPECT_EQ(m_Player.Select(3), 0);
    EXPECT_NE(m_Player.GetClip(), nullptr);
}

} // namespace
