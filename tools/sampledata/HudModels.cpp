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

// The reel of the rod seen from the angler stands on the rod's roll axis, this
// far beyond the pivot, so that it stays where the handle turns, which does
// not roll; the handle's crank turns just short of the reel's back.
constexpr float kReelDepth = 0.24f;
constexpr float kCrankDepth = kReelDepth - 0.06f;

// The rod from the angler's eyes, held out in front of them: its butt at the
// pivot, a short cork grip rising from it to the reel seat, the reel hanging
// below the seat, a dark blank reaching out over the water. Nothing reaches
// lower on the screen than the butt, however far the rod is swung to either
// side, so that the line-tension gauge and its label under the pivot always
// show whole. The blank leans well forward and is short enough that its tip
// stays in the lower part of the screen: the lure, which the view keeps near
// the centre, is never behind it. bend > 0 curves the upper blank down as a
// fish pulls.
SampleMesh RodAndReel(float bend)
{
    std::vector<SampleMaterial> materials = {Colour(0.78f, 0.6f, 0.4f), Colour(0.12f, 0.12f, 0.15f),
                                             Colour(0.32f, 0.33f, 0.36f), Colour(0.85f, 0.68f, 0.22f),
                                             Colour(0.8f, 0.8f, 0.84f)};
    MeshBuilder m;
    enum { CORK, BLANK, REEL, SPOOL, GUIDE };
    const float lean = 1.2f;       // radians from upright, away from the eye
    const float reelDrop = 0.085f; // from the rod's axis down to the reel's
    const D3DXVECTOR3 along(0, std::cos(lean), std::sin(lean)), below(0, -std::sin(lean), std::cos(lean));
    const D3DXVECTOR3 reelAt(0, 0, kReelDepth);
    const D3DXVECTOR3 seat = reelAt - below * reelDrop;
    // Grip and seat along +y from the butt to the blank, then leaned and
    // set with the seat above the reel.
    uint32_t first = static_cast<uint32_t>(m.VertexCount());
    Lathe(m, {{0.0f, -0.2f}, {0.024f, -0.2f}, {0.028f, -0.185f}, {0.028f, -0.035f}, {0.023f, -0.02f}}, 12, CORK);
    Lathe(m, {{0.023f, -0.02f}, {0.02f, 0.04f}}, 12, REEL);
    D3DXMATRIX tilt, move, place;
    D3DXMatrixRotationX(&tilt, lean);
    D3DXMatrixTranslation(&move, seat.x, seat.y, seat.z);
    D3DXMatrixMultiply(&place, &tilt, &move);
    Transform(m, first, place);
    const int pieces = 8;
    const float length = 0.55f;
    float angle = lean;
    D3DXVECTOR3 at = seat + along * 0.04f;
    for (int i = 0; i < pieces; ++i) {
        const float r0 = 0.016f - 0.0013f * float(i), r1 = 0.016f - 0.0013f * float(i + 1);
        const float step = length / float(pieces);
        first = static_cast<uint32_t>(m.VertexCount());
        Lathe(m, {{r0, 0.0f}, {r1, step}}, 8, BLANK);
        if (i % 2 == 1) Box(m, {-0.003f, step * 0.6f, r1}, {0.003f, step * 0.7f, r1 + 0.012f}, GUIDE);
        D3DXMATRIX turn, to;
        D3DXMatrixRotationX(&turn, angle);
        D3DXMatrixTranslation(&to, at.x, at.y, at.z);
        D3DXMatrixMultiply(&place, &turn, &to);
        Transform(m, first, place);
        at += D3DXVECTOR3(0, step * std::cos(angle), step * std::sin(angle));
        angle += bend / float(pieces);
    }
    // The reel: a body with its spool facing forward, and the foot up to
    // the seat.
    first = static_cast<uint32_t>(m.VertexCount());
    Lathe(m, {{0.0f, -0.05f}, {0.055f, -0.05f}, {0.06f, -0.03f}, {0.06f, 0.03f}, {0.0f, 0.04f}}, 16, REEL);
    Lathe(m, {{0.0f, 0.04f}, {0.066f, 0.045f}, {0.07f, 0.09f}, {0.0f, 0.1f}}, 16, SPOOL);
    D3DXMATRIX face;
    D3DXMatrixRotationX(&face, 1.5707964f);
    D3DXMatrixTranslation(&move, reelAt.x, reelAt.y, reelAt.z);
    D3DXMatrixMultiply(&place, &face, &move);
    Transform(m, first, place);
    first = static_cast<uint32_t>(m.VertexCount());
    Box(m, {-0.012f, 0.0f, -0.02f}, {0.012f, reelDrop, 0.02f}, REEL);
    D3DXMatrixRotationX(&tilt, lean - 1.5707964f); // +y up from the reel to the seat
    D3DXMatrixMultiply(&place, &tilt, &move);
    Transform(m, first, place);
    MirrorZ(m, ZMirror::TurnRound);
    return Coloured(std::move(m), std::move(materials));
}

// The reel's handle: an arm from its axle along +y with a knob toward the
// eye, turning about its own x axis; the axle lies on the rod's roll axis at
// the back of the reel (the handle's own -x points away from the eye).
SampleMesh ReelHandle()
{
    std::vector<SampleMaterial> materials = {Colour(0.3f, 0.31f, 0.34f), Colour(0.9f, 0.88f, 0.8f)};
    MeshBuilder m;
    Box(m, {-0.008f, -0.012f, -0.012f}, {0.008f, 0.012f, 0.012f}, 0);
    Box(m, {-0.006f, 0.0f, -0.006f}, {0.006f, 0.085f, 0.006f}, 0);
    uint32_t first = static_cast<uint32_t>(m.VertexCount());
    Lathe(m, {{0.0f, 0.0f}, {0.016f, 0.004f}, {0.018f, 0.03f}, {0.014f, 0.05f}, {0.0f, 0.052f}}, 10, 1);
    D3DXMATRIX out, move, place;
    D3DXMatrixRotationZ(&out, -1.5707964f);
    D3DXMatrixTranslation(&move, 0.006f, 0.085f, 0.0f);
    D3DXMatrixMultiply(&place, &out, &move);
    Transform(m, first, place);
    D3DXMatrixTranslation(&move, -kCrankDepth, 0.0f, 0.0f);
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
