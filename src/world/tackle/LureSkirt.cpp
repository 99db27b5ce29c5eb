/*
 * Simulates and draws a lure's skirt as two layers of strands, each a short chain of points held a
 * fixed distance apart. The first point of a strand is its root and stays in model space; after
 * the first pass the others are in world space. Init lays the strands out, then each tick
 * TakeWorld must hand over the lure's matrix before Update or Reset runs, since Pass replaces that
 * matrix with one standing at the attach point. Draw reads the points and the matrix the last pass
 * left.
 */
#include "world/tackle/LureSkirt.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/GameRandom.h"
#include "engine/render/MathHelpers.h"
#include "world/tackle/Lure.h"

namespace {

const D3DXVECTOR3 kUp(0, 1, 0);
constexpr float kStrandTurn = 0.3926991f; // 22.5 degrees
// Kept as a half angle because the quaternion in StepPoint is built from half angles; a joint
// bends by at most 40 degrees.
constexpr float kBendLimit = 0.3490659f;  // half of 40 degrees

// The member order must match D3DFVF_XYZ | D3DFVF_DIFFUSE: the position first, then the packed
// colour.
struct RibbonVertex {
    float x, y, z;
    uint32_t colour;
};

uint32_t Channel(float c)
{
    if (c >= 1.0f) {
        return 255;
    }
    if (c <= 0.0f) {
        return 0;
    }
    // Adding 0.5 rounds to nearest, so a channel stored as n / 255 comes back as n.
    return static_cast<uint32_t>(c * 255.0f + 0.5f);
}

// Strings each strand out along -z from its root and turns the root about z for the next. These
// are model-space places; the points after the root mean nothing in the world until the first pass
// moves them.
void Layout(std::array<SkirtStrand, SKIRT_STRANDS>& layer, const D3DXVECTOR3& firstRoot)
{
    D3DXMATRIX r;
    D3DXMatrixRotationZ(&r, kStrandTurn);
    D3DXVECTOR3 root = firstRoot;
    for (SkirtStrand& strand : layer) {
        strand.points[0] = root;
        for (int32_t f = 1; f < SKIRT_POINTS; ++f) {
            strand.points[f] = strand.points[f - 1] - D3DXVECTOR3(0, 0, SKIRT_SEGMENT);
        }
        for (D3DXVECTOR3& v : strand.velocities) {
            v = D3DXVECTOR3(0, 0, 0);
        }
        TransformCoord(&root, root, r);
    }
}

} // namespace

void CLureSkirt::Init(IDirect3DDevice8*, float x, float y, float z, const uint32_t* colours, int32_t count)
{
    Layout(m_LayerA, D3DXVECTOR3(0, 0.0025f, -0.005f));
    Layout(m_LayerB, D3DXVECTOR3(0, 0.0045f, -0.0025f));
    for (auto& rgb : m_Colours) {
        // The colours are read only when the count is positive, so the pointer may be null with a
        // count of 0; the strands are then grey. The top byte is dropped, and Draw puts full
        // opacity in its place.
        uint32_t c = count > 0 ? colours[GameRand() % count] : 0xFF808080;
        rgb[0] = static_cast<float>((c >> 16) & 255) / 255.0f;
        rgb[1] = static_cast<float>((c >> 8) & 255) / 255.0f;
        rgb[2] = static_cast<float>(c & 255) / 255.0f;
    }
    m_AttachPoint = m_LastAttach = D3DXVECTOR3(x, y, z);
    // Makes the next Update run as a reset, which brings the points from model space to the lure.
    m_Placed = 0;
}

void CLureSkirt::TakeWorld(const D3DXMATRIX& lureWorld)
{
    m_Transform.m_World = lureWorld;
    m_Transform.m_Orientation = lureWorld;
    // The translation is held in m_Position alone; left in the orientation as well, it would enter
    // the rebuilt world matrix twice.
    m_Transform.m_Orientation._41 = 0;
    m_Transform.m_Orientation._42 = 0;
    m_Transform.m_Orientation._43 = 0;
    m_Transform.m_Position = D3DXVECTOR3(lureWorld._41, lureWorld._42, lureWorld._43);
}

