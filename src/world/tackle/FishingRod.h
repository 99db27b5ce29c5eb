// The fishing rod: a handle and nine tapered segments that the stage places
// in the angler's hand every tick. It stays straight, trails behind a swing,
// or bends toward a lure that pulls beyond the line's length; it gives the
// stage the bent tip, where the line leaves the rod, and the pull point,
// where the tip would be if the rod were straight.
//
// The placement is the butt of the rod; its up row runs along the rod.
#pragma once

#include <cstdint>

#include "engine/render/Transform.h"
#include "host/gfx/D3D8.h"

class CModel;
class CModelLibrary;
class CTextureLibrary;

constexpr int32_t ROD_SEGMENT_COUNT = 9;
constexpr float ROD_HANDLE_LENGTH = 0.125f;
constexpr float ROD_SEGMENT_LENGTH = 0.15f;
constexpr float ROD_STRAIGHT_LENGTH = 1.475f;

class CFishingRod {
public:
    CFishingRod();

    // "rd_1.xop" and "rd_0.xop" from "data\rod\"; 1, or 0 when one is missing.
    int Load(IDirect3DDevice8* device, CModelLibrary* models, CTextureLibrary* textures);
    // Every segment in a straight line along the placement's up row.
    void Straighten();
    // The segments trail behind the rod's movement.
    void Bend();
    // The segments curve toward the point given to AimAt.
    void BendUnderLoad();
    // The segments straight from the placement's position toward point.
    void AimAt(const D3DXVECTOR3& point);
    // Straight while the lure is within length of the pull point, else bent
    // toward it.
    void Pull(const D3DXVECTOR3& lure, float length);
    void Draw(IDirect3DDevice8* device);

    CTransform m_Placement;
    float m_BendAngles[ROD_SEGMENT_COUNT] = {};
    CTransform m_Segments[ROD_SEGMENT_COUNT];
    D3DXMATRIX m_SegmentScales[ROD_SEGMENT_COUNT];
    D3DXVECTOR3 m_Tip;
    D3DXVECTOR3 m_PullPoint;

private:
    CModel* m_HandleModel = nullptr;
    CModel* m_SegmentModel = nullptr;

    void BendPass(float factor, float limitFactor);
};
