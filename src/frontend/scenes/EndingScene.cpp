/*
 * Runs the closing sequence as four states in Update, while Render stacks the trail, the fish, the
 * roll and, on top, the fader. Init builds the parts and leaves the fader opaque; whatever it made
 * before a failure is released through the destructor, which calls DeleteDeviceObjects. Around a
 * device reset, InvalidateDeviceObjects has to run before RestoreDeviceObjects, which makes the
 * quad and the trail again. The frame counter times both the opening wait and the darkening of the
 * trail.
 */
#include "frontend/scenes/EndingScene.h"

#include "engine/app/SharedResources.h"
#include "engine/platform/GameRandom.h"
#include "engine/platform/PlayerProfile.h"
#include "engine/platform/SoundClip.h"
#include "engine/platform/SoundDevice.h"
#include "engine/platform/SoundTable.h"
#include "engine/render/RenderTargetScope.h"

namespace {

constexpr int32_t kWaitSteps = 120;
constexpr int32_t kClosingSteps = 120;
// The fish's first glide, before it starts steering itself.
constexpr int32_t kFirstGlideSteps = 120;
constexpr int32_t kFadeInStep = 4;
constexpr int32_t kFadeOutStep = 2;
constexpr int32_t kMusicLevel = 2;
constexpr uint32_t kTrailWidth = 1024;
constexpr uint32_t kTrailHeight = 512;
// Alpha is 15 of 255: with ordinary alpha blending one pass leaves about 94 percent of the trail's
// colour, and 11 or 12 passes leave about half.
constexpr D3DCOLOR kTrailFadeColour = 0x0F000000u;

} // namespace

CEndingScene::~CEndingScene() { DeleteDeviceObjects(); }

void CEndingScene::ClearTrail(IDirect3DDevice8* device)
{
    CRenderTargetScope target(device, m_TrailTarget.m_Surface, m_TrailTarget.m_DepthSurface);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
}

HRESULT CEndingScene::Init(IDirect3DDevice8* device, CSoundDevice* sound, CSharedResources* shared,
                           CPlayerProfile* profile)
{
    if (!device || !shared || !profile) {
        return E_FAIL;
    }
    m_Device = device;
    m_Profile = profile;
    m_Roll.Load(device);

    // Loose files: whatever packs an earlier scene left named are not searched.
    CTextureLibrary& textures = shared->m_TextureLibrary;
    CModelLibrary& models = shared->m_ModelLibrary;
    textures.SetPackName("");
    models.SetPackName("");
    textures.SetFolder("data\\shuhen\\");
    m_PictureSheet = textures.GetTexture(device, "end.dds", 1);
    if (!m_PictureSheet) {
        return E_FAIL;
    }
    models.SetFolder("data\\fish\\lmbs\\");
    textures.SetFolder("data\\fish\\lmbs\\");
    if (!m_Fish.Load(device, &models, &textures, "data\\fish\\lmbs\\", kFirstGlideSteps)) {
        return E_FAIL;
    }
    m_Fish.m_Fish.m_Transform.Scale(1.0f);
    m_Fish.SetSpeedFromScale();
    m_Fish.m_Fish.m_Transform.Yaw(GameRandFraction());

    HRESULT hr = m_ScreenQuad.Create(device, 1.0f, 1.0f);
    if (FAILED(hr)) {
        return hr;
    }
    hr = m_TrailTarget.Create(device, kTrailWidth, kTrailHeight, 1);
    if (FAILED(hr)) {
        return hr;
    }
    // Render clears the trail's depth but not its colour, so the first contents have to be set
    // here.
    ClearTrail(device);
    m_TrailFade.Create(device, float(kTrailWidth), float(kTrailHeight), 0, 0, 0, 0);
    m_TrailFade.SetPosition(0, 0, 0, 0);
    m_TrailFade.SetColour(kTrailFadeColour);
    m_TrailFade.Upload();

    if (!sound) {
        return E_FAIL;
    }
    hr = sound->CreateClip(&m_Music, kEndingMusicFile.path, DSBCAPS_CTRLVOLUME, GUID_NULL, 1);
    if (FAILED(hr) || !m_Music) {
        // Cleared so that DeleteDeviceObjects does not delete whatever a failed call may have left
        // in the pointer.
        m_Music = nullptr;
        return FAILED(hr) ? hr : E_FAIL;
    }
    m_Music->SetVolumeLevel(kMusicLevel);

    m_Camera.Reset();
    m_Camera.m_Position = D3DXVECTOR3(0.0f, 1.5f, -10.0f);
    m_Camera.GetWorldMatrix();
    m_Camera.SetProjection(640, 480, CAMERA_FOV_Y);
    m_Camera.SetViewFromWorld();
    device->SetTransform(D3DTS_PROJECTION, &m_Camera.m_Projection);
    device->SetTransform(D3DTS_VIEW, &m_Camera.m_View);

    // A failed read leaves m_LightKept at 0, and then nothing is put back later.
    m_LightKept = SUCCEEDED(device->GetLight(0, &m_KeptLight)) ? 1 : 0;
    m_Light.Init();
    m_Light.SetDiffuse(2, 2, 2, 2);
    m_Light.SetAmbient(2, 2, 2, 2);
    device->SetLight(0, &m_Light);

    if (!m_Fader.Create(device, 0xFF000000u)) {
        return E_FAIL;
    }
    m_Fader.SetColor(0xFF000000u);

    // Update leaves the fish alone until the fade-in is over, but Render draws it from the first
    // frame, so the head and fins need one step to get their pose.
    m_Fish.Steer(m_Camera.m_View);
    m_State = WAITING;
    m_FrameCount = 0;
    m_ClosingFrames = 0;
    m_MusicStarted = 0;
    m_MusicPaused = 0;
    m_WindowActive = 1;
    return 1;
}