D3DXVECTOR3 CLureSkirt::RootWorld(const SkirtStrand& strand) const
{
    D3DXVECTOR3 r;
    TransformCoord(&r, strand.points[0], m_Transform.m_World);
    return r;
}

// Moves one point freely, pulls it back to one segment from its parent, then limits the bend
// against the segment before. The parent must already have been stepped in this pass.
void CLureSkirt::StepPoint(SkirtStrand& strand, int32_t f, const D3DXVECTOR3& attach, bool reset)
{
    const D3DXVECTOR3 c = strand.points[f];
    D3DXVECTOR3 t;
    if (reset) {
        // A drop this long outweighs any sideways offset, so after the rescaling below the target
        // lies almost straight under the parent.
        t = c - D3DXVECTOR3(0, 8.0f, 0);
    } else {
        // The point carries on with the motion it kept and falls.
        float g = attach.y > 0.0f ? 0.005f : 0.0002f;
        // The fall is chosen by the height of the attach point, not of this point, so the whole
        // skirt changes between air and water at once.
        t = c + strand.velocities[f] - D3DXVECTOR3(0, g, 0);
    }

    const D3DXVECTOR3 root = RootWorld(strand);
    const D3DXVECTOR3 parent = f == 1 ? root : strand.points[f - 1];
    D3DXVECTOR3 along = t - parent;
    float len = Vec3Length(along);
    // Keeps the direction and restores the length. A point that falls exactly on its parent has no
    // direction and is hung straight down.
    t = len > 0.0f ? parent + along * (SKIRT_SEGMENT / len) : parent - D3DXVECTOR3(0, SKIRT_SEGMENT, 0);

    // The root is taken from RootWorld and not from points[0], which is in model space.
    const D3DXVECTOR3 grandparent = f == 1 ? attach : f == 2 ? root : strand.points[1];
    CTransform frame;
    frame.m_Position = grandparent;
    // Looking from the grandparent makes the frame's z axis the direction of the previous segment;
    // the frame is then moved to the parent, where the joint is.
    frame.LookAt(parent, kUp);
    frame.m_Position = parent;

    D3DXVECTOR3 l;
    TransformToLocal(&l, t, *frame.GetWorldMatrix());
    l = LureNormalize(l);
    // l.z is the cosine of the angle between the previous segment and the wanted one. At 60
    // degrees it is 0.5, the half angle of 30 is cut to 20, and the joint bends by 40.
    float h = std::min(0.5f * LureAcos(std::min(l.z, 1.0f)), kBendLimit);
    if (h != 0.0f) {
        // The cross product of the z axis and l, so the turn carries z toward the target. A target
        // straight behind gives a zero axis and no turn, and the point continues in line with the
        // previous segment.
        D3DXVECTOR3 u = LureNormalize(D3DXVECTOR3(-l.y, l.x, 0));
        float s = std::sin(h);
        D3DXQUATERNION q(s * u.x, s * u.y, s * u.z, std::cos(h));
        D3DXMATRIX r;
        D3DXMatrixRotationQuaternion(&r, &q);
        frame.m_Orientation = r * frame.m_Orientation;
        frame.MoveForward(SKIRT_SEGMENT);
        strand.points[f] = frame.m_Position;
    } else {
        strand.points[f] = t;
    }
    // Measured from the corrected place, so the pull of the segment and the bend limit enter the
    // motion carried into the next tick.
    strand.velocities[f] = reset ? D3DXVECTOR3(0, 0, 0) : (strand.points[f] - c) * 0.99f;
}

