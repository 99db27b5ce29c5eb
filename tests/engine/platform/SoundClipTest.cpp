/*
 * Checks how a single clip loads from a wave file, takes a volume, shares its playing among one or
 * more buffers and recovers buffers that were lost. The fixture writes a short tone of constant
 * level and opens the device with recording on. Tests then play the clip, advance the clock and
 * look at the buffer's state, the names played or the recorded mix. Because the tone has one
 * level, a single mixed sample tells how many buffers sounded at that moment.
 */
#include "engine/platform/SoundClip.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/GameRandom.h"
#include "engine/platform/SoundDevice.h"
#include "sampledata/WaveWrite.h"
#include "support/AudioTestClock.h"
#include "support/ScopedWorkDir.h"

namespace {

// 16-bit mono at 22050 Hz holding one level: the mix shows it unchanged.
std::vector<uint8_t> ConstantWave(int16_t level, size_t frames)
{
    std::vector<float> s(frames, static_cast<float>(level) / 32767.0f);
    return wavewrite::WaveFromFloats(1, 22050, 16, s);
}

class SoundClipTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Dir.Ok());
        // 2205 frames at 22050 Hz last 100 ms, the length that the timings in the tests below rest
        // on.
        ASSERT_TRUE(ScopedWorkDir::Write("data/sound/tone.wav", ConstantWave(1000, 2205)));
        ASSERT_EQ(m_Device.Init(nullptr, DSSCL_PRIORITY, 2, 22050, 16), S_OK);
        HostAudioNullSetRecording(true);
    }
    void TearDown() override { HostAudioNullSetRecording(false); }

    // The caller owns the clip returned. EXPECT is used because gtest's ASSERT macros return
    // without a value, which a function returning a pointer cannot do.
    std::unique_ptr<CSoundClip> Load(const char* name, uint32_t count = 1, uint32_t flags = DSBCAPS_CTRLVOLUME)
    {
        CSoundClip* clip = nullptr;
        HRESULT hr = m_Device.CreateClip(&clip, name, flags, GUID_NULL, count);
        EXPECT_EQ(hr, S_OK) << name;
        return std::unique_ptr<CSoundClip>(clip);
    }

    AudioTestClock m_Clock;
    ScopedWorkDir m_Dir;
    CSoundDevice m_Device;
};

TEST_F(SoundClipTest, VolumeLevels)
{
    std::unique_ptr<CSoundClip> clip = Load("data\\sound\\tone.wav");
    // Level 0 is the DirectSound minimum. From 1 up the value is (level - 5) * 40 hundredths of a
    // decibel, so level 2 gives -120 and level 5 gives 0, which is full volume.
    const int32_t expected[] = {-10000, -160, -120, -80, -40, 0};
    for (int level = 0; level <= 5; ++level) {
        EXPECT_EQ(clip->SetVolumeLevel(level), S_OK) << level;
        EXPECT_EQ(clip->GetVolume(), expected[level]) << level;
        int32_t applied = 1;
        clip->GetBuffer(0)->GetVolume(&applied);
        EXPECT_EQ(applied, expected[level]) << level;
    }
    // Level 0 is silent in the mix.
    clip->SetVolumeLevel(0);
    clip->Play(0, 0);
    AudioTestClock::Advance(50);
    EXPECT_EQ(PeakOf(HostAudioNullTakeMix(), 0, 1102, 0), 0);
    // A volume the buffer refuses is still remembered; the buffer keeps its own.
    EXPECT_EQ(clip->SetVolume(-20000), DSERR_INVALIDPARAM);
    EXPECT_EQ(clip->GetVolume(), -20000);
    int32_t applied = 1;
    clip->GetBuffer(0)->GetVolume(&applied);
    EXPECT_EQ(applied, -10000);
}

TEST_F(SoundClipTest, PlayOnABusyClipDoesNotRestartIt)
{
    std::unique_ptr<CSoundClip> clip = Load("data\\sound\\tone.wav");
    ASSERT_EQ(clip->Play(0, 0), S_OK);
    AudioTestClock::Advance(50);
    uint32_t before = 0;
    clip->GetBuffer(0)->GetCurrentPosition(&before, nullptr);
    // The clock stands still between the two readings, so only a restart could change the
    // position.
    EXPECT_EQ(clip->Play(0, 0), S_OK);
    uint32_t after = 0;
    clip->GetBuffer(0)->GetCurrentPosition(&after, nullptr);
    EXPECT_EQ(after, before);
    EXPECT_EQ(HostAudioNullTakePlayed(), std::vector<std::string>{"data\\sound\\tone.wav"});
    // It ends 100 ms after it began, not after the second Play.
    AudioTestClock::Advance(60);
    // At 110 ms the 100 ms tone is over; had it been restarted at 50 ms, it would have sounded
    // until 150.
    EXPECT_FALSE(clip->IsPlaying());
    // Rewind then Play restarts it.
    clip->Play(0, DSBPLAY_LOOPING);
    AudioTestClock::Advance(30);
    clip->Rewind();
    clip->GetBuffer(0)->GetCurrentPosition(&after, nullptr);
    EXPECT_EQ(after, 0u);
    EXPECT_TRUE(clip->IsPlaying());
    EXPECT_EQ(clip->StopAll(), S_OK);
    EXPECT_FALSE(clip->IsPlaying());
}

