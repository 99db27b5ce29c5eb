// What the scene tests share: the sound device and the shared music player
// on the null output, and a frame-step loop with a limit.
#pragma once

#include <cstdint>

#include "engine/app/SharedResources.h"
#include "engine/platform/PlayerProfile.h"
#include "engine/platform/SoundDevice.h"
#include "host/audio/HostAudio.h"

class SceneSound {
public:
    SceneSound()
    {
        HostAudioSelectOutput(HostAudioOutput::Null);
        m_Ok = m_Device.Init(nullptr, DSSCL_PRIORITY, 2, 22050, 16) == S_OK &&
               SUCCEEDED(m_Shared.m_MusicPlayer.Bind(&m_Device, &m_Profile));
    }
    ~SceneSound() { HostAudioSelectOutput(HostAudioOutput::Sdl); }
    bool m_Ok = false;
    CSoundDevice m_Device;
    CPlayerProfile m_Profile;
    CSharedResources m_Shared;
};

// Steps until pred holds (at most limit steps) and gives the number of steps taken.
template <typename Step, typename Pred>
int32_t StepsUntil(Step step, Pred pred, int32_t limit = 5000)
{
    int32_t n = 0;
    while (!pred() && n < limit) {
        step();
        ++n;
    }
    return n;
}