HRESULT CEndingScene::Update(CKeyMouseInput*)
{
    switch (m_State) {
    case WAITING:
        // The count goes up after the switch, so the 122nd Update is the first to see 121 here.
        // The music switch is read at this moment and not again.
        if (m_FrameCount > kWaitSteps) {
            m_State = FADING_IN;
            if (m_Music && m_Profile->m_MusicSwitch) {
                m_Music->Rewind();
                m_Music->Play(0, 0);
                m_MusicStarted = 1;
            }
        }
        break;
    case FADING_IN:
        m_Fader.FadeIn(kFadeInStep);
        if (m_Fader.m_Done) {
            m_State = ROLLING;
        }
        break;
    case ROLLING:
        m_Roll.Update();
        if (m_Roll.IsFinished()) {
            m_Fader.SetColor(0);
            m_State = FADING_OUT;
            m_ClosingFrames = 0;
        }
        break;
    case FADING_OUT:
        m_Fader.FadeOut(kFadeOutStep);
        m_Roll.Update();
        // Counting begins on the step where the fader reports done, so m_Done is set 120 steps
        // after that one.
        if (m_Fader.m_Done && ++m_ClosingFrames > kClosingSteps) {
            m_Done = 1;
        }
        break;
    }
    // Relies on the order of the State values. The test sees the new state, so the fish moves one
    // step before the roll does.
    if (m_State > FADING_IN) {
        m_Fish.Steer(m_Camera.m_View);
    }
    ++m_FrameCount;
    return 1;
}

// Flips a flag instead of being told the state, so it has to be called exactly once for each
// change. A theme that has already played out is not playing, so m_MusicPaused stays 0 and it is
// not started again. Play without Rewind is what lets the music go on where it stopped.
void CEndingScene::OnActivate()
{
    m_WindowActive = !m_WindowActive;
    if (!m_Music || !m_MusicStarted) {
        return;
    }
    if (!m_WindowActive) {
        if (m_Music->IsPlaying()) {
            m_Music->StopAll();
            m_MusicPaused = 1;
        }
    } else if (m_MusicPaused) {
        m_Music->Play(0, 0);
        m_MusicPaused = 0;
    }
}

