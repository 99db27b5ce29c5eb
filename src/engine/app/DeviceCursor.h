// The hardware mouse cursor: the picture "cursor.dds" from the pack
// "data\shuhen\cursor.tpk", handed to the device with its hot spot at the
// top left.
#pragma once

#include "engine/render/TextureLibrary.h"
#include "host/gfx/D3D8.h"

class CDeviceCursor {
public:
    CDeviceCursor() = default;
    ~CDeviceCursor() { Release(); }
    CDeviceCursor(const CDeviceCursor&) = delete;
    CDeviceCursor& operator=(const CDeviceCursor&) = delete;

    HRESULT Load(IDirect3DDevice8* device);
    // Called after loading and at the start of every device restore.
    HRESULT Apply();
    HRESULT Release();

private:
    IDirect3DDevice8* m_Device = nullptr;
    CTextureLibrary m_Library;
    IDirect3DTexture8* m_Texture = nullptr;
    IDirect3DSurface8* m_Surface = nullptr;
};
