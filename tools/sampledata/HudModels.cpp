// The HUD's own models in "data\Cmn\" (loose; the HUD reads them from the
// shared model library without a pack): the wind arrow "arrow.xop", the rod
// and reel seen from the angler "m_rd.xop" (straight) and "m_rd_t.xop" (bent
// while reeling) and the reel's handle "kuru.xop". All are drawn through the
// z mirror, so they are built in their own frames and mirrored; the rod and
// the handle are drawn unlit, so their colours sit in the vertices.

#include "MeshBuild.h"
#include "PackWrite.h"
#include "SampleData.h"

namespace {

using namespace meshbuild;

SampleMaterial Colour(float r, float g, float b)
{
    SampleMaterial m;
    m.diffuse[0] = r, m.diffuse[1] = g, m.diffuse[2] = b, m.diffuse[3] = 1.0f;
    m.ambient[0] = r * 0.7f, m.ambient[1] = g * 0.7f, m.ambient[2] = b * 0.7f, m.ambient[3] = 1.0f;
    return m;
}

uint32_t PackedColour(const SampleMaterial& m, float shade)
{
    auto c = [&](float v) {
        return static_cast<uint32_t>(std::fmin(1.0f, std::fmax(0.0f, v * shade)) * 255.0f + 0.5f);
    };
    return 0xFF000000u | c(m.diffuse[0]) << 16 | c(m.diffuse[1]) << 8 | c(m.diffuse[2]);
}

// The mesh with a diffuse colour in every vertex: its material's, shaded by
// the normal against a light from above and in front, so that it reads as
// solid without lighting.
SampleMesh Coloured(MeshBuilder mesh, std::vector<SampleMaterial> materials)
{
    const std::vector<uint16_t>& indices = mesh.Indices();
    const std::vector<uint32_t>& attributes = mesh.Attributes();
    for (size_t t = 0; t < attributes.size(); ++t)
        for (int k = 0; k < 3; ++k) {
            MeshVertex& v = mesh.Vertices()[indices[3 * t + k]];
            const float light = 0.55f + 0.45f * std::fmax(0.0f, 0.6f * v.ny - 0.8f * v.nz);
            v.colour = PackedColour(materials[attributes[t]], light);
        }
    return mesh.ToMesh(true, std::move(materials));
}

// The wind arrow: flat, pointing along +z, about 0.02 long, a red head on a
// pale shaft.
SampleMesh WindArrow()
{
    std::vector<SampleMaterial> materials = {Colour(0.92f, 0.92f, 0.86f), Colour(0.92f, 0.3f, 0.16f)};
    MeshBuilder m;
    Box(m, {-0.0011f, -0.0007f, -0.0095f}, {0.0011f, 0.0007f, 0.002f}, 0);
    Box(m, {-0.0032f, -0.0007f, -0.0105f}, {0.0032f, 0.0007f, -0.008f}, 0);
    // The head: a wedge from its base at z 0.002 to the tip at z 0.0105.
    const float y0 = -0.0009f, y1 = 0.0009f, w = 0.0042f, base = 0.002f, tip = 0.0105f;
    const D3DXVECTOR3 top[3] = {{-w, y1, base}, {0, y1, tip}, {w, y1, base}};
    const D3DXVECTOR3 bottom[3] = {{-w, y0, base}, {w, y0, base}, {0, y0, tip}};
    auto face = [&](const D3DXVECTOR3& a, const D3DXVECTOR3& b, const D3DXVECTOR3& c) {
        const D3DXVECTOR3 n = FaceNormal(a, b, c);
        // One vertex after the other: the order in which a call's arguments
        // are worked out differs between compilers.
        const uint16_t ia = m.Add(a, n, 0, 0);
        const uint16_t ib = m.Add(b, n, 0, 0);
        const uint16_t ic = m.Add(c, n, 0, 0);
        m.Triangle(ia, ib, ic, 1);
    };
    face(top[0], top[1], top[2]);
    face(bottom[0], bottom[1], bottom[2]);
    auto side = [&](const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
        const D3DXVECTOR3 a0(a.x, y0, a.z), a1(a.x, y1, a.z), b0(b.x, y0, b.z), b1(b.x, y1, b.z);
        face(a0, a1, b1);
        face(a0, b1, b0);
    };
    side(top[0], top[1]);
    side(top[1], top[2]);
    side(top[2], top[0]);
    D3DXMATRIX smaller;
    D3DXMatrixScaling(&smaller, 0.7f, 0.7f, 0.7f);
    Transform(m, 0, smaller);
    MirrorZ(m, ZMirror::TurnRound);
    return m.ToMesh(false, std::move(materials));
}

// The rod-and-reel widget is an instrument of the HUD, drawn small round its
// pivot just above the line-tension gauge: the reel's back plate facing the
// eye, centred on the roll axis, with the handle's crank turning in front of
// it, and a short stub of the rod's butt standing up from the reel's foot as
// the needle that shows how far the rod is swung. It never reaches far into
// the picture, so that the only rod the player sees standing in the lake is
// the one in the angler's hands.
constexpr float kReelRadius = 0.04f;  // the reel's back plate
constexpr float kCrankFront = 0.052f; // the crank's arm, in front of the plate

// The widget's rod: the reel, its foot and the rod's stub above it. bend > 0
// bows the stub's tip to one side while reeling.
SampleMesh RodAndReel(float bend)
{
    std::vector<SampleMaterial> materials = {Colour(0.78f, 0.6f, 0.4f), Colour(0.12f, 0.12f, 0.15f),
                                             Colour(0.32f, 0.33f, 0.36f), Colour(0.85f, 0.68f, 0.22f),
                                             Colour(0.8f, 0.8f, 0.84f)};
    MeshBuilder m;
    enum { CORK, BLANK, REEL, SPOOL, GUIDE };
    // The reel: a body with its back plate toward the eye (-z) and the spool
    // behind it, about the view axis.
    const float k = kReelRadius / 0.06f;
    uint32_t first = static_cast<uint32_t>(m.VertexCount());
    Lathe(m,
          {{0.0f, -0.05f * k},
           {0.055f * k, -0.05f * k},
           {0.06f * k, -0.03f * k},
           {0.06f * k, 0.03f * k},
           {0.0f, 0.04f * k}},
          16, REEL);
    Lathe(m, {{0.0f, 0.04f * k}, {0.066f * k, 0.045f * k}, {0.07f * k, 0.09f * k}, {0.0f, 0.1f * k}}, 16, SPOOL);
    D3DXMATRIX face;
    D3DXMatrixRotationX(&face, 1.5707964f); // the lathe's +y toward +z, away from the eye
    Transform(m, first, face);
    // The foot from the reel's rim up to the rod, and the stub: a cork grip
    // and the start of the dark blank, bowing by the bend.
    Box(m, {-0.008f, kReelRadius * 0.9f, -0.012f}, {0.008f, kReelRadius + 0.02f, 0.012f}, REEL);
    first = static_cast<uint32_t>(m.VertexCount());
    Lathe(m, {{0.0f, 0.0f}, {0.014f, 0.0f}, {0.015f, 0.005f}, {0.015f, 0.045f}, {0.012f, 0.05f}}, 10, CORK);
    D3DXMATRIX up;
    D3DXMatrixTranslation(&up, 0, kReelRadius + 0.02f, 0);
    Transform(m, first, up);
    const int pieces = 4;
    const float length = 0.06f;
    float angle = 0;
    D3DXVECTOR3 at(0, kReelRadius + 0.07f, 0);
    for (int i = 0; i < pieces; ++i) {
        const float r0 = 0.009f - 0.0012f * float(i), r1 = 0.009f - 0.0012f * float(i + 1);
        const float step = length / float(pieces);
        first = static_cast<uint32_t>(m.VertexCount());
        Lathe(m, {{r0, 0.0f}, {r1, step}}, 8, BLANK);
        if (i == 2) Box(m, {-0.002f, step * 0.5f, -0.002f}, {0.002f, step * 0.7f, r1 + 0.006f}, GUIDE);
        D3DXMATRIX turn, to, place;
        D3DXMatrixRotationZ(&turn, -angle);
        D3DXMatrixTranslation(&to, at.x, at.y, at.z);
        D3DXMatrixMultiply(&place, &turn, &to);
        Transform(m, first, place);
        at += D3DXVECTOR3(step * std::sin(angle), step * std::cos(angle), 0);
        angle += bend / float(pieces);
    }
    MirrorZ(m, ZMirror::TurnRound);
    return Coloured(std::move(m), std::move(materials));
}

// The reel's handle: an arm from its axle along +y with a knob toward the
// eye, turning about its own x axis, which the widget turns onto the view
// axis; the crank stands just in front of the reel's back plate (the
// handle's own +x points toward the eye).
SampleMesh ReelHandle()
{
    std::vector<SampleMaterial> materials = {Colour(0.3f, 0.31f, 0.34f), Colour(0.9f, 0.88f, 0.8f)};
    MeshBuilder m;
    Box(m, {-0.006f, -0.009f, -0.009f}, {0.006f, 0.009f, 0.009f}, 0);
    Box(m, {-0.004f, 0.0f, -0.004f}, {0.004f, 0.04f, 0.004f}, 0);
    uint32_t first = static_cast<uint32_t>(m.VertexCount());
    Lathe(m, {{0.0f, 0.0f}, {0.009f, 0.002f}, {0.01f, 0.016f}, {0.008f, 0.026f}, {0.0f, 0.028f}}, 10, 1);
    D3DXMATRIX out, move, place;
    D3DXMatrixRotationZ(&out, -1.5707964f);
    D3DXMatrixTranslation(&move, 0.004f, 0.04f, 0.0f);
    D3DXMatrixMultiply(&place, &out, &move);
    Transform(m, first, place);
    D3DXMatrixTranslation(&move, kCrankFront, 0.0f, 0.0f);
    Transform(m, 0, move);
    MirrorZ(m, ZMirror::TurnRound);
    return Coloured(std::move(m), std::move(materials));
}

bool WriteHudModels(DataFolder& folder)
{
    return folder.Write("data/Cmn/arrow.xop", EncodeXop(WindArrow(), 4)) &&
           folder.Write("data/Cmn/m_rd.xop", EncodeXop(RodAndReel(0.0f), 4)) &&
           folder.Write("data/Cmn/m_rd_t.xop", EncodeXop(RodAndReel(0.5f), 4)) &&
           folder.Write("data/Cmn/kuru.xop", EncodeXop(ReelHandle(), 4));
}

} // namespace

SAMPLEDATA_WRITER(hud_models, 60, WriteHudModels);
