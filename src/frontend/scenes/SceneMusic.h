// The music's fade with a scene's fader: as the fader darkens, the clip's
// volume goes down to trunc(5000 x (1 - alpha / 255)) - 5000 hundredths of
// a decibel, never up again.
#pragma once

#include <cstdint>

#include "engine/platform/MusicPlayer.h"
#include "engine/platform/SoundClip.h"

inline void LowerMusicWithFade(CMusicPlayer* music, int32_t faderAlpha)
{
    CSoundClip* clip = music ? music->GetClip() : nullptr;
    if (!clip) {
        return;
    }
    const int32_t volume = static_cast<int32_t>(5000.0f * (1.0f - float(faderAlpha) / 255.0f)) - 5000;
    if (volume < clip->GetVolume()) {
        clip->SetVolume(volume);
    }
}
