// The first scene of every run: the opening movie full screen, through the
// movie texture. It cannot be skipped; when the movie ends the flow goes on
// to the title. A close request quits at once.
#pragma once

#include "engine/app/Scene.h"
#include "engine/platform/TextureRenderer.h"
#include "engine/render/Sprite2D.h"

constexpr const char LOGO_MOVIE_FILE[] = "data\\mov\\Vorthe_Logo_OP.mpg";

class CLogoMovieScene : public CScene {
public:
    CLogoMovieScene() = default;
    ~CLogoMovieScene() override;

    // Fails when the movie cannot be played (a missing file among others).
    HRESULT Init(IDirect3DDevice8* device, CSoundDevice* sound, CSharedResources* shared,
                 CPlayerProfile* profile) override;
    HRESULT Update(CKeyMouseInput* input) override;
    HRESULT Render(IDirect3DDevice8* device) override;
    HRESULT DeleteDeviceObjects() override;
    HRESULT RestoreDeviceObjects(IDirect3DDevice8* device) override;
    HRESULT InvalidateDeviceObjects() override;
    int32_t AllowsQuitOverlay() override { return 0; }

    CTextureRenderer m_Renderer;
    CSprite2D m_Sprite;
};
