/*
 * Plays a movie through a texture stretched over the screen: Init builds and starts the graph,
 * Update polls it for the end, and Render draws what the texture holds. Input is not looked at, so
 * the end of the movie is what sets m_Done.
 */
#include "frontend/scenes/LogoMovieScene.h"

#include "host/os/HostClock.h"

CLogoMovieScene::~CLogoMovieScene() { DeleteDeviceObjects(); }

HRESULT CLogoMovieScene::Init(IDirect3DDevice8* device, CSoundDevice* sound, CSharedResources* shared,
                              CPlayerProfile* profile)
{
    HRESULT hr = m_Renderer.BuildGraph(device, LOGO_MOVIE_FILE);
    if (FAILED(hr)) {
        return hr;
    }
    // The video's part of the texture, turned upright: the frames come bottom row first.
    const float right = float(m_Renderer.GetVideoWidth()) / float(m_Renderer.GetTextureWidth());
    // A 640 by 480 video in a 1024 by 512 texture would give right 0.625 and top 0.9375; v then
    // runs from 0.9375 at the sprite's upper edge to 0 at its lower edge.
    const float top = float(m_Renderer.GetVideoHeight()) / float(m_Renderer.GetTextureHeight());
    m_Sprite.Create(device, 640.0f, 480.0f, 0.0f, top, right, 0.0f);
    m_Sprite.SetPosition(0.0f, 0.0f, 0.0f, 1);
    m_Sprite.Upload();
    m_Done = 0;
    // Together with the second wait below, this holds the calling thread for about 200
    // milliseconds.
    HostSleepMilliseconds(100);
    hr = m_Renderer.Run();
    if (FAILED(hr)) {
        return hr;
    }
    HostSleepMilliseconds(100);
    return 0;
}

HRESULT CLogoMovieScene::Update(CKeyMouseInput* input)
{
    if (m_Renderer.PollCompletion()) {
        m_Done = 1;
    }
    return 0;
}

HRESULT CLogoMovieScene::Render(IDirect3DDevice8* device)
{
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, D3DCOLOR_XRGB(0, 0, 0), 1.0f, 0);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    device->SetRenderState(D3DRS_FOGENABLE, 0);
    device->SetTexture(0, m_Renderer.GetTexture());
    m_Sprite.Draw(device);
    // Unbound so that a later untextured draw does not pick up the movie's picture.
    device->SetTexture(0, nullptr);
    return 0;
}

HRESULT CLogoMovieScene::DeleteDeviceObjects()
{
    m_Renderer.Teardown();
    m_Sprite.Release();
    return 0;
}

HRESULT CLogoMovieScene::RestoreDeviceObjects(IDirect3DDevice8* device)
{
    return m_Sprite.RestoreDeviceObjects(device, 1);
}

HRESULT CLogoMovieScene::InvalidateDeviceObjects() { return m_Sprite.InvalidateDeviceObjects(); }
