// A full-screen quad of one colour whose alpha is stepped down to fade a
// scene in and up to fade it out.
#pragma once

#include <cstdint>

#include "engine/render/Sprite2D.h"
#include "host/gfx/D3D8.h"

class CScreenFader {
public:
    CScreenFader() = default;
    ~CScreenFader();
    CScreenFader(const CScreenFader&) = delete;
    CScreenFader& operator=(const CScreenFader&) = delete;

    // Covers the device's current viewport with argb. Returns 1, or 0 when
    // the vertex buffer could not be made.
    int Create(IDirect3DDevice8* device, D3DCOLOR argb);
    void SetColor(D3DCOLOR argb);
    // Lowers the alpha by step; at 0 the fade is done.
    void FadeIn(int32_t step);
    // Raises the alpha by step; at 255 the fade is done.
    void FadeOut(int32_t step);
    void Draw(IDirect3DDevice8* device);
    HRESULT RestoreDeviceObjects(IDirect3DDevice8* device);
    void InvalidateDeviceObjects();
    void Release();

    const SpriteVertex* Vertices() const { return m_Vertices; }
    int32_t Alpha() const { return m_Alpha; }
    // The quad's buffer (null until made, and after the device is lost).
    const IDirect3DVertexBuffer8* VertexBuffer() const { return m_VertexBuffer; }

    SpriteVertex m_Vertices[4] = {};
    D3DCOLOR m_Colour = 0; // without alpha
    int32_t m_Alpha = 0;
    int32_t m_Done = 0;

private:
    IDirect3DVertexBuffer8* m_VertexBuffer = nullptr;

    HRESULT CreateBuffer(IDirect3DDevice8* device);
    void TakeViewport(IDirect3DDevice8* device);
    void SetVertexColours(D3DCOLOR argb);
    void Fill();
};
