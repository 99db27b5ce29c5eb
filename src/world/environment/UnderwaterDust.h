// 100 tiny tumbling specks floating in the water around the camera, drawn
// with one shared quad under water.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/render/Transform.h"
#include "host/gfx/D3D8.h"

class CTextureLibrary;

constexpr int32_t DUST_SPECK_COUNT = 100;
constexpr uint32_t DUST_FVF = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1; // 0x142

struct DustVertex {
    float x, y, z;
    D3DCOLOR colour;
    float u, v;
};
static_assert(sizeof(DustVertex) == 24);

struct DustSpeck {
    CTransform transform;
    D3DXVECTOR3 velocity{0, 0, 0};
    int32_t texture = 0; // 0 or 1
};

class CUnderwaterDust {
public:
    CUnderwaterDust();
    ~CUnderwaterDust();
    CUnderwaterDust(const CUnderwaterDust&) = delete;
    CUnderwaterDust& operator=(const CUnderwaterDust&) = delete;

    // The quad, "dust_00.dds" and "dust_01.dds" from "data\cmn\", and the
    // specks scattered below the origin. 1 or 0.
    int Load(IDirect3DDevice8* device, CTextureLibrary* textures);
    // One frame step; a speck that drifts more than 6 away from the camera
    // (horizontally) comes back 5 away. The view matrix is not used.
    void Update(const CTransform& camera, const D3DXMATRIX* view);
    void Draw(IDirect3DDevice8* device);
    void Release();

    const DustSpeck& Speck(int32_t i) const { return m_Specks[i]; }
    DustSpeck& Speck(int32_t i) { return m_Specks[i]; }
    IDirect3DTexture8* Texture(int32_t i) const { return m_Textures[i]; }

private:
    IDirect3DVertexBuffer8* m_VertexBuffer = nullptr;
    IDirect3DTexture8* m_Textures[2] = {}; // owned by the texture library
    std::unique_ptr<DustSpeck[]> m_Specks;
};
