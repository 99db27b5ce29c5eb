// The fixed structures standing in a lake spot: fourteen kinds, each with at
// most one model ("Data\struct\", "struct.mpk") and, for the kinds that
// collide, one collision mesh shared by all their instances; the instances
// come from the spot's "st_pos.dat". Each frame step marks the instances
// near the camera or in front of it visible; only those are drawn and only
// those answer the obstacle queries of fish, lures and the play phases.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/render/CollisionMesh.h"
#include "host/dx/DxMath.h"
#include "host/gfx/D3D8.h"
#include "world/environment/StructurePosFile.h"

class CModelLibrary;
class CTextureLibrary;
struct ModelBuffers;

// One row per kind: the model (null for none), whether it collides, and the
// reach in the model's own units beyond which queries skip an instance.
extern const char* const STRUCTURE_KINDS[STRUCTURE_KIND_COUNT];
extern const int32_t STRUCTURE_COLLIDES[STRUCTURE_KIND_COUNT];
extern const float STRUCTURE_RADIUS_EXTRA[STRUCTURE_KIND_COUNT];

struct StructureInstance {
    D3DXMATRIX world;     // scale, then rotation, then position: drawing
    D3DXMATRIX rotation;  // the rotation alone
    D3DXMATRIX placement; // rotation and position, unscaled
    D3DXVECTOR3 position;
    float scale;
    float inverseScale;
    uint32_t visible;
};

class CStructureSet {
public:
    CStructureSet() = default;
    ~CStructureSet() { Free(); }
    CStructureSet(const CStructureSet&) = delete;
    CStructureSet& operator=(const CStructureSet&) = delete;

    // The kinds' models and collision meshes; 1, or 0 when a model is
    // missing or cannot be drawn as one part.
    int LoadKinds(IDirect3DDevice8* device, CModelLibrary* models, CTextureLibrary* textures);
    // Reads the spot folder's "st_pos.dat" and places the instances; 1, or 0
    // when the file is missing or short.
    int PlaceInstances(const char* folder);
    // The same from a file already read.
    int PlaceInstances(const CStructurePosFile& file);
    // Visible: within 5 of the camera, or ahead within 18 and 45 degrees of
    // the view axis. The stage calls it once a frame step.
    void UpdateVisibility(const D3DXMATRIX& view);
    // The sphere against the visible colliding instances; 1 with the mean
    // contact point, the normalised sum of the normals and the mean depth
    // over all contacts, or 0 with the outputs untouched.
    int HitSphere(const D3DXVECTOR3& centre, float radius, D3DXVECTOR3* contact, D3DXVECTOR3* normal,
                  float* depth) const;
    // The segment likewise; instances whose reach the end point lies outside
    // are skipped.
    int HitSegment(const D3DXVECTOR3& start, const D3DXVECTOR3& end, D3DXVECTOR3* point, D3DXVECTOR3* normal,
                   float* distance) const;
    // The visible instances, kind by kind; leaves cull mode CCW.
    void Draw(IDirect3DDevice8* device);
    void Free();

    uint32_t InstanceCount(int32_t kind) const;
    const StructureInstance* Instances(int32_t kind) const;

private:
    template <typename Test>
    int Query(Test test, D3DXVECTOR3* point, D3DXVECTOR3* normal, float* amount) const;

    struct Kind {
        ModelBuffers* part = nullptr;
        int32_t hasModel = 0;
        CCollisionMesh mesh;
        uint32_t count = 0;
        std::unique_ptr<StructureInstance[]> instances;
    };
    Kind m_Kinds[STRUCTURE_KIND_COUNT];
    IDirect3DDevice8* m_Device = nullptr;
};
