/*
 * Plays a movie file into a texture and draws that texture over the whole frame, building on the
 * placeholder scene for the leave key. Init builds the renderer's graph first, because the
 * sprite's texture coordinates need the video's size, and starts playback last. Update ends the
 * scene on completion or when the base class says so. The base class's Init is not called, so its
 * font and fader are never made here, and a leave key ends the scene on the next update without a
 * fade.
 */
#include "frontend/scenes/PlaceholderMovieScene.h"

#include "host/gfx/D3D8.h"

// The file name is kept as a pointer, so the string must live until Init has run.
CPlaceholderMovieScene::CPlaceholderMovieScene(const char* name, const char* movieFile)
    : CPlaceholderScene(name, 0, PLACEHOLDER_SILENT), m_MovieFile(movieFile)
{
}

HRESULT CPlaceholderMovieScene::Init(IDirect3DDevice8* device, CSoundDevice* sound, CSharedResources* shared,
                                     CPlayerProfile* profile)
{
    // The base was constructed as silent, so this stops the music.
    StartSound(sound, shared, profile);
    // A movie that cannot be played lets the flow go on at once.
    if (FAILED(m_Renderer.BuildGraph(device, m_MovieFile))) {
        m_Renderer.Teardown();
        m_Done = 1;
        return 0;
    }
    // The video's part of the texture, turned upright: the frames come bottom row first.
    float right = float(m_Renderer.GetVideoWidth()) / float(m_Renderer.GetTextureWidth());
    // A 640 by 480 video in a 1024 by 512 texture gives right 0.625 and top 0.9375.
    float top = float(m_Renderer.GetVideoHeight()) / float(m_Renderer.GetTextureHeight());
    m_Sprite.Create(device, 640.0f, 480.0f, 0.0f, top, right, 0.0f);
    m_Sprite.SetPosition(0.0f, 0.0f, 0.0f, 1);
    m_Sprite.Upload();
    if (FAILED(m_Renderer.Run())) {
        m_Renderer.Teardown();
        m_Done = 1;
        return 0;
    }
    m_Playing = true;
    return 0;
}

HRESULT CPlaceholderMovieScene::Update(CKeyMouseInput* input)
{
    CPlaceholderScene::Update(input);
    // The base update has already dealt with the keys; completion is asked for only while a graph
    // is running.
    if (m_Playing && m_Renderer.PollCompletion()) {
        m_Done = 1;
    }
    return 0;
}

HRESULT CPlaceholderMovieScene::Render(IDirect3DDevice8* device)
{
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, D3DCOLOR_XRGB(0, 0, 0), 1.0f, 0);
    // Without a texture the frame stays black.
    if (!m_Renderer.GetTexture()) {
        return 0;
    }
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    device->SetRenderState(D3DRS_FOGENABLE, 0);
    device->SetTexture(0, m_Renderer.GetTexture());
    m_Sprite.Draw(device);
    // The device holds a reference to a bound texture, so it is unbound after use.
    device->SetTexture(0, nullptr);
    return 0;
}

HRESULT CPlaceholderMovieScene::DeleteDeviceObjects()
{
    m_Renderer.Teardown();
    m_Sprite.Release();
    // Keeps Update from polling a renderer that has been torn down.
    m_Playing = false;
    return 0;
}

HRESULT CPlaceholderMovieScene::RestoreDeviceObjects(IDirect3DDevice8* device)
{
    return m_Sprite.RestoreDeviceObjects(device, 1);
}

HRESULT CPlaceholderMovieScene::InvalidateDeviceObjects()
{
    return m_Sprite.InvalidateDeviceObjects();
}
