// A quad of four pre-transformed vertices over the whole viewport, through
// which a scene shows the picture it drew into a render target: top-left,
// top-right, bottom-left, bottom-right, drawn as one triangle strip. The
// texture coordinates reach (u, v) at the bottom-right corner, so that the
// part of the target the scene drew into fills the screen. The buffer lives
// in the default pool: Release it before a device reset and Create it again
// after.
#pragma once

#include <cstdint>

#include "host/gfx/D3D8.h"

class CRenderTarget;
class CRenderTargetScope;

class CScreenQuad {
public:
    CScreenQuad() = default;
    ~CScreenQuad() { Release(); }
    CScreenQuad(const CScreenQuad&) = delete;
    CScreenQuad& operator=(const CScreenQuad&) = delete;

    // Makes the buffer again from the device's viewport. Returns 0, or the
    // failing call's code with no buffer kept.
    HRESULT Create(IDirect3DDevice8* device, float u, float v, D3DCOLOR colour = 0xFFFFFFFFu);
    // The same over the 640 by 480 corner of a target, whatever size its
    // texture has (0.625 and 0.9375 of it while none was made yet).
    HRESULT CreateForTarget(IDirect3DDevice8* device, const CRenderTarget& target, D3DCOLOR colour = 0xFFFFFFFFu);
    // The vertices' colour (the picture is modulated by it).
    void SetColour(D3DCOLOR colour);
    // Draws the strip with texture on stage 0, then leaves stage 0 empty.
    void Draw(IDirect3DDevice8* device, IDirect3DTexture8* texture) const;
    // Ends a scene's drawing into its target and shows the picture: alpha
    // test on, blending off and counter-clockwise culling, as the rest of
    // the frame expects, the device's own target back, then the quad. With
    // relight, lighting and fog are on while the target is put back and off
    // again for the quad.
    void EndTarget(IDirect3DDevice8* device, CRenderTargetScope& target, IDirect3DTexture8* picture,
                   bool relight) const;
    void Release() { SafeRelease(m_Buffer); }

    IDirect3DVertexBuffer8* m_Buffer = nullptr;
};
