// The ten stripes behind the description panel and the two soft shadows at
// its right and bottom edge, shared by the main menu, rank select and catch
// records screens. The stripes live in a managed buffer that survives resets.
#pragma once

#include <cstdint>

#include "engine/render/Sprite2D.h"

struct ShadowVertex {
    float x, y, z, rhw;
    D3DCOLOR colour;
};
static_assert(sizeof(ShadowVertex) == 20);

constexpr uint32_t SHADOW_FVF = D3DFVF_XYZRHW | D3DFVF_DIFFUSE; // 0x44

class CMenuStripes {
public:
    CMenuStripes() = default;
    ~CMenuStripes() { Release(); }
    CMenuStripes(const CMenuStripes&) = delete;
    CMenuStripes& operator=(const CMenuStripes&) = delete;

    // Creates the stripe buffer (its failure is returned) and the shadows.
    HRESULT Create(IDirect3DDevice8* device);
    // The stripes with the bound "pb00.dds", then the shadows untextured.
    void Render(IDirect3DDevice8* device, IDirect3DTexture8* pb00);
    void Release();

    IDirect3DVertexBuffer8* m_Stripes = nullptr;
    ShadowVertex m_RightShadow[4] = {};
    ShadowVertex m_BottomShadow[4] = {};
};
