/*
 * Shows a scene's name on black until a key or a frame limit ends it. Init sets up the caption,
 * the fader and the sound; Update then fades in, waits, and on leaving fades out before it sets
 * m_Done. m_KeysReleased makes sure that a key held over from the previous scene does not end this
 * one. Font, fader and sounds may each be absent, and the scene still runs to its end.
 */
#include "frontend/scenes/PlaceholderScene.h"

#include <cstring>

#include "engine/app/SharedResources.h"
#include "engine/platform/KeyMouseInput.h"
#include "engine/platform/SoundBank.h"
#include "host/gfx/D3D8.h"

namespace {

constexpr int32_t kFadeStep = 8;
constexpr float kAdvance = 16.0f;
// Interface sounds.
constexpr int32_t kSoundFadedIn = 0;
constexpr int32_t kSoundDecision = 2;

} // namespace

CPlaceholderScene::CPlaceholderScene(const char* name, int32_t allowsQuitOverlay, int32_t music, uint32_t frameLimit)
    : m_Name(name), m_AllowsQuitOverlay(allowsQuitOverlay), m_Music(music), m_FrameLimit(frameLimit)
{
}

HRESULT CPlaceholderScene::StartSound(CSoundDevice* sound, CSharedResources* shared, CPlayerProfile* profile)
{
    if (!shared) {
        return 0;
    }
    // A silent scene loads no sound bank, so m_Sounds stays null and PlaySound does nothing.
    if (m_Music == PLACEHOLDER_SILENT) {
        shared->m_MusicPlayer.Stop();
        return 0;
    }
    HRESULT hr = shared->m_SoundBank.LoadAll(sound, profile);
    if (FAILED(hr)) {
        return hr;
    }
    shared->m_SoundBank.ApplyVolume(profile);
    m_Sounds = &shared->m_SoundBank;
    hr = shared->m_MusicPlayer.Select(m_Music);
    if (FAILED(hr)) {
        return hr;
    }
    shared->m_MusicPlayer.ApplyVolume();
    shared->m_MusicPlayer.Play(1);
    return 0;
}

void CPlaceholderScene::PlaySound(int32_t id)
{
    if (m_Sounds) {
        m_Sounds->Play(id, 0);
    }
}

HRESULT CPlaceholderScene::Init(IDirect3DDevice8* device, CSoundDevice* sound, CSharedResources* shared,
                                CPlayerProfile* profile)
{
    if (!device) {
        return 0;
    }
    // The name is only a caption: without the font the scene runs on unlabelled.
    m_HasFont = shared && SUCCEEDED(m_Font.InitDeviceObjects(device, &shared->m_TextureLibrary));
    // The result is not needed: Update recognises a fader without a vertex buffer.
    m_Fader.Create(device, D3DCOLOR_ARGB(0xFF, 0, 0, 0));
    return StartSound(sound, shared, profile);
}

HRESULT CPlaceholderScene::DeleteDeviceObjects()
{
    m_Font.DeleteDeviceObjects();
    m_Fader.Release();
    return 0;
}

HRESULT CPlaceholderScene::RestoreDeviceObjects(IDirect3DDevice8* device)
{
    if (m_HasFont) {
        HRESULT hr = m_Font.RestoreDeviceObjects();
        if (FAILED(hr)) {
            return hr;
        }
    }
    return m_Fader.RestoreDeviceObjects(device);
}

HRESULT CPlaceholderScene::InvalidateDeviceObjects()
{
    m_Font.InvalidateDeviceObjects();
    m_Fader.InvalidateDeviceObjects();
    return 0;
}

HRESULT CPlaceholderScene::Update(CKeyMouseInput* input)
{
    if (m_Done) {
        return 0;
    }
    ++m_Frames;
    bool decide = input && input->PadButtonEnter(0) != 0;
    // Cancel counts only in scenes with a frame limit.
    bool cancel = m_FrameLimit != 0 && input && input->PadButtonCancel(0) != 0;
    if (m_Leaving) {
        m_Fader.FadeOut(kFadeStep);
        // Without a vertex buffer there is no fade to wait for, so the scene ends at once.
        if (m_Fader.m_Done || !m_Fader.m_VertexBuffer) {
            m_Done = 1;
        }
        return 0;
    }
    m_Fader.FadeIn(kFadeStep);
    if (m_Fader.m_Done && !m_FadedIn) {
        m_FadedIn = true;
        PlaySound(kSoundFadedIn);
    }
    if (!decide && !cancel) {
        m_KeysReleased = true;
    } else if (m_KeysReleased) {
        m_Leaving = true;
        if (decide) {
            PlaySound(kSoundDecision);
        }
    }
    // Frames of the fade in count towards the limit; a limit of 0 means none.
    if (m_FrameLimit != 0 && m_Frames >= m_FrameLimit) {
        m_Leaving = true;
    }
    if (m_Leaving) {
        // The finished fade in has left this flag set, and the next update would take it for a
        // finished fade out.
        m_Fader.m_Done = 0;
    }
    return 0;
}

HRESULT CPlaceholderScene::Render(IDirect3DDevice8* device)
{
    HRESULT hr = device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, D3DCOLOR_XRGB(0, 0, 0), 1.0f, 0);
    if (m_HasFont) {
        // Centred in the 640 by 480 frame.
        float x = 320.0f - kAdvance * static_cast<float>(std::strlen(m_Name)) / 2.0f;
        // A five-letter name is 5 * 16 = 80 units wide and starts at 320 - 40 = 280.
        m_Font.DrawText(x, 229.0f, D3DCOLOR_XRGB(0xFF, 0xFF, 0xFF), m_Name, kAdvance, FONT_SCALED | FONT_FILTERED);
    }
    // Drawn last so that the fade covers the name too.
    m_Fader.Draw(device);
    return hr;
}
