// The lake surface, the plane y = 0, drawn two ways. Above water it is a
// full-screen grid of 32 by 128 pre-transformed vertices laid over the
// finished view and textured with the reflection; its texture coordinates
// wobble, most near the bottom of the screen, and its colours darken the
// reflection towards the viewer. Under water it is a layout of large tiles
// centred on the origin, facing down, with the animated CWaterTexture.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/render/Transform.h"
#include "host/dx/DxMath.h"
#include "host/gfx/D3D8.h"
#include "world/environment/WaterTexture.h"

class CTextureLibrary;

// Pre-transformed position, colour, one texture coordinate pair (FVF 0x144).
struct WaterGridVertex {
    float x, y, z, rhw;
    D3DCOLOR diffuse;
    float u, v;
};
static_assert(sizeof(WaterGridVertex) == 28);

constexpr uint32_t WATER_GRID_FVF = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;
constexpr int32_t WATER_GRID_COLUMNS = 32;
constexpr int32_t WATER_GRID_ROWS = 128;
constexpr int32_t WATER_GRID_VERTICES = WATER_GRID_COLUMNS * WATER_GRID_ROWS;
// 127 rows of 64 strip indices, joined by two repeated indices each.
constexpr int32_t WATER_GRID_INDICES = (WATER_GRID_ROWS - 1) * WATER_GRID_COLUMNS * 2 + (WATER_GRID_ROWS - 2) * 2;

class CWaterSurface {
public:
    CWaterSurface() = default;
    ~CWaterSurface() { Release(); }
    CWaterSurface(const CWaterSurface&) = delete;
    CWaterSurface& operator=(const CWaterSurface&) = delete;

    // Builds the grid for the device's viewport, its buffers, the tile
    // texture and the tile layout (tiles across x, tiles deep z, each tile
    // width by depth, centred on the origin); 1, or 0 on any failure.
    int Create(IDirect3DDevice8* device, int32_t tilesAcross, int32_t tilesDeep, float tileWidth, float tileDepth,
               CTextureLibrary* textures);
    // The wobble step, on every second call (above water, once a frame step).
    void AnimateGrid();
    // One step of the tile animation (under water, once a frame step).
    void NextFrame();
    // The screen grid with the given texture; blend, z and cull are the pass's.
    void DrawGrid(IDirect3DDevice8* device, IDirect3DTexture8* reflection);
    // Every tile, from the +z row down and from -x to +x within a row.
    void Draw(IDirect3DDevice8* device);
    // Makes the grid's vertex buffer again for the current viewport (x and y
    // follow the new size; colours, coordinates and phases are kept).
    // Returns 0, or the device's failure code, leaving the grid undrawn.
    HRESULT RestoreDeviceObjects(IDirect3DDevice8* device);
    void InvalidateDeviceObjects();
    void Release();

    const WaterGridVertex* GridVertices() const { return m_Vertices.get(); }
    const uint16_t* GridIndices() const { return m_Indices.get(); }
    const float* GridPhases() const { return m_Phases.get(); }
    int32_t GridIndexCount() const { return m_IndexCount; }
    const D3DXMATRIX* TileMatrices() const { return m_TileMatrices.get(); }
    int32_t TileCount() const { return m_TileCount; }
    const CWaterTexture& TileTexture() const { return m_TileTexture; }

    CTransform m_Transform;

private:
    int FillGridBuffer();
    void PlaceGrid(uint32_t width, uint32_t height);

    std::unique_ptr<WaterGridVertex[]> m_Vertices;
    std::unique_ptr<uint16_t[]> m_Indices;
    int32_t m_IndexCount = 0;
    std::unique_ptr<float[]> m_Phases;
    IDirect3DVertexBuffer8* m_GridVertexBuffer = nullptr;
    IDirect3DIndexBuffer8* m_GridIndexBuffer = nullptr;
    CWaterTexture m_TileTexture;
    std::unique_ptr<D3DXMATRIX[]> m_TileMatrices;
    int32_t m_TilesAcross = 0;
    int32_t m_TilesDeep = 0;
    int32_t m_TileCount = 0;
    float m_TileWidth = 0;
    float m_TileDepth = 0;
    int32_t m_AnimateToggle = 0;
};
