#include <gtest/gtest.h>

#include <vector>

#include "audiocheck/AudioMeasures.h"
#include "engine/platform/GameSound.h"
#include "engine/platform/PlayerProfile.h"
#include "engine/platform/SoundBank.h"
#include "engine/platform/SoundDevice.h"
#include "host/audio/HostAudio.h"
#include "support/AudioTestClock.h"
#include "support/ScopedWorkDir.h"

// The loudest moment an outing can give, with the generated sounds at the
// highest sound levels: the engine running in rain while the fight's
// jingle, the tension alert, the hook set and a catch voice all sound over
// the outing's music. The mix stays clear of full scale with a decibel of
// room between its samples.
TEST(LoudestMix, EverySoundAtOnceStaysUnderOneDecibelOfTruePeak)
{
    ScopedWorkDir cwd{TARNWICK_DATA_ROOT};
    AudioTestClock clock;
    CSoundDevice device;
    ASSERT_EQ(device.Init(nullptr, DSSCL_PRIORITY, 2, 22050, 16), S_OK);
    CPlayerProfile profile;
    profile.m_GameMode = GAME_MODE_FREE_FISHING;
    profile.m_LakeSpot = 0;
    profile.m_Weather = WEATHER_RAIN;
    profile.m_MusicLevel = 5;
    profile.m_EffectLevel = 5;
    CGameSound sound;
    ASSERT_EQ(sound.Load(&device, &profile), 0);
    sound.ApplyVolumes(&profile);
    CSoundBank bank;
    ASSERT_EQ(bank.LoadAll(&device, &profile), 0);
    bank.ApplyVolume(&profile);

    HostAudioNullSetRecording(true);
    sound.PlayBgm();
    sound.GetAmbience().Update(0, 1); // the rain loop starts
    sound.PlayEffect(GAME_SOUND_ENGINE, 1);
    sound.PlayJingle(GAME_SOUND_JINGLE_BASS);
    bank.Play(BANK_SOUND_ALERT, 1);
    AudioTestClock::Advance(500);
    sound.PlayEffect(GAME_SOUND_HOOK, 0);
    sound.PlayEffect(GAME_SOUND_SPLASH, 0);
    sound.PlayEffect(GAME_SOUND_VOICE_MONSTER, 0);
    for (int i = 0; i < 30; ++i) {
        AudioTestClock::Advance(100);
        HostAudioNullUpdate();
    }
    AudioMix mix;
    mix.samples = HostAudioNullTakeMix();
    HostAudioNullSetRecording(false);
    ASSERT_GT(mix.Frames(), 22050u * 3);

    AudioSpanFigures figures = MeasureAudioSpan(mix, 0, mix.Frames());
    EXPECT_EQ(figures.fullScale, 0u);
    EXPECT_LE(figures.truePeak, -1.0);
    // Something to measure: the sounds did play.
    EXPECT_GT(figures.loudness, -30.0);
}
