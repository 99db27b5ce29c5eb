// The demo outing's logo: one sprite in the lower right of the screen,
// placed in back-buffer pixels, showing "logo_s.dds" from the shared
// texture library.
#pragma once

#include "engine/render/Sprite2D.h"
#include "engine/render/TextureLibrary.h"

class CLogoSprite {
public:
    CLogoSprite() = default;
    ~CLogoSprite() { Release(); }
    CLogoSprite(const CLogoSprite&) = delete;
    CLogoSprite& operator=(const CLogoSprite&) = delete;

    // Makes the 255 by 63 sprite at (335, 380), unfitted, and takes the
    // texture from "data\cmn\"; the library's folder is put back as it was.
    // Returns 1 when the texture was found, else 0.
    int Load(IDirect3DDevice8* device, CTextureLibrary* library);
    // Binds the texture and draws; the stage sets the states around it.
    void Render(IDirect3DDevice8* device);
    void Release() { m_Sprite.Release(); }
    HRESULT Restore(IDirect3DDevice8* device) { return m_Sprite.RestoreDeviceObjects(device, 0); }
    HRESULT Invalidate() { return m_Sprite.InvalidateDeviceObjects(); }

    IDirect3DTexture8* m_Texture = nullptr; // the library's
    CSprite2D m_Sprite;
};
