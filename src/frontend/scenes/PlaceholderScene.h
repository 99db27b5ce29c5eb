// A stand-in for a scene that is not built yet: a black screen with the name
// of the scene it stands for, faded in on entry and out once Return is
// pressed; it then answers 0. The flow runs through it as through the real one.
// A menu's stand-in sounds as a menu does: its music plays looped (and goes
// on into the next screen that shares it), the interface sound 0 when the
// screen has faded in and 2 on Return.
#pragma once

#include <cstdint>

#include "engine/app/Scene.h"
#include "engine/ui/BitmapFont.h"
#include "engine/ui/ScreenFader.h"

class CSoundBank;

// The music index of a stand-in that plays no sound and stops the menu music
// (the logo movie's and the stage's, which have sounds of their own).
constexpr int32_t PLACEHOLDER_SILENT = -1;

class CPlaceholderScene : public CScene {
public:
    // name: the class the placeholder stands for. allowsQuitOverlay as that
    // class answers it. music: the menu music it plays (0 to 4), or
    // PLACEHOLDER_SILENT. frameLimit: the scene also ends after that many
    // frame steps, and on cancel (the demo outing); 0 for no limit.
    CPlaceholderScene(const char* name, int32_t allowsQuitOverlay, int32_t music, uint32_t frameLimit = 0);

    HRESULT Init(IDirect3DDevice8* device, CSoundDevice* sound, CSharedResources* shared,
                 CPlayerProfile* profile) override;
    HRESULT Update(CKeyMouseInput* input) override;
    HRESULT Render(IDirect3DDevice8* device) override;
    HRESULT DeleteDeviceObjects() override;
    HRESULT RestoreDeviceObjects(IDirect3DDevice8* device) override;
    HRESULT InvalidateDeviceObjects() override;
    int32_t GetResult() override { return 0; }
    int32_t AllowsQuitOverlay() override { return m_AllowsQuitOverlay; }

    const char* Name() const { return m_Name; }

protected:
    // Loads the sound bank (the first scene to ask does) and starts the
    // music, or for a silent stand-in stops the menu music. A failed load is
    // returned.
    HRESULT StartSound(CSoundDevice* sound, CSharedResources* shared, CPlayerProfile* profile);

private:
    void PlaySound(int32_t id);

    const char* m_Name;
    int32_t m_AllowsQuitOverlay;
    int32_t m_Music;
    CSoundBank* m_Sounds = nullptr; // while the scene sounds
    bool m_FadedIn = false;
    uint32_t m_FrameLimit;
    uint32_t m_Frames = 0;
    // A key held when the scene began does not count: it must be let go first.
    bool m_KeysReleased = false;
    bool m_Leaving = false; // fading out, done when the fade is
    bool m_HasFont = false;
    CBitmapFont m_Font{16, 0};
    CScreenFader m_Fader;
};
