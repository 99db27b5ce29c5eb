/*
 * Shows one picture over looping music, moving from FADING_IN through SHOWING to FADING_OUT. Init
 * prepares the picture, an opaque black fader and the music; Update then advances the fade by one
 * step per call, and Render draws the fader over the picture. The end is reported through m_Done,
 * while Update itself returns 0 throughout.
 */
#include "frontend/scenes/ClosingPictureScene.h"

#include "engine/app/SharedResources.h"
#include "frontend/scenes/SceneMusic.h"
#include "frontend/screens/MenuInput.h"

namespace {

constexpr uint32_t kShowMs = 10000;

} // namespace

CClosingPictureScene::~CClosingPictureScene() { DeleteDeviceObjects(); }

HRESULT CClosingPictureScene::Init(IDirect3DDevice8* device, CSoundDevice* sound, CSharedResources* shared,
                                   CPlayerProfile* profile)
{
    CTextureLibrary& library = shared->m_TextureLibrary;
    library.SetFolder("data\\shuhen\\");
    library.SetPackName("demo.tpk");
    m_Picture = library.GetTexture(device, "demo.dds", 1);
    library.SetPackName("");
    m_Sprite.Create(device, 640.0f, 480.0f, 0.0f, 0.0f, 1.0f, 0.9375f);
    m_Sprite.SetPosition(0.0f, 0.0f, 0.0f, 1);
    m_Sprite.Upload();
    m_Fader.Create(device, 0xFF000000u);
    m_Sounds = &shared->m_SoundBank;
    m_Music = &shared->m_MusicPlayer;
    HRESULT hr = m_Music->Select(MENU_MUSIC_RESULTS);
    // Leaving here skips both the starting state and Play, though the sprite and fader have
    // already been created.
    if (FAILED(hr)) {
        return hr;
    }
    m_Music->ApplyVolume();
    m_State = FADING_IN;
    m_Music->Play(MUSIC_LOOPED);
    return 0;
}

HRESULT CClosingPictureScene::Update(CKeyMouseInput* input)
{
    switch (m_State) {
    case FADING_IN:
        m_Fader.FadeIn(4);
        if (m_Fader.m_Done) {
            // Alpha is already 0 here; the call matters because it clears the fader's m_Done. Left
            // set, it would end FADING_OUT after a single step, at alpha 4 instead of 255.
            m_Fader.SetColor(0);
            m_State = SHOWING;
            m_ShownAt = m_LastInput = MenuNow();
        }
        break;
    case SHOWING: {
        const bool pressed = MenuDecide(input) || input->LeftDown() || input->RightDown();
        // Input counts only once MENU_GUARD_MS has passed since the picture was fully shown; after
        // kShowMs the scene moves on without any.
        if ((pressed && MenuGuardPassed(m_ShownAt, MENU_GUARD_MS)) || MenuGuardPassed(m_ShownAt, kShowMs)) {
            m_State = FADING_OUT;
        }
        break;
    }
    case FADING_OUT:
        m_Fader.FadeOut(4);
        // The fader steps first, so the music follows the alpha of this update.
        LowerMusicWithFade(m_Music, m_Fader.Alpha());
        if (m_Fader.m_Done) {
            m_Done = 1;
        }
        break;
    }
    return 0;
}

HRESULT CClosingPictureScene::Render(IDirect3DDevice8* device)
{
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, D3DCOLOR_XRGB(0, 0, 0), 1.0f, 0);
    // Set on every frame because the fader, whenever it draws, leaves depth testing, lighting and
    // fog on and blending off.
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    device->SetRenderState(D3DRS_ZENABLE, 0);
    device->SetRenderState(D3DRS_LIGHTING, 0);
    device->SetRenderState(D3DRS_FOGENABLE, 0);
    device->SetTexture(0, m_Picture);
    m_Sprite.Draw(device);
    device->SetTexture(0, nullptr);
    m_Fader.Draw(device);
    return 0;
}

HRESULT CClosingPictureScene::DeleteDeviceObjects()
{
    // m_Picture came from the shared texture library and is not released here.
    m_Sprite.Release();
    m_Fader.Release();
    return 0;
}

HRESULT CClosingPictureScene::RestoreDeviceObjects(IDirect3DDevice8* device)
{
    HRESULT hr = m_Sprite.RestoreDeviceObjects(device, 1);
    // The fader is restored even when the sprite fails; the sprite's error is then the one
    // returned.
    HRESULT fader = m_Fader.RestoreDeviceObjects(device);
    return FAILED(hr) ? hr : fader;
}

HRESULT CClosingPictureScene::InvalidateDeviceObjects()
{
    m_Sprite.InvalidateDeviceObjects();
    m_Fader.InvalidateDeviceObjects();
    return 0;
}