TEST_F(SoundClipTest, ABusyClipOfSeveralBuffersPlaysAFreeOne)
{
    std::unique_ptr<CSoundClip> clip = Load("data\\sound\\tone.wav", 2);
    ASSERT_NE(clip->GetBuffer(1), nullptr);
    EXPECT_EQ(clip->GetBuffer(2), nullptr);
    clip->Play(0, 0);
    AudioTestClock::Advance(50);
    clip->Play(0, 0);
    AudioTestClock::Advance(10);
    // Both sound: the duplicate plays the shared samples.
    std::vector<int16_t> mix = HostAudioNullTakeMix();
    // The mix is stereo, so index 2 * frame is the left sample. The second play began near frame
    // 1102 and the clock is now at 60 ms, or frame 1323, so at frame 1300 two levels of 1000 add
    // up to 2000.
    EXPECT_EQ(mix[2 * 1300], 2000);
    // All busy: one of them at random goes on.
    uint32_t state = GameRandState();
    EXPECT_EQ(clip->Play(0, 0), S_OK);
    // A changed generator state shows that a random number was drawn to pick among the busy
    // buffers.
    EXPECT_NE(GameRandState(), state);
}

TEST_F(SoundClipTest, LostBufferIsRestoredAndRefilledBeforeItPlays)
{
    std::unique_ptr<CSoundClip> clip = Load("data\\sound\\tone.wav");
    clip->Play(0, DSBPLAY_LOOPING);
    AudioTestClock::Advance(30);
    HostAudioNullLoseBuffers(3); // three restores fail before one succeeds
    EXPECT_FALSE(clip->IsPlaying());
    // Throws away the mix made before the loss, so that the next one begins with the restored
    // clip.
    HostAudioNullTakeMix();

    ASSERT_EQ(clip->Play(0, 0), S_OK);
    uint32_t status = 0;
    clip->GetBuffer(0)->GetStatus(&status);
    // Equality also rules out the lost and looping bits: the new Play asked for no loop, and the
    // earlier looping does not carry over.
    EXPECT_EQ(status, DSBSTATUS_PLAYING);
    AudioTestClock::Advance(50);
    // The samples are back, from the start of the file.
    std::vector<int16_t> mix = HostAudioNullTakeMix();
    EXPECT_EQ(mix[2 * kStartEaseFrames], 1000);
    EXPECT_EQ(mix[2 * 1000 + 1], 1000);
}

TEST_F(SoundClipTest, ABufferThatStaysLostIsGivenUpOnAndTriedAgainLater)
{
    std::unique_ptr<CSoundClip> clip = Load("data\\sound\\tone.wav");
    HostAudioNullLoseBuffers(1000); // far more failures than the clip waits for
    int32_t restored = 1;
    // The call gives up while failures remain, returns the lost-buffer error and clears the flag,
    // so a caller can tell that there is nothing to refill. Enough failures are left for the Play
    // below to meet the same error.
    EXPECT_EQ(clip->RestoreBuffer(clip->GetBuffer(0), &restored), DSERR_BUFFERLOST);
    EXPECT_EQ(restored, 0);
    EXPECT_EQ(clip->Play(0, 0), DSERR_BUFFERLOST);
    EXPECT_FALSE(clip->IsPlaying());
}

TEST_F(SoundClipTest, RestoreOfABufferNotLost)
{
    std::unique_ptr<CSoundClip> clip = Load("data\\sound\\tone.wav");
    int32_t restored = 1;
    // S_FALSE passes SUCCEEDED(), so a caller needs the exact value or the cleared flag to know
    // that nothing was restored.
    EXPECT_EQ(clip->RestoreBuffer(clip->GetBuffer(0), &restored), S_FALSE);
    EXPECT_EQ(restored, 0);
}