HRESULT CEndingScene::Render(IDirect3DDevice8* device)
{
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    device->SetRenderState(D3DRS_ZWRITEENABLE, 1);
    device->SetRenderState(D3DRS_LIGHTING, 1);
    device->SetRenderState(D3DRS_FOGENABLE, 0);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    device->SetTransform(D3DTS_PROJECTION, &m_Camera.m_Projection);
    device->SetTransform(D3DTS_VIEW, &m_Camera.m_View);

    // Without the trail picture (a reset that could not make it again) the
    // fish swims on without its trail.
    if (m_ScreenQuad.m_Buffer && m_TrailTarget.m_Surface) {
        CRenderTargetScope target(device, m_TrailTarget.m_Surface, m_TrailTarget.m_DepthSurface);
        // Depth alone is cleared: the colour holds the fish's earlier positions, while old depth
        // values could hide the new one.
        device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
        m_Fish.Draw(device);
        if (m_FrameCount % 8 == 0) {
            device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
            device->SetRenderState(D3DRS_LIGHTING, 0);
            device->SetTexture(0, nullptr);
            m_TrailFade.Draw(device);
        }
        // The picture must stop being the render target before it is used as a texture.
        target.End();
        m_ScreenQuad.Draw(device, m_TrailTarget.m_Texture);
    }

    device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    device->SetRenderState(D3DRS_LIGHTING, 1);
    // Drawn a second time, straight to the screen, so the fish itself is not part of the stretched
    // picture.
    m_Fish.Draw(device);

    device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    device->SetRenderState(D3DRS_LIGHTING, 0);
    device->SetTexture(0, m_PictureSheet);
    m_Roll.Draw(device);
    device->SetTexture(0, nullptr);
    m_Fader.Draw(device);
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    device->SetRenderState(D3DRS_LIGHTING, 1);
    return 0;
}

HRESULT CEndingScene::RestoreDeviceObjects(IDirect3DDevice8* device)
{
    m_Device = device;
    HRESULT hr = m_Roll.RestoreDeviceObjects(device);
    // All three are tried before the results are looked at, so one failure does not keep the
    // others from being restored.
    HRESULT fader = m_Fader.RestoreDeviceObjects(device);
    HRESULT fade = m_TrailFade.RestoreDeviceObjects(device, 0);
    if (FAILED(hr) || FAILED(fader) || FAILED(fade)) {
        return FAILED(hr) ? hr : FAILED(fader) ? fader : fade;
    }
    if (FAILED(m_ScreenQuad.Create(device, 1.0f, 1.0f))) {
        m_TrailTarget.Release();
        return 0;
    }
    hr = m_TrailTarget.Restore(device);
    if (FAILED(hr)) {
        return hr;
    }
    // The trail's old picture is gone after a reset, so it starts again from black.
    ClearTrail(device);
    m_Camera.SetProjection(640, 480, CAMERA_FOV_Y);
    device->SetTransform(D3DTS_PROJECTION, &m_Camera.m_Projection);
    // A reset drops the device's lights, and Render does not set this one.
    device->SetLight(0, &m_Light);
    return 0;
}

HRESULT CEndingScene::InvalidateDeviceObjects()
{
    m_Roll.InvalidateDeviceObjects();
    m_Fader.InvalidateDeviceObjects();
    m_TrailFade.InvalidateDeviceObjects();
    // Direct3D requires render targets to be given up before the device can be reset.
    m_TrailTarget.Release();
    m_ScreenQuad.Release();
    return 0;
}

HRESULT CEndingScene::DeleteDeviceObjects()
{
    if (m_Music) {
        m_Music->StopAll();
        delete m_Music;
        m_Music = nullptr;
    }
    m_Roll.Release();
    m_Fish.Release();
    m_Fader.Release();
    m_TrailFade.Release();
    m_TrailTarget.Release();
    m_ScreenQuad.Release();
    // The menus and the outing light their models with the device's usual light.
    if (m_LightKept && m_Device) {
        // Clearing m_LightKept afterwards lets this function run again, as it does from the
        // destructor, without overwriting a light set in between.
        m_Device->SetLight(0, &m_KeptLight);
        m_LightKept = 0;
    }
    m_PictureSheet = nullptr;
    return 0;
}
