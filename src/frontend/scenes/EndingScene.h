// The ending: a closing sequence that takes no input. Fifteen pictures of
// one sheet rise up the screen one after another while a largemouth bass
// swims freely in front of a fixed camera against black, leaving a slowly
// fading trail; its theme plays once. After 121 frame steps of black the
// screen fades in, the roll runs, the screen fades to black and 120 frame
// steps later the scene is done; it answers 0 and refuses the quit overlay.
//
// The trail is a 1024 by 512 picture kept from frame to frame: the fish is
// drawn into it every frame, every eighth frame it is darkened a little, and
// it is stretched over the screen under the roll.
#pragma once

#include <cstdint>

#include "engine/app/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Sprite2D.h"
#include "engine/ui/ScreenFader.h"
#include "frontend/scenes/EndingFish.h"
#include "frontend/scenes/EndingRoll.h"
#include "frontend/screens/ScreenQuad.h"

class CSoundClip;

class CEndingScene : public CScene {
public:
    CEndingScene() = default;
    ~CEndingScene() override;

    // 1, or a failure when the picture sheet, a part of the fish, the quad,
    // the trail picture, the fader or the music cannot be made.
    HRESULT Init(IDirect3DDevice8* device, CSoundDevice* sound, CSharedResources* shared,
                 CPlayerProfile* profile) override;
    HRESULT Update(CKeyMouseInput* input) override;
    HRESULT Render(IDirect3DDevice8* device) override;
    HRESULT DeleteDeviceObjects() override;
    HRESULT RestoreDeviceObjects(IDirect3DDevice8* device) override;
    HRESULT InvalidateDeviceObjects() override;
    int32_t GetResult() override { return 0; }
    // Every activation change of the window: the music, once it has started,
    // stops while the window is inactive and goes on where it stopped.
    void OnActivate() override;
    int32_t AllowsQuitOverlay() override { return 0; }

    enum State : int32_t { WAITING = 0, FADING_IN = 1, ROLLING = 2, FADING_OUT = 3 };

    IDirect3DDevice8* m_Device = nullptr;
    IDirect3DTexture8* m_PictureSheet = nullptr; // the shared texture library's
    CSoundClip* m_Music = nullptr;
    CEndingRoll m_Roll;
    CEndingFish m_Fish;
    CScreenFader m_Fader;
    CSprite2D m_TrailFade;
    CScreenQuad m_ScreenQuad;
    CRenderTarget m_TrailTarget;
    CCamera m_Camera;
    CLight m_Light;
    D3DLIGHT8 m_KeptLight{}; // light 0 as it was, put back when the scene goes
    int32_t m_LightKept = 0;
    CPlayerProfile* m_Profile = nullptr;
    int32_t m_State = WAITING;
    int32_t m_FrameCount = 0;
    int32_t m_ClosingFrames = 0;
    // The music has been started (the switch was on when the wait ended).
    int32_t m_MusicStarted = 0;
    // Stopped by a deactivation, to go on at the next activation.
    int32_t m_MusicPaused = 0;
    int32_t m_WindowActive = 1;

private:
    // Black colour and cleared depth in the trail picture.
    void ClearTrail(IDirect3DDevice8* device);
};