TEST_F(SoundClipTest, CreateClipFailures)
{
    std::vector<float> none;
    ASSERT_TRUE(ScopedWorkDir::Write("data/sound/empty.wav", wavewrite::WaveFromFloats(1, 22050, 16, none)));
    ASSERT_TRUE(
        ScopedWorkDir::Write("data/sound/mono24.wav", wavewrite::WaveFile(1, 22050, 24, std::vector<uint8_t>(30))));
    ASSERT_TRUE(ScopedWorkDir::Write("data/sound/junk.wav", std::vector<uint8_t>(100, 'x')));
    // An ADPCM file: its format goes to the sound object as read, which refuses it.
    std::vector<uint8_t> adpcm;
    wavewrite::Tag(adpcm, "RIFF");
    // The size counts what follows this field: 4 for WAVE, 8 + 18 for the fmt chunk and 8 + 32 for
    // the data chunk, 70 in all.
    PutU32(adpcm, 4 + 8 + 18 + 8 + 32);
    wavewrite::Tag(adpcm, "WAVE");
    wavewrite::Tag(adpcm, "fmt ");
    PutU32(adpcm, 18);
    for (uint32_t v : {0x11u, 1u}) {
        PutU16(adpcm, v);
    }
    PutU32(adpcm, 22050);
    PutU32(adpcm, 11025);
    for (uint32_t v : {256u, 4u, 0u}) { // block, bits, no extra bytes
        PutU16(adpcm, v);
    }
    wavewrite::Tag(adpcm, "data");
    PutU32(adpcm, 32);
    adpcm.resize(adpcm.size() + 32, 0);
    ASSERT_TRUE(ScopedWorkDir::Write("data/sound/adpcm.wav", adpcm));
    struct Case {
        const char* name;
        const char* file;
        uint32_t count;
        HRESULT expected;
    };
    // The result shows how far a load got: E_INVALIDARG is for the arguments, E_FAIL for a file
    // that gives no usable sound, and DSERR_BADFORMAT for one that can be read but whose format is
    // refused.
    const Case cases[] = {
        {"no file name", nullptr, 1, E_INVALIDARG},
        {"no buffers", "data\\sound\\tone.wav", 0, E_INVALIDARG},
        {"missing", "data\\sound\\none.wav", 1, E_FAIL},
        {"not a wave", "data\\sound\\junk.wav", 1, E_FAIL},
        {"no samples", "data\\sound\\empty.wav", 1, E_FAIL},
        {"a format the mixer cannot play", "data\\sound\\mono24.wav", 1, DSERR_BADFORMAT},
        {"not PCM", "data\\sound\\adpcm.wav", 1, DSERR_BADFORMAT},
    };
    for (const Case& c : cases) {
        CSoundClip* clip = nullptr;
        EXPECT_EQ(m_Device.CreateClip(&clip, c.file, DSBCAPS_CTRLVOLUME, GUID_NULL, c.count), c.expected) << c.name;
        // A failed call leaves no half-made clip for the caller to delete.
        EXPECT_EQ(clip, nullptr) << c.name;
    }
    CSoundClip* clip = nullptr;
    EXPECT_EQ(m_Device.CreateClip(nullptr, "data\\sound\\tone.wav", 0, GUID_NULL, 1), E_INVALIDARG);
    CSoundDevice unready;
    EXPECT_EQ(unready.CreateClip(&clip, "data\\sound\\tone.wav", 0, GUID_NULL, 1), CO_E_NOTINITIALIZED);
    EXPECT_EQ(unready.SetPrimaryFormat(2, 22050, 16), CO_E_NOTINITIALIZED);
}

TEST_F(SoundClipTest, AClipWithoutVolumeControlStillLoads)
{
    // The dummy clip is made with no buffer flags; its volume cannot be set.
    std::unique_ptr<CSoundClip> clip = Load("data\\sound\\tone.wav", 1, 0);
    EXPECT_EQ(clip->StopAll(), S_OK);
    EXPECT_EQ(clip->SetVolume(-100), DSERR_CONTROLUNAVAIL);
}

// Plain TEST without the fixture, because the scratch folder would stand in the way of the
// generated files.
TEST(SoundClipDataTest, EveryGeneratedSoundLoads)
{
    AudioTestClock clock;
    CSoundDevice device;
    ASSERT_EQ(device.Init(nullptr, DSSCL_PRIORITY, 2, 22050, 16), S_OK);
    std::vector<std::string> names = {"dammy"};
    for (int i : {0,  1,  2,  3,  4,  5,  6,  7,  8,  20, 21, 22, 23, 24, 25, 26, 27, 28, 29,
                  30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 50, 51, 52, 53, 54, 55, 56}) {
        names.push_back((i < 10 ? "se0" : "se") + std::to_string(i));
    }
    for (int i = 0; i <= 15; ++i) {
        names.push_back((i < 10 ? "bgm0" : "bgm") + std::to_string(i));
    }
    // The tests run where the generated data folder lives.
    for (const std::string& name : names) {
        std::string file = "data\\sound\\" + name + ".wav";
        CSoundClip* clip = nullptr;
        EXPECT_EQ(device.CreateClip(&clip, file.c_str(), DSBCAPS_CTRLVOLUME, GUID_NULL, 1), S_OK) << file;
        delete clip;
    }
}

} // namespace
