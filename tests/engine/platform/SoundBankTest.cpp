/*
 * Checks that a bank of sound clips loads as a whole, can be released and loaded again, and plays,
 * stops and sets the volume of its clips by id. The fixture first fills a scratch folder with
 * sound files and opens a device; each test then makes its own bank, so no clips pass from one
 * test to the next. The tests step the clock themselves, which lets play positions be checked
 * exactly.
 */
#include "engine/platform/SoundBank.h"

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

class SoundBankTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Dir.Ok());
        ASSERT_TRUE(WriteGameSounds(8000));
        ASSERT_EQ(m_Device.Init(nullptr, DSSCL_PRIORITY, 2, 22050, 16), S_OK);
        HostAudioNullSetRecording(true);
    }
    void TearDown() override { HostAudioNullSetRecording(false); }

    AudioTestClock m_Clock;
    ScopedWorkDir m_Dir;
    CSoundDevice m_Device;
    CPlayerProfile m_Profile;
};

TEST_F(SoundBankTest, LoadsOnceAndAgainAfterRelease)
{
    CSoundBank bank;
    EXPECT_EQ(bank.Play(2, 0), E_FAIL); // nothing loaded
    ASSERT_EQ(bank.LoadAll(&m_Device, &m_Profile), 0);
    CSoundClip* first = bank.GetClip(10);
    ASSERT_NE(first, nullptr);
    // A bank already loaded answers 1, and the unchanged pointer shows that it did not build its
    // clips again.
    EXPECT_EQ(bank.LoadAll(&m_Device, &m_Profile), 1);
    EXPECT_EQ(bank.GetClip(10), first);
    bank.Release();
    EXPECT_EQ(bank.IsLoaded(), 0);
    EXPECT_EQ(bank.GetClip(0), nullptr);
    ASSERT_EQ(bank.LoadAll(&m_Device, &m_Profile), 0);
    EXPECT_NE(bank.GetClip(10), nullptr);
}

TEST_F(SoundBankTest, AFailedLoadReturnsItsFailureAndCanBeRetried)
{
    ASSERT_EQ(std::remove("data/sound/se05.wav"), 0);
    CSoundBank bank;
    EXPECT_EQ(bank.LoadAll(&m_Device, &m_Profile), E_FAIL);
    // Staying unloaded matters: a bank that counted as loaded would answer 1 to the next LoadAll
    // and never fill clip 5.
    EXPECT_EQ(bank.IsLoaded(), 0);
    EXPECT_NE(bank.GetClip(4), nullptr); // the clips before it stay
    EXPECT_EQ(bank.GetClip(5), nullptr);
    ASSERT_TRUE(ScopedWorkDir::Write("data/sound/se05.wav", ConstantSound(8000, 0.5f)));
    EXPECT_EQ(bank.LoadAll(&m_Device, &m_Profile), 0);
    EXPECT_NE(bank.GetClip(10), nullptr);
}

TEST_F(SoundBankTest, PlaysByIdAndRestartsFromTheBeginning)
{
    CSoundBank bank;
    ASSERT_EQ(bank.LoadAll(&m_Device, &m_Profile), 0);
    ASSERT_EQ(bank.Play(9, 0), S_OK);
    EXPECT_EQ(HostAudioNullTakePlayed(), std::vector<std::string>{"data\\sound\\se56.wav"});
    AudioTestClock::Advance(300);
    ASSERT_EQ(bank.Play(9, 0), S_OK);
    // Starts at 1 so that a call that writes nothing cannot pass for position 0.
    uint32_t position = 1;
    bank.GetClip(9)->GetBuffer(0)->GetCurrentPosition(&position, nullptr);
    EXPECT_EQ(position, 0u);
    // Still sounding 900 ms after the restart (1 s long), not 700 ms.
    AudioTestClock::Advance(900);
    EXPECT_TRUE(bank.GetClip(9)->IsPlaying());
    EXPECT_EQ(bank.Play(11, 0), E_FAIL);
    EXPECT_EQ(bank.Play(-1, 0), E_FAIL);
    bank.StopAll();
    EXPECT_FALSE(bank.GetClip(9)->IsPlaying());
}

TEST_F(SoundBankTest, ApplyVolumeTakesTheEffectLevel)
{
    CSoundBank bank;
    ASSERT_EQ(bank.LoadAll(&m_Device, &m_Profile), 0);
    // The two levels differ so that a mix-up shows: effect level 2 gives -120, while music level 5
    // would give 0.
    m_Profile.m_EffectLevel = 2;
    m_Profile.m_MusicLevel = 5;
    bank.ApplyVolume(&m_Profile);
    for (int id = 0; id < SOUND_BANK_COUNT; ++id) {
        EXPECT_EQ(bank.GetClip(id)->GetVolume(), -120) << id;
    }
}

} // namespace
