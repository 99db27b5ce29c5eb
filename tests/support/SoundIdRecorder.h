// The interface sounds a piece of the game plays, heard as the ids it passes
// to CSoundBank::Play. The bank is loaded from clips shorter than a frame
// step on the null output, so that a sound played in each of two frame steps
// shows as two starts; the starts are read back as ids by the file each id
// was heard to play once at set-up. Make it after the virtual clock is set
// up (MenuTestInput) and let it go before the bank's owner: it releases the
// bank (and anything else bound to its sound device must go first).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/SoundBank.h"
#include "engine/platform/SoundDevice.h"
#include "host/audio/HostAudio.h"
#include "support/ScopedWorkDir.h"
#include "support/SoundFiles.h"

class SoundIdRecorder {
public:
    explicit SoundIdRecorder(CSoundBank& bank, CPlayerProfile* profile = nullptr) : m_Bank(bank)
    {
        HostAudioSelectOutput(HostAudioOutput::Null);
        if (m_Device.Init(nullptr, DSSCL_PRIORITY, 2, 22050, 16) != S_OK) {
            return;
        }
        {
            ScopedWorkDir clips;
            if (!clips.Ok() || !WriteGameSounds(8000, kClipSeconds) || FAILED(bank.LoadAll(&m_Device, profile))) {
                return;
            }
        }
        HostAudioNullSetRecording(true);
        for (int32_t id = 0; id < SOUND_BANK_COUNT; ++id) {
            bank.Play(id, 0);
            const std::vector<std::string> started = HostAudioNullTakePlayed();
            if (started.size() != 1) {
                return;
            }
            m_Files[id] = started[0];
        }
        m_Ok = true;
    }
    ~SoundIdRecorder()
    {
        HostAudioNullSetRecording(false);
        m_Bank.Release();
        HostAudioSelectOutput(HostAudioOutput::Sdl);
    }
    SoundIdRecorder(const SoundIdRecorder&) = delete;
    SoundIdRecorder& operator=(const SoundIdRecorder&) = delete;

    bool Ok() const { return m_Ok; }
    CSoundDevice* Device() { return &m_Device; }

    // The bank's sounds started since the last call, by id, in order; other
    // sounds (music, the lake's) are left out.
    std::vector<int32_t> Take()
    {
        std::vector<int32_t> ids;
        for (const std::string& file : HostAudioNullTakePlayed()) {
            for (int32_t id = 0; id < SOUND_BANK_COUNT; ++id) {
                if (file == m_Files[id]) {
                    ids.push_back(id);
                }
            }
        }
        HostAudioNullTakeMix();
        return ids;
    }

private:
    // 5 ms: over before the next frame step of 16.7 ms.
    static constexpr float kClipSeconds = 0.005f;

    CSoundBank& m_Bank;
    CSoundDevice m_Device;
    std::string m_Files[SOUND_BANK_COUNT];
    bool m_Ok = false;
};
