// Shown after every outing: one full-screen picture with the results music,
// for about ten seconds or until a key or button; then it fades out with
// the music and the flow returns to the title. Close requests are ignored.
#pragma once

#include <cstdint>

#include "engine/app/Scene.h"
#include "engine/render/Sprite2D.h"
#include "engine/ui/ScreenFader.h"

class CMusicPlayer;
class CSoundBank;

class CClosingPictureScene : public CScene {
public:
    CClosingPictureScene() = default;
    ~CClosingPictureScene() override;

    HRESULT Init(IDirect3DDevice8* device, CSoundDevice* sound, CSharedResources* shared,
                 CPlayerProfile* profile) override;
    HRESULT Update(CKeyMouseInput* input) override;
    HRESULT Render(IDirect3DDevice8* device) override;
    HRESULT DeleteDeviceObjects() override;
    HRESULT RestoreDeviceObjects(IDirect3DDevice8* device) override;
    HRESULT InvalidateDeviceObjects() override;
    int32_t AllowsQuitOverlay() override { return 0; }

    enum State : int32_t { FADING_IN = 0, SHOWING = 1, FADING_OUT = 2 };

    IDirect3DTexture8* m_Picture = nullptr; // the shared texture library's
    CSprite2D m_Sprite;
    CScreenFader m_Fader;
    CSoundBank* m_Sounds = nullptr;
    CMusicPlayer* m_Music = nullptr;
    int32_t m_State = FADING_IN;
    uint32_t m_ShownAt = 0;
    uint32_t m_LastInput = 0;
};