void CLureSkirt::Pass(bool reset)
{
    D3DXVECTOR3 p;
    TransformCoord(&p, m_AttachPoint, m_Transform.m_World);
    m_Transform.m_Position = p;
    // Rebuilds the world matrix at the attach point, which is where RootWorld measures the roots
    // from. A second pass without a new TakeWorld would add the attach offset again.
    m_Transform.GetWorldMatrix();
    for (int32_t s = 0; s < SKIRT_STRANDS; ++s) {
        // Runs from the root outward, since each point is placed against the parent's new
        // position.
        for (int32_t f = 1; f < SKIRT_POINTS; ++f) {
            StepPoint(m_LayerA[s], f, p, reset);
        }
        for (int32_t f = 1; f < SKIRT_POINTS; ++f) {
            StepPoint(m_LayerB[s], f, p, reset);
        }
    }
    if (reset) {
        for (auto* layer : {&m_LayerA, &m_LayerB}) {
            for (SkirtStrand& strand : *layer) {
                for (D3DXVECTOR3& v : strand.velocities) {
                    v = D3DXVECTOR3(0, 0, 0);
                }
            }
        }
    }
    m_LastAttach = p;
    m_Placed = 1;
}

void CLureSkirt::Update() { Pass(!m_Placed); }

void CLureSkirt::Reset() { Pass(true); }

void CLureSkirt::Draw(IDirect3DDevice8* device)
{
    // The strand points are already in world space, so the world matrix must be the identity.
    device->SetTransform(D3DTS_WORLD, &g_IdentityMatrix);
    device->SetTexture(0, nullptr);
    device->SetVertexShader(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    device->SetRenderState(D3DRS_LIGHTING, 0);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);

    D3DXMATRIX m = m_Transform.m_World;
    D3DXMATRIX turn;
    D3DXMatrixRotationZ(&turn, kStrandTurn);
    const D3DXVECTOR3 p(m_Transform.m_World._41, m_Transform.m_World._42, m_Transform.m_World._43);
    for (int32_t s = 0; s < SKIRT_STRANDS; ++s) {
        // The ribbon's width: 0.001 along the x row of a matrix that turns with the strands, so
        // each ribbon lies across its own root's direction from the centre.
        const D3DXVECTOR3 o = D3DXVECTOR3(m._11, m._12, m._13) * 0.001f;
        m = turn * m;
        const uint32_t colour =
            0xFF000000u | (Channel(m_Colours[s][0]) << 16) | (Channel(m_Colours[s][1]) << 8) | Channel(m_Colours[s][2]);
        for (const SkirtStrand* strand : {&m_LayerA[s], &m_LayerB[s]}) {
            // Four links from the attach point through the root to the tip, each drawn as its own
            // strip of two triangles.
            const D3DXVECTOR3 chain[5] = {p, RootWorld(*strand), strand->points[1], strand->points[2],
                                          strand->points[3]};
            for (int32_t k = 0; k < 4; ++k) {
                const D3DXVECTOR3& a = chain[k];
                const D3DXVECTOR3& b = chain[k + 1];
                const RibbonVertex ribbon[4] = {{a.x, a.y, a.z, colour},
                                                {a.x + o.x, a.y + o.y, a.z + o.z, colour},
                                                {b.x, b.y, b.z, colour},
                                                {b.x + o.x, b.y + o.y, b.z + o.z, colour}};
                device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, ribbon, sizeof(RibbonVertex));
            }
        }
    }
    // Only lighting is put back; culling, the empty texture and the vertex format stay as set
    // above for whatever is drawn next.
    device->SetRenderState(D3DRS_LIGHTING, 1);
}

void CLureSkirt::DrawFaded(IDirect3DDevice8* device, float)
{
    device->SetTransform(D3DTS_WORLD, &g_IdentityMatrix);
    device->SetTexture(0, nullptr);
    device->SetVertexShader(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    device->SetRenderState(D3DRS_LIGHTING, 0);
    device->SetRenderState(D3DRS_LIGHTING, 1);
}
