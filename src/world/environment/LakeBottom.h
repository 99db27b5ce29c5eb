// The lake bed of a spot: four quadrant models divided at x = 0 and z = 0
// ("ug_01.xop" x > 0, z > 0; "ug_02.xop" x > 0, z < 0; "ug_03.xop" x < 0,
// z < 0; "ug_04.xop" x < 0, z > 0, in world space), drawn under water with
// an animated caustic texture on the material named "uw_00.dds", and four
// collision meshes that answer the ground test of the whole lake world.
#pragma once

#include <array>
#include <cstdint>

#include "engine/render/CollisionMesh.h"
#include "engine/render/StaticModel.h"
#include "host/dx/DxMath.h"
#include "host/gfx/D3D8.h"

class CModelLibrary;
class CTextureLibrary;
struct ModelBuffers;

constexpr int32_t LAKE_QUADRANTS = 4;
constexpr int32_t CAUSTIC_FRAMES = 30;

class CLakeBottom {
public:
    CLakeBottom() = default;
    ~CLakeBottom() { Release(); }
    CLakeBottom(const CLakeBottom&) = delete;
    CLakeBottom& operator=(const CLakeBottom&) = delete;

    // Loads quadrant i from nameFormat with i ("ug_%02d.xop") through the
    // libraries as set by the caller, then the caustic frames from
    // "data\cmn\" ("caust.tpk"); 1, or 0 at the first failure (a missing
    // model or frame, or a model that is not drawn by subset).
    int Load(IDirect3DDevice8* device, const char* nameFormat, CModelLibrary* models, CTextureLibrary* textures);
    // The sphere against the quadrant mesh or meshes the centre's signs
    // choose; nonzero with the first contact's outputs, or 0.
    int SphereQuery(const D3DXVECTOR3& centre, float radius, D3DXVECTOR3* contact, D3DXVECTOR3* normal,
                    float* depth) const;
    // The segment against the quadrants its ends choose, tested in order;
    // the first mesh that reports a hit gives the result.
    int SegmentQuery(const D3DXVECTOR3& start, const D3DXVECTOR3& end, D3DXVECTOR3* point, D3DXVECTOR3* normal,
                     float* distance) const;
    // One step of the caustic animation: each frame shows for 4 steps.
    void NextCausticFrame();
    void Draw(IDirect3DDevice8* device);
    // Frees the collision meshes.
    void Release();

    int32_t CausticFrame() const { return m_CausticFrame; }
    uint32_t CausticMaterial(int32_t quadrant) const;
    const CCollisionMesh& Mesh(int32_t quadrant) const { return m_Meshes[quadrant]; }

    // The quadrant meshes a query tests, in order (1 to 4); count returned.
    static int32_t SphereQuadrants(const D3DXVECTOR3& centre, int32_t order[LAKE_QUADRANTS]);
    static int32_t SegmentQuadrants(const D3DXVECTOR3& start, const D3DXVECTOR3& end, int32_t order[LAKE_QUADRANTS]);

private:
    std::array<CStaticModel, LAKE_QUADRANTS> m_Models;
    std::array<CCollisionMesh, LAKE_QUADRANTS> m_Meshes;
    std::array<ModelBuffers*, LAKE_QUADRANTS> m_Parts{};
    std::array<uint32_t, LAKE_QUADRANTS> m_CausticMaterials{};
    std::array<IDirect3DTexture8*, CAUSTIC_FRAMES> m_Caustics{}; // owned by the texture library
    int32_t m_CausticFrame = 0;
    int32_t m_CausticCounter = 0;
    IDirect3DDevice8* m_Device = nullptr;
};
