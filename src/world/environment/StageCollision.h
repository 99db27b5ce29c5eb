// The collision meshes of a lake spot's fixed geometry, built from the spot
// models "hit.xop" (shore and obstacles, facing the water), "move.xop" (the
// edge of the area the boat may move in, facing inward) and "gd.xop" (the
// ground), in world space.
#pragma once

#include "engine/render/CollisionMesh.h"
#include "host/gfx/D3D8.h"

class CModelLibrary;

class CStageCollision {
public:
    // Builds the three meshes from the library's folder and pack; 1, or 0 at
    // the first model that is missing (the later meshes stay empty).
    int Load(IDirect3DDevice8* device, CModelLibrary* models);
    void Free();

    const CCollisionMesh& HitMesh() const { return m_Hit; }
    const CCollisionMesh& MoveMesh() const { return m_Move; }
    const CCollisionMesh& GroundMesh() const { return m_Ground; }

private:
    CCollisionMesh m_Hit;
    CCollisionMesh m_Move;
    CCollisionMesh m_Ground;
};
