// The lake surface seen from below: one downward-facing tile quad with a
// 30-frame water animation ("wa_%02d.dds" in "water.tpk") repeating four
// times across it, and a see-through material.
#pragma once

#include <array>
#include <cstdint>

#include "host/gfx/D3D8.h"

class CTextureLibrary;

// Position, normal, one texture coordinate pair (FVF 0x112).
struct WaterTileVertex {
    float x, y, z;
    float nx, ny, nz;
    float u, v;
};
static_assert(sizeof(WaterTileVertex) == 32);

constexpr uint32_t WATER_TILE_FVF = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;
constexpr int32_t WATER_FRAMES = 30;

class CWaterTexture {
public:
    CWaterTexture() = default;
    ~CWaterTexture() { Release(); }
    CWaterTexture(const CWaterTexture&) = delete;
    CWaterTexture& operator=(const CWaterTexture&) = delete;

    // Builds the tile quad of the given size, loads the frames from
    // "Data\Cmn\" and sets the material; 1, or 0 when the buffer or a frame
    // is missing.
    int Load(IDirect3DDevice8* device, float tileWidth, float tileDepth, CTextureLibrary* textures);
    // One animation step: each frame shows for 4 steps.
    void Advance();
    // One tile with the current frame under the world transform already set.
    void DrawTile(IDirect3DDevice8* device);
    void Release();

    int32_t Frame() const { return m_Frame; }
    const D3DMATERIAL8& Material() const { return m_Material; }
    const IDirect3DTexture8* FrameTexture(int32_t i) const
    {
        return i >= 0 && i < WATER_FRAMES ? m_Frames[i] : nullptr;
    }

private:
    IDirect3DVertexBuffer8* m_VertexBuffer = nullptr;
    std::array<IDirect3DTexture8*, WATER_FRAMES> m_Frames{}; // owned by the texture library
    D3DMATERIAL8 m_Material{};
    int32_t m_Frame = 0;
    int32_t m_Counter = 0;
};
