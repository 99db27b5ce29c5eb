// A stand-in for a scene that is not built yet: a black screen with the name
// of the scene it stands for, faded in on entry and out once Return is
// pressed; it then answers 0. The flow runs through it as through the real one.
#pragma once

#include <cstdint>

#include "engine/app/Scene.h"
#include "engine/ui/BitmapFont.h"
#include "engine/ui/ScreenFader.h"

class CPlaceholderScene : public CScene {
public:
    // name: the class the placeholder stands for. allowsQuitOverlay as that
    // class answers it. frameLimit: the scene also ends after that many
    // frame steps, and on cancel (the demo outing); 0 for no limit.
    CPlaceholderScene(const char* name, int32_t allowsQuitOverlay, uint32_t frameLimit = 0);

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

private:
    const char* m_Name;
    int32_t m_AllowsQuitOverlay;
    uint32_t m_FrameLimit;
    uint32_t m_Frames = 0;
    // A key held when the scene began does not count: it must be let go first.
    bool m_KeysReleased = false;
    bool m_Leaving = false; // fading out, done when the fade is
    bool m_HasFont = false;
    CBitmapFont m_Font{16, 0};
    CScreenFader m_Fader;
};
