// The rubber skirt of the skirted jig and the spinnerbait: two rings of 16
// strands (an inner and an outer layer) around the lure's axis, each strand a
// root in the skirt's model space and three points in world space 0.014
// apart. Each segment hangs from its parent, bends at most 40 degrees
// against the segment before it, sinks fast in the air and slowly in the
// water, and keeps 99 percent of its motion.
#pragma once

#include <array>
#include <cstdint>

#include "engine/render/Transform.h"
#include "host/dx/DxMath.h"
#include "host/gfx/D3D8.h"

constexpr int32_t SKIRT_STRANDS = 16;
constexpr int32_t SKIRT_POINTS = 4; // the root, then three points
constexpr float SKIRT_SEGMENT = 0.014f;

struct SkirtStrand {
    D3DXVECTOR3 points[SKIRT_POINTS];
    D3DXVECTOR3 velocities[SKIRT_POINTS];
};

class CLureSkirt {
public:
    // Roots at (x, y, z) in the lure's model space; each strand takes a
    // colour picked at random from the count ARGB colours.
    void Init(IDirect3DDevice8* device, float x, float y, float z, const uint32_t* colours, int32_t count);
    // Before Update and Reset the owner hands over its world matrix.
    void TakeWorld(const D3DXMATRIX& lureWorld);
    // One tick of the strands; the first after Init lays them out hanging
    // (a Reset), so that they do not fly in from where Init left them.
    void Update();
    // Drops every point to the hanging pose within the bend limit; no motion kept.
    void Reset();
    // Ribbons 0.001 wide, unlit and unculled; leaves the cull mode NONE.
    void Draw(IDirect3DDevice8* device);
    // Sets the draw's states and draws nothing.
    void DrawFaded(IDirect3DDevice8* device, float alpha);

    D3DXVECTOR3 RootWorld(const SkirtStrand& strand) const;

    CTransform m_Transform; // the lure's orientation, at the attach point
    D3DXVECTOR3 m_AttachPoint{0, 0, 0};
    D3DXVECTOR3 m_LastAttach{0, 0, 0};
    std::array<SkirtStrand, SKIRT_STRANDS> m_LayerA{};
    std::array<SkirtStrand, SKIRT_STRANDS> m_LayerB{};
    float m_Colours[SKIRT_STRANDS][3] = {};
    int32_t m_Placed = 0; // set by the first Update or Reset after Init

private:
    void Pass(bool reset);
    void StepPoint(SkirtStrand& strand, int32_t f, const D3DXVECTOR3& attach, bool reset);
};
