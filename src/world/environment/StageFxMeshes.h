// The effect meshes of a lake spot ("fx_01.xop", "fx_02.xop" and, at spots 3
// to 5, "fx_03.xop"), drawn by the spot passes all together, the first two,
// or the third alone.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/render/StaticModel.h"
#include "host/gfx/D3D8.h"

class CModelLibrary;
class CTextureLibrary;

// Indexed by the lake spot number 1 to 5 (entry 0 unused).
extern const int32_t FX_MESH_COUNTS[6];
extern const char* const FX_MESH_NAMES[3];

class CStageFxMeshes {
public:
    // Loads the spot's meshes; with snapHeights set, vertices lying near but
    // not on the water plane (0.01 < |y| < 0.05) are pulled onto it. 1, or 0
    // when a mesh is missing or cannot be snapped.
    int Load(IDirect3DDevice8* device, int32_t spot, CModelLibrary* models, CTextureLibrary* textures,
             int32_t snapHeights);
    void DrawAll(IDirect3DDevice8* device);
    void DrawFirstTwo(IDirect3DDevice8* device);
    // Spots 3 to 5 only.
    void DrawThird(IDirect3DDevice8* device);
    void Free();

    int32_t Count() const { return m_Count; }
    const CStaticModel* Mesh(int32_t i) const { return i >= 0 && i < m_Count ? &m_Meshes[i] : nullptr; }

private:
    std::unique_ptr<CStaticModel[]> m_Meshes;
    int32_t m_Count = 0;
};
