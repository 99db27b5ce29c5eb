// The logo state's stand-in until its own scene is built: plays the opening
// movie into the movie texture and shows it full screen. It is done when the
// movie ends, when the movie cannot be played at all, or on Return as every
// placeholder is.
#pragma once

#include "engine/platform/TextureRenderer.h"
#include "engine/render/Sprite2D.h"
#include "frontend/scenes/PlaceholderScene.h"

class CPlaceholderMovieScene : public CPlaceholderScene {
public:
    CPlaceholderMovieScene(const char* name, const char* movieFile);

    HRESULT Init(IDirect3DDevice8* device, CSoundDevice* sound, CSharedResources* shared,
                 CPlayerProfile* profile) override;
    HRESULT Update(CKeyMouseInput* input) override;
    HRESULT Render(IDirect3DDevice8* device) override;
    HRESULT DeleteDeviceObjects() override;
    HRESULT RestoreDeviceObjects(IDirect3DDevice8* device) override;
    HRESULT InvalidateDeviceObjects() override;

    // Whether the movie is playing (it could be built and run).
    bool IsPlaying() const { return m_Playing; }

private:
    const char* m_MovieFile;
    CTextureRenderer m_Renderer;
    CSprite2D m_Sprite;
    bool m_Playing = false;
};
