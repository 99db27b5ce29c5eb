// The five fish kinds, each in its folder "data/fish/<kind>/" and its packs
// "<kind>.mpk" / "<kind>.tpk" (every model and texture also loose):
//   body.x      the skinned trunk with the tail, dorsal and anal fins
//   head.xop    the head with the mouth shut, head_t.xop the same vertices
//               with the mouth wide open (the morph target)
//   fin_l/r     pectoral fins, bfin_l/r pelvic fins
//   body_l.xop  one low-detail body, authored z-mirrored (drawn flipped)
//   body.dds, head.dds, fin.dds
//
// Fish model space: +z forward, the mouth at z = 2.2, the tail fin's end at
// z = -2.6, y up. The body's skeleton has 13 bones in this order: 0 the
// centre (identity, at the origin); 1 to 5 the tail chain, 0.38 apart down
// to the tail root; 6 to 11 the front chain, 0.05 apart from the centre
// forward; 12 a spare bone at the centre with no weights. Every bone's local
// is a translation; the frames hang under one mesh-holding root frame.
//
// The kinds differ in shape (depth, width, mouth size, tail fork) and in
// their paint: the largemouth olive with a dark blotched lateral band and a
// jaw reaching past the eye; the smallmouth bronze with dark vertical bars;
// the bluegill deep and round, blue-olive with an orange breast and a black
// gill flap; the trout slender, spotted, with a pink lateral stripe; the
// special bass a deeper, near-black largemouth.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "DdsWrite.h"
#include "LzWrite.h"
#include "ModelWrite.h"
#include "PackWrite.h"
#include "PaintHelpers.h"
#include "SampleData.h"
#include "XWrite.h"
#include "host/dx/DxMath.h"

namespace {

using xwrite::Node;

constexpr float kPi = 3.14159265f;

struct Rgb {
    float r, g, b;
};

Rgb Mix(Rgb a, Rgb b, float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

uint32_t Argb(Rgb c, float alpha = 1.0f) { return paint::Argb<float>(alpha, c.r, c.g, c.b); }

using paint::Smooth;

// A small repeatable noise in 0..1 from two integers.
float Hash(int x, int y)
{
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

enum class Paint { Largemouth, Smallmouth, Bluegill, Trout, Special };

struct FishKind {
    const char* name; // folder and pack stem
    Paint paint;
    float depth;       // half height at the deepest point
    float width;       // half width at the widest point
    float mouthCorner; // z of the jaw's hinge: smaller is a wider mouth
    float tailFork;    // how deep the tail fin's notch is
    Rgb back, side, belly, fin;
};

const FishKind kKinds[5] = {
    {"lmbs",
     Paint::Largemouth,
     0.78f,
     0.46f,
     1.30f,
     0.18f,
     {0.17f, 0.25f, 0.10f},
     {0.45f, 0.52f, 0.27f},
     {0.90f, 0.90f, 0.78f},
     {0.42f, 0.45f, 0.26f}},
    {"smbs",
     Paint::Smallmouth,
     0.72f,
     0.44f,
     1.55f,
     0.22f,
     {0.30f, 0.22f, 0.10f},
     {0.62f, 0.48f, 0.24f},
     {0.88f, 0.82f, 0.62f},
     {0.55f, 0.42f, 0.22f}},
    {"bgle",
     Paint::Bluegill,
     1.12f,
     0.34f,
     1.98f,
     0.05f,
     {0.14f, 0.22f, 0.26f},
     {0.34f, 0.42f, 0.42f},
     {0.95f, 0.60f, 0.20f},
     {0.30f, 0.36f, 0.34f}},
    {"trut",
     Paint::Trout,
     0.60f,
     0.40f,
     1.60f,
     0.30f,
     {0.22f, 0.30f, 0.20f},
     {0.72f, 0.74f, 0.70f},
     {0.95f, 0.95f, 0.93f},
     {0.50f, 0.52f, 0.44f}},
    {"f_bs",
     Paint::Special,
     0.86f,
     0.50f,
     1.25f,
     0.18f,
     {0.06f, 0.08f, 0.05f},
     {0.22f, 0.26f, 0.14f},
     {0.70f, 0.68f, 0.56f},
     {0.18f, 0.20f, 0.12f}},
};

// ---- the shape ----------------------------------------------------------------

constexpr float kSnoutZ = 2.2f;
constexpr float kPeduncleZ = -1.9f;
constexpr float kTailEndZ = -2.6f;
constexpr float kHeadBackZ = 0.45f;  // the gill cover's edge
constexpr float kBodyFrontZ = 0.95f; // the trunk runs on inside the head
constexpr int kBones = 13;
constexpr float kTailBoneStep = 0.38f;
constexpr float kFrontBoneStep = 0.05f;

// The half height, half width and centre height of the fish at z.
struct Section {
    float h, w, c;
};

Section Profile(const FishKind& k, float z)
{
    float s = std::clamp((kSnoutZ - z) / (kSnoutZ - kPeduncleZ), 0.0f, 1.0f); // 0 snout, 1 tail root
    float swell = std::sin(kPi * std::pow(s, 0.85f));
    float round = k.paint == Paint::Bluegill ? std::sqrt(std::max(swell, 0.0f)) : swell;
    Section sec;
    sec.h = k.depth * (0.16f + 0.84f * round);
    sec.w = k.width * (0.22f + 0.78f * swell);
    sec.c = -0.04f - 0.06f * swell; // the belly hangs a little
    // The forehead slopes down to the snout, which narrows to the lips.
    if (s < 0.22f) {
        float t = s / 0.22f;
        float drop = (1.0f - t) * (1.0f - t);
        sec.h *= 1.0f - 0.35f * drop;
        sec.w *= 1.0f - 0.45f * drop;
        sec.c -= 0.18f * k.depth * drop;
    }
    if (s < 0.04f) {
        float t = s / 0.04f;
        sec.h *= 0.4f + 0.6f * t;
        sec.w *= 0.4f + 0.6f * t;
    }
    return sec;
}

// A point on the section at angle a (0 on the back, pi/2 on the +x side).
D3DXVECTOR3 OnSection(const Section& s, float a, float z, float grow = 1.0f)
{
    return D3DXVECTOR3(grow * s.w * std::sin(a), s.c + grow * s.h * std::cos(a), z);
}

D3DXVECTOR3 SectionNormal(const Section& s, float a)
{
    D3DXVECTOR3 n(std::sin(a) / s.w, std::cos(a) / s.h, 0);
    D3DXVec3Normalize(&n, &n);
    return n;
}

// Bone weights of a body vertex at z: the tail chain behind the centre, the
// front chain ahead of it, two bones blended between their joints.
void BoneWeightsAt(float z, int* b0, int* b1, float* w1)
{
    if (z <= 0) {
        float f = std::min(-z / kTailBoneStep, 5.0f);
        int i = static_cast<int>(f);
        float t = f - static_cast<float>(i);
        *b0 = i; // bone 0 at the centre, k at -0.38 k
        *b1 = std::min(i + 1, 5);
        *w1 = i >= 5 ? 0.0f : t;
        return;
    }
    float f = std::min(z / kFrontBoneStep, 5.0f);
    int i = static_cast<int>(f);
    float t = f - static_cast<float>(i);
    *b0 = 6 + i;
    *b1 = 6 + std::min(i + 1, 5);
    *w1 = i >= 5 ? 0.0f : t;
}

// ---- a skinned mesh under construction -------------------------------------------

struct SkinBuilder {
    std::vector<float> xyz, normals, uv;
    std::vector<std::vector<uint32_t>> faces;
    std::vector<uint32_t> faceMaterials;
    std::vector<std::vector<uint32_t>> boneVertices = std::vector<std::vector<uint32_t>>(kBones);
    std::vector<std::vector<float>> boneWeights = std::vector<std::vector<float>>(kBones);

    uint32_t Vertex(const D3DXVECTOR3& p, const D3DXVECTOR3& n, float u, float v)
    {
        uint32_t index = static_cast<uint32_t>(xyz.size() / 3);
        xyz.insert(xyz.end(), {p.x, p.y, p.z});
        normals.insert(normals.end(), {n.x, n.y, n.z});
        uv.insert(uv.end(), {u, v});
        int b0 = 0, b1 = 0;
        float w1 = 0;
        BoneWeightsAt(p.z, &b0, &b1, &w1);
        if (b0 == b1 || w1 <= 0.0f) {
            Weigh(index, b0, 1.0f);
        } else {
            Weigh(index, b0, 1.0f - w1);
            Weigh(index, b1, w1);
        }
        return index;
    }
    void Weigh(uint32_t vertex, int bone, float w)
    {
        boneVertices[static_cast<size_t>(bone)].push_back(vertex);
        boneWeights[static_cast<size_t>(bone)].push_back(w);
    }
    // A flat fin membrane through the given outline (a fan from its first
    // point), both faces, with a uv per point.
    void Membrane(const std::vector<D3DXVECTOR3>& outline, const std::vector<float>& us, const std::vector<float>& vs,
                  const D3DXVECTOR3& normal, uint32_t material)
    {
        for (int side = 0; side < 2; ++side) {
            D3DXVECTOR3 n = side ? -normal : normal;
            std::vector<uint32_t> ids;
            for (size_t k = 0; k < outline.size(); ++k) {
                ids.push_back(Vertex(outline[k], n, us[k], vs[k]));
            }
            for (size_t k = 1; k + 1 < ids.size(); ++k) {
                if (side) {
                    faces.push_back({ids[0], ids[k + 1], ids[k]});
                } else {
                    faces.push_back({ids[0], ids[k], ids[k + 1]});
                }
                faceMaterials.push_back(material);
            }
        }
    }
};

D3DXMATRIX Translation(float x, float y, float z)
{
    D3DXMATRIX m;
    D3DXMatrixTranslation(&m, x, y, z);
    return m;
}

D3DXVECTOR3 BonePosition(int b)
{
    if (b >= 1 && b <= 5) {
        return D3DXVECTOR3(0, 0, -kTailBoneStep * static_cast<float>(b));
    }
    if (b >= 6 && b <= 11) {
        return D3DXVECTOR3(0, 0, kFrontBoneStep * static_cast<float>(b - 6));
    }
    return D3DXVECTOR3(0, 0, 0);
}

int BoneParent(int b)
{
    if (b == 0) {
        return -1;
    }
    if (b == 1 || b == 6 || b == 12) {
        return 0;
    }
    return b - 1;
}

// The frame tree: "Fish" (identity, holds the mesh) > Bone00 > the two
// chains and the spare bone.
Node SkeletonFrames(const Node& mesh)
{
    std::vector<Node> frames(kBones);
    char name[16];
    for (int b = 0; b < kBones; ++b) {
        D3DXVECTOR3 p = BonePosition(b);
        int parent = BoneParent(b);
        D3DXVECTOR3 q = parent < 0 ? D3DXVECTOR3(0, 0, 0) : BonePosition(parent);
        D3DXMATRIX local = Translation(p.x - q.x, p.y - q.y, p.z - q.z);
        std::snprintf(name, sizeof name, "Bone%02d", b);
        frames[static_cast<size_t>(b)] = xwrite::Frame(name, &local.m[0][0]);
    }
    // Children are attached from the chain ends inward.
    for (int b = kBones - 1; b > 0; --b) {
        frames[static_cast<size_t>(BoneParent(b))].children.push_back(frames[static_cast<size_t>(b)]);
    }
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    Node root = xwrite::Frame("Fish", &identity.m[0][0]);
    root.Add(frames[0]);
    root.Add(mesh);
    return root;
}

// ---- the body -------------------------------------------------------------------------

constexpr int kAround = 16;

Bytes BodyFile(const FishKind& k)
{
    SkinBuilder m;
    const int rings = 22;
    std::vector<uint32_t> first;
    for (int r = 0; r < rings; ++r) {
        float t = static_cast<float>(r) / static_cast<float>(rings - 1);
        float z = kBodyFrontZ + (kPeduncleZ - kBodyFrontZ) * t;
        Section s = Profile(k, z);
        // Inside the head the trunk narrows, so that bending it never shows.
        float grow = z > kHeadBackZ ? 1.0f - 0.45f * (z - kHeadBackZ) / (kBodyFrontZ - kHeadBackZ) : 1.0f;
        first.push_back(static_cast<uint32_t>(m.xyz.size() / 3));
        for (int a = 0; a <= kAround; ++a) {
            float ang = -kPi + 2 * kPi * static_cast<float>(a) / kAround;
            m.Vertex(OnSection(s, ang, z, grow), SectionNormal(s, ang), static_cast<float>(a) / kAround, t);
        }
    }
    for (int r = 0; r + 1 < rings; ++r) {
        for (int a = 0; a < kAround; ++a) {
            uint32_t a0 = first[r] + a, a1 = a0 + 1, b0 = first[r + 1] + a, b1 = b0 + 1;
            m.faces.push_back({a0, a1, b1, b0});
            m.faceMaterials.push_back(0);
        }
    }
    // The front cap, inside the head.
    {
        std::vector<uint32_t> cap;
        for (int a = kAround - 1; a >= 0; --a) {
            cap.push_back(first[0] + a);
        }
        m.faces.push_back(cap);
        m.faceMaterials.push_back(0);
    }
    const D3DXVECTOR3 side(1, 0, 0);
    // The tail fin: a fan from the tail root, forked by the kind.
    {
        Section s = Profile(k, kPeduncleZ);
        float span = k.depth * 0.95f + 0.15f;
        std::vector<D3DXVECTOR3> fin = {
            {0, s.c, kPeduncleZ + 0.05f},
            {0, s.c + s.h, kPeduncleZ + 0.02f},
            {0, s.c + span, kTailEndZ},
            {0, s.c + 0.15f * span, kTailEndZ + k.tailFork * 1.6f},
            {0, s.c - 0.15f * span, kTailEndZ + k.tailFork * 1.6f},
            {0, s.c - span, kTailEndZ},
            {0, s.c - s.h, kPeduncleZ + 0.02f},
        };
        m.Membrane(fin, {0.5f, 0.2f, 0.0f, 0.4f, 0.6f, 1.0f, 0.8f}, {0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f}, side,
                   1);
    }
    // The dorsal fin along the back (the bass's spiny front part notched
    // from its soft rear part), and the anal fin below the rear.
    {
        float z0 = 0.35f, z1 = -1.45f;
        std::vector<D3DXVECTOR3> fin;
        std::vector<float> us, vs;
        const int n = 24;
        Section s0 = Profile(k, 0.5f * (z0 + z1));
        fin.push_back({0, s0.c + s0.h * 0.9f, 0.5f * (z0 + z1)});
        us.push_back(0.5f), vs.push_back(0.0f);
        for (int i = 0; i <= n; ++i) {
            float t = static_cast<float>(i) / n;
            float z = z0 + (z1 - z0) * t;
            Section s = Profile(k, z);
            float tall;
            if (k.paint == Paint::Trout) {
                tall = 0.34f * std::pow(std::sin(kPi * std::min(t / 0.5f, 1.0f)), 0.6f);
            } else if (k.paint == Paint::Bluegill) {
                tall = 0.42f * std::pow(std::sin(kPi * t), 0.35f);
            } else {
                // The spiny front, notched from the higher, rounded soft rear.
                tall = t < 0.5f ? 0.4f * std::pow(std::sin(kPi * t / 0.5f * 0.5f + 0.15f), 0.5f) *
                                      (0.88f + 0.12f * std::cos(t * 2 * kPi * 6.0f))
                                : 0.5f * std::pow(std::sin(kPi * (t - 0.5f) / 0.5f), 0.5f);
                if (std::fabs(t - 0.5f) < 0.03f) {
                    tall = 0.12f; // the notch
                }
            }
            fin.push_back({0, s.c + s.h * 0.97f + tall, z});
            us.push_back(t), vs.push_back(1.0f);
        }
        Section s1 = Profile(k, z1);
        fin.push_back({0, s1.c + s1.h * 0.9f, z1});
        us.push_back(1.0f), vs.push_back(0.0f);
        m.Membrane(fin, us, vs, side, 1);

        float a0 = -0.75f, a1 = -1.5f;
        Section sa = Profile(k, 0.5f * (a0 + a1));
        std::vector<D3DXVECTOR3> anal = {{0, sa.c - sa.h * 0.9f, 0.5f * (a0 + a1)},
                                         {0, Profile(k, a0).c - Profile(k, a0).h * 0.95f, a0},
                                         {0, sa.c - sa.h - 0.35f, a0 - 0.25f},
                                         {0, Profile(k, a1).c - Profile(k, a1).h - 0.12f, a1},
                                         {0, Profile(k, a1).c - Profile(k, a1).h * 0.9f, a1 + 0.05f}};
        m.Membrane(anal, {0.5f, 0.0f, 0.3f, 1.0f, 0.9f}, {0.0f, 0.0f, 1.0f, 1.0f, 0.0f}, side, 1);
    }

    std::vector<Node> materials;
    materials.push_back(xwrite::Material(1, 1, 1, 1, "body.dds"));
    materials.push_back(xwrite::Material(1, 1, 1, 1, "fin.dds"));
    Node mesh = xwrite::Mesh("BodyMesh", m.xyz, m.faces);
    mesh.Add(xwrite::MeshNormals(m.normals, m.faces));
    mesh.Add(xwrite::MeshTextureCoords(m.uv));
    mesh.Add(xwrite::MeshMaterialList(m.faceMaterials, std::move(materials)));
    mesh.Add(xwrite::SkinMeshHeader(2, 6, kBones));
    char name[16];
    for (int b = 0; b < kBones; ++b) {
        D3DXVECTOR3 p = BonePosition(b);
        D3DXMATRIX offset = Translation(-p.x, -p.y, -p.z);
        std::snprintf(name, sizeof name, "Bone%02d", b);
        mesh.Add(xwrite::SkinWeights(name, m.boneVertices[static_cast<size_t>(b)],
                                     m.boneWeights[static_cast<size_t>(b)], &offset.m[0][0]));
    }
    return LzPack(xwrite::WriteBinary({SkeletonFrames(mesh)}));
}

// ---- the head ---------------------------------------------------------------------------

constexpr float kHeadTexV = 0.875f; // head texture rows below this hold the mouth's inside
constexpr float kMouthOpen = 0.62f; // the open jaw's angle

// The head as a grid of rings from the gill cover to the snout, in three
// column strips (the lower left quarter, the upper half, the lower right
// quarter) so that the lower jaw comes apart from the upper at the mouth
// line; each strip also has an inside skin, darker, facing inward. With
// open set, the lower jaw ahead of the mouth corner turns down.
SampleMesh HeadMesh(const FishKind& k, bool open)
{
    SampleMesh m;
    const int rings = 16;
    struct Strip {
        float a0, a1;
        int columns;
        bool jaw;
    } strips[3] = {{-kPi, -kPi / 2, 4, true}, {-kPi / 2, kPi / 2, 8, false}, {kPi / 2, kPi, 4, true}};
    const Section corner = Profile(k, k.mouthCorner);
    for (int inside = 0; inside < 2; ++inside) {
        for (const Strip& strip : strips) {
            uint16_t base = static_cast<uint16_t>(m.vertexCount);
            for (int r = 0; r < rings; ++r) {
                float t = static_cast<float>(r) / static_cast<float>(rings - 1);
                float z = kSnoutZ + (kHeadBackZ - kSnoutZ) * t;
                Section s = Profile(k, z);
                // The gill cover stands a little proud of the trunk.
                float grow = 1.0f + 0.07f * Smooth(1.2f, kHeadBackZ, z);
                if (inside) {
                    grow *= 0.9f;
                }
                for (int c = 0; c <= strip.columns; ++c) {
                    float ang = strip.a0 + (strip.a1 - strip.a0) * static_cast<float>(c) / strip.columns;
                    D3DXVECTOR3 p = OnSection(s, ang, z, grow);
                    D3DXVECTOR3 n = SectionNormal(s, ang);
                    if (inside) {
                        n = -n;
                    }
                    if (strip.jaw && open && z > k.mouthCorner) {
                        float turn = kMouthOpen * Smooth(k.mouthCorner, k.mouthCorner + 0.35f, z);
                        float dy = p.y - corner.c, dz = p.z - k.mouthCorner;
                        float cs = std::cos(turn), sn = std::sin(turn);
                        p.y = corner.c + dy * cs - dz * sn;
                        p.z = k.mouthCorner + dy * sn + dz * cs;
                        float ny = n.y * cs - n.z * sn, nz = n.y * sn + n.z * cs;
                        n.y = ny, n.z = nz;
                    }
                    float u = (ang + kPi) / (2 * kPi);
                    float v = inside ? 0.94f : t * kHeadTexV;
                    m.AddVertex(p.x, p.y, p.z, n.x, n.y, n.z, u, v);
                }
            }
            const int cols = strip.columns + 1;
            for (int r = 0; r + 1 < rings; ++r) {
                for (int c = 0; c < strip.columns; ++c) {
                    uint16_t a0 = static_cast<uint16_t>(base + r * cols + c), a1 = static_cast<uint16_t>(a0 + 1);
                    uint16_t b0 = static_cast<uint16_t>(a0 + cols), b1 = static_cast<uint16_t>(b0 + 1);
                    if (inside) {
                        m.indices.insert(m.indices.end(), {a0, b1, a1, a0, b0, b1});
                    } else {
                        m.indices.insert(m.indices.end(), {a0, a1, b1, a0, b1, b0});
                    }
                    m.attributes.push_back(0);
                    m.attributes.push_back(0);
                }
            }
        }
    }
    SampleMaterial mat;
    mat.texture = "head.dds";
    mat.indexCount = static_cast<uint32_t>(m.indices.size());
    m.materials = {mat};
    return m;
}

// ---- fins and the low-detail body ----------------------------------------------------------

// A fin as a flat two-sided fan from the root; side is +1 for the left fin
// (on +x) and -1 for the right.
SampleMesh FinMesh(const std::vector<D3DXVECTOR3>& outline, float side)
{
    SampleMesh m;
    D3DXVECTOR3 e1 = outline[1] - outline[0], e2 = outline[2] - outline[0], n;
    D3DXVec3Cross(&n, &e1, &e2);
    D3DXVec3Normalize(&n, &n);
    if (n.x * side < 0) {
        n = -n;
    }
    for (int face = 0; face < 2; ++face) {
        uint16_t base = static_cast<uint16_t>(m.vertexCount);
        D3DXVECTOR3 fn = face ? -n : n;
        for (size_t k = 0; k < outline.size(); ++k) {
            float u = static_cast<float>(k) / static_cast<float>(outline.size() - 1);
            m.AddVertex(outline[k].x * side, outline[k].y, outline[k].z, fn.x * side, fn.y, fn.z, u,
                        k == 0 ? 0.0f : 1.0f);
        }
        for (size_t k = 1; k + 1 < outline.size(); ++k) {
            uint16_t a = static_cast<uint16_t>(base + k), b = static_cast<uint16_t>(base + k + 1);
            bool flip = (face == 1) != (side < 0);
            m.indices.insert(m.indices.end(), {base, flip ? b : a, flip ? a : b});
            m.attributes.push_back(0);
        }
    }
    SampleMaterial mat;
    mat.texture = "fin.dds";
    mat.indexCount = static_cast<uint32_t>(m.indices.size());
    m.materials = {mat};
    return m;
}

// The pectoral fin from its hinge (0.6, 0.18, 0), swept back along the side;
// the pelvic fin from (0.45, -0.85, 0), hanging back and down.
std::vector<D3DXVECTOR3> PectoralOutline(const FishKind& k)
{
    float len = k.paint == Paint::Bluegill ? 0.95f : 0.75f;
    return {{0.55f, 0.18f, 0.05f},
            {0.58f, 0.34f, -0.1f},
            {0.72f, 0.28f, -len},
            {0.74f, 0.05f, -len * 0.9f},
            {0.6f, 0.02f, -0.15f}};
}

std::vector<D3DXVECTOR3> PelvicOutline(const FishKind& k)
{
    // A deep body carries its pelvic fins lower, below the belly.
    float low = std::fmax(1.0f, k.depth / 0.8f);
    std::vector<D3DXVECTOR3> fin = {{0.4f, -0.72f, 0.08f},
                                    {0.45f, -0.85f, 0.02f},
                                    {0.5f, -1.18f, -0.45f},
                                    {0.44f, -1.0f, -0.62f},
                                    {0.34f, -0.75f, -0.2f}};
    for (D3DXVECTOR3& p : fin) {
        p.y *= low;
    }
    return fin;
}

// The whole fish at low detail, z-mirrored (the mouth at z = -2.2), textured
// with the body's paint.
SampleMesh LowDetailMesh(const FishKind& k)
{
    SampleMesh m;
    const int rings = 10, around = 8;
    for (int r = 0; r < rings; ++r) {
        float t = static_cast<float>(r) / static_cast<float>(rings - 1);
        float z = kSnoutZ + (kPeduncleZ - kSnoutZ) * t;
        Section s = Profile(k, z);
        for (int a = 0; a <= around; ++a) {
            float ang = -kPi + 2 * kPi * static_cast<float>(a) / around;
            D3DXVECTOR3 p = OnSection(s, ang, z), n = SectionNormal(s, ang);
            float v = std::clamp((kBodyFrontZ - z) / (kBodyFrontZ - kPeduncleZ), 0.0f, 1.0f);
            m.AddVertex(p.x, p.y, -p.z, n.x, n.y, -n.z, static_cast<float>(a) / around, v);
        }
    }
    const int cols = around + 1;
    for (int r = 0; r + 1 < rings; ++r) {
        for (int a = 0; a < around; ++a) {
            uint16_t a0 = static_cast<uint16_t>(r * cols + a), a1 = static_cast<uint16_t>(a0 + 1);
            uint16_t b0 = static_cast<uint16_t>(a0 + cols), b1 = static_cast<uint16_t>(b0 + 1);
            // Mirrored in z, so the winding turns round too.
            m.indices.insert(m.indices.end(), {a0, b1, a1, a0, b0, b1});
            m.attributes.push_back(0);
            m.attributes.push_back(0);
        }
    }
    // The tail as one two-sided triangle pair.
    Section s = Profile(k, kPeduncleZ);
    uint16_t t0 = static_cast<uint16_t>(m.vertexCount);
    m.AddVertex(0, s.c, -kPeduncleZ, 1, 0, 0, 0.5f, 1);
    m.AddVertex(0, s.c + k.depth, -kTailEndZ, 1, 0, 0, 0.5f, 1);
    m.AddVertex(0, s.c - k.depth, -kTailEndZ, 1, 0, 0, 0.5f, 1);
    m.indices.insert(m.indices.end(), {t0, static_cast<uint16_t>(t0 + 1), static_cast<uint16_t>(t0 + 2), t0,
                                       static_cast<uint16_t>(t0 + 2), static_cast<uint16_t>(t0 + 1)});
    m.attributes.push_back(0);
    m.attributes.push_back(0);
    SampleMaterial mat;
    mat.texture = "body.dds";
    mat.indexCount = static_cast<uint32_t>(m.indices.size());
    m.materials = {mat};
    return m;
}

// ---- paint --------------------------------------------------------------------------------

// u runs round the fish (0.5 the back, 0.25 and 0.75 the flanks, 0 and 1 the
// belly), v from the front of the trunk (0) to the tail root (1).
SampleImage BodyTexture(const FishKind& k)
{
    const uint32_t W = 128, H = 128;
    SampleImage img(W, H);
    for (uint32_t y = 0; y < H; ++y) {
        for (uint32_t x = 0; x < W; ++x) {
            float u = (static_cast<float>(x) + 0.5f) / W, v = (static_cast<float>(y) + 0.5f) / H;
            float d = std::fabs(u - 0.5f) * 2.0f; // 0 the back, 0.5 the flank's middle, 1 the belly
            Rgb c =
                d < 0.5f ? Mix(k.back, k.side, Smooth(0.1f, 0.5f, d)) : Mix(k.side, k.belly, Smooth(0.55f, 0.8f, d));
            float grain = 0.92f + 0.08f * Hash(static_cast<int>(x), static_cast<int>(y));
            // Scales: a faint diamond lattice.
            float sx = std::fmod(u * 48.0f + v * 20.0f, 1.0f), sy = std::fmod(u * 48.0f - v * 20.0f + 8.0f, 1.0f);
            float scale = 0.94f + 0.06f * (std::fabs(sx - 0.5f) + std::fabs(sy - 0.5f));
            switch (k.paint) {
            case Paint::Largemouth:
            case Paint::Special: {
                // The dark lateral band, blotched.
                float wobble = 0.02f * std::sin(v * 38.0f) + 0.012f * std::sin(v * 91.0f);
                float half = 0.075f + wobble;
                float band = 1.0f - Smooth(half - 0.025f, half + 0.02f, std::fabs(d - 0.5f));
                if (v > 0.97f) band *= 0.5f;
                Rgb dark = k.paint == Paint::Special ? Rgb{0.02f, 0.03f, 0.02f} : Rgb{0.08f, 0.12f, 0.05f};
                c = Mix(c, dark, 0.85f * band);
                break;
            }
            case Paint::Smallmouth: {
                // Dark vertical bars down the flanks, fading to the belly.
                float bar = 0.5f + 0.5f * std::cos(v * 2 * kPi * 9.0f);
                float onFlank = 1.0f - Smooth(0.55f, 0.75f, d);
                c = Mix(c, Rgb{0.20f, 0.13f, 0.06f},
                        0.7f * Smooth(0.55f, 0.8f, bar) * onFlank * Smooth(0.1f, 0.25f, d));
                break;
            }
            case Paint::Bluegill: {
                float bar = 0.5f + 0.5f * std::cos(v * 2 * kPi * 6.5f);
                c = Mix(c, Rgb{0.10f, 0.14f, 0.16f}, 0.45f * Smooth(0.6f, 0.9f, bar) * (1.0f - Smooth(0.5f, 0.7f, d)));
                // The orange breast runs up the front of the belly.
                c = Mix(c, Rgb{0.98f, 0.52f, 0.12f}, Smooth(0.62f, 0.8f, d) * (1.0f - Smooth(0.4f, 0.8f, v)));
                break;
            }
            case Paint::Trout: {
                // The pink stripe along the flank, black spots above it.
                float stripe = 1.0f - Smooth(0.04f, 0.1f, std::fabs(d - 0.52f));
                c = Mix(c, Rgb{0.88f, 0.42f, 0.52f}, 0.85f * stripe);
                break;
            }
            }
            img.At(x, y) = Argb({c.r * grain * scale, c.g * grain * scale, c.b * grain * scale});
        }
    }
    if (k.paint == Paint::Trout) {
        // Spots: scattered over the back and upper flanks.
        for (int s = 0; s < 240; ++s) {
            float su = 0.2f + 0.6f * Hash(s, 7), sv = Hash(s, 13);
            if (std::fabs(su - 0.5f) * 2.0f > 0.58f) continue;
            int cx = static_cast<int>(su * W), cy = static_cast<int>(sv * H);
            for (int dy = -2; dy <= 2; ++dy) {
                for (int dx = -2; dx <= 2; ++dx) {
                    if (dx * dx + dy * dy > 4) continue;
                    img.At(static_cast<uint32_t>((cx + dx + W) % W),
                           static_cast<uint32_t>(std::clamp(cy + dy, 0, int(H) - 1))) = 0xFF141814;
                }
            }
        }
    }
    return img;
}

// u as on the body, v from the snout (0) to the gill cover (0.875); below
// that, the mouth's dark inside.
SampleImage HeadTexture(const FishKind& k)
{
    const uint32_t W = 128, H = 128;
    SampleImage img(W, H);
    auto zOf = [](float v) { return kSnoutZ + (kHeadBackZ - kSnoutZ) * (v / kHeadTexV); };
    const float eyeZ = k.paint == Paint::Bluegill ? 1.75f : 1.6f;
    const float eyeV = (kSnoutZ - eyeZ) / (kSnoutZ - kHeadBackZ) * kHeadTexV;
    const float eyeD = 0.34f; // how far down from the back
    Rgb iris = k.paint == Paint::Smallmouth ? Rgb{0.75f, 0.18f, 0.08f}
               : k.paint == Paint::Trout    ? Rgb{0.8f, 0.8f, 0.72f}
                                            : Rgb{0.85f, 0.68f, 0.2f};
    for (uint32_t y = 0; y < H; ++y) {
        for (uint32_t x = 0; x < W; ++x) {
            float u = (static_cast<float>(x) + 0.5f) / W, v = (static_cast<float>(y) + 0.5f) / H;
            if (v >= kHeadTexV) {
                img.At(x, y) = Argb({0.32f, 0.1f, 0.1f}); // the mouth's inside
                continue;
            }
            float d = std::fabs(u - 0.5f) * 2.0f;
            float z = zOf(v);
            Rgb c =
                d < 0.5f ? Mix(k.back, k.side, Smooth(0.1f, 0.5f, d)) : Mix(k.side, k.belly, Smooth(0.55f, 0.8f, d));
            if (k.paint == Paint::Largemouth || k.paint == Paint::Special) {
                // The band runs on over the gill cover to the eye.
                float band = (1.0f - Smooth(0.05f, 0.09f, std::fabs(d - 0.48f))) * Smooth(eyeZ - 0.1f, eyeZ - 0.5f, z);
                c = Mix(c, Rgb{0.06f, 0.09f, 0.04f}, 0.8f * band);
            }
            if (k.paint == Paint::Smallmouth) {
                // Bars radiating back from the eye.
                float ang = std::atan2(d - eyeD, (z - eyeZ) * 0.3f);
                float ray = 0.5f + 0.5f * std::cos(ang * 7.0f);
                float near = 1.0f - Smooth(0.2f, 0.5f, std::hypot(d - eyeD, (z - eyeZ) * 0.35f));
                c = Mix(c, Rgb{0.22f, 0.14f, 0.06f}, 0.6f * Smooth(0.7f, 0.9f, ray) * near * (z < eyeZ ? 1.0f : 0.0f));
            }
            if (k.paint == Paint::Bluegill) {
                // The black gill flap, and blue streaks on the cheek.
                float flap = std::hypot((d - 0.42f) * 1.2f, (z - 0.85f) * 0.55f);
                c = Mix(c, Rgb{0.03f, 0.03f, 0.05f}, 1.0f - Smooth(0.08f, 0.11f, flap));
                float streak = 1.0f - Smooth(0.01f, 0.025f, std::fabs(std::fmod(d * 10.0f + z * 1.2f, 1.0f) - 0.5f));
                c = Mix(c, Rgb{0.3f, 0.45f, 0.7f}, 0.35f * streak * (d > 0.45f && d < 0.7f ? 1.0f : 0.0f));
                c = Mix(c, Rgb{0.98f, 0.52f, 0.12f}, Smooth(0.65f, 0.85f, d));
            }
            if (k.paint == Paint::Trout) {
                float stripe = 1.0f - Smooth(0.04f, 0.1f, std::fabs(d - 0.52f));
                c = Mix(c, Rgb{0.88f, 0.42f, 0.52f}, 0.7f * stripe * Smooth(eyeZ, eyeZ - 0.4f, z));
            }
            // The gill cover's edge.
            c = Mix(c, Rgb{c.r * 0.55f, c.g * 0.55f, c.b * 0.55f},
                    1.0f - Smooth(0.015f, 0.035f, std::fabs(z - (0.62f + 0.25f * std::cos(d * kPi)))));
            // The eye: a ring of iris round a black pupil with a glint.
            float ex = (d - eyeD) * 0.75f * (k.width + k.depth), ez = (z - eyeZ);
            float er = std::hypot(ex, ez);
            if (er < 0.13f) {
                c = er < 0.075f ? Rgb{0.02f, 0.02f, 0.02f} : iris;
                if (std::hypot(ex + 0.025f, ez - 0.03f) < 0.02f) {
                    c = {0.95f, 0.95f, 0.95f};
                }
            }
            float grain = 0.93f + 0.07f * Hash(static_cast<int>(x) + 300, static_cast<int>(y));
            img.At(x, y) = Argb({c.r * grain, c.g * grain, c.b * grain});
        }
    }
    (void)eyeV;
    return img;
}

// Fin rays on the fin colour, the membrane between them a little lighter.
SampleImage FinTexture(const FishKind& k)
{
    const uint32_t W = 64, H = 64;
    SampleImage img(W, H);
    for (uint32_t y = 0; y < H; ++y) {
        for (uint32_t x = 0; x < W; ++x) {
            float u = (static_cast<float>(x) + 0.5f) / W, v = (static_cast<float>(y) + 0.5f) / H;
            float ray = 0.5f + 0.5f * std::cos(u * 2 * kPi * 10.0f);
            Rgb light{std::fmin(1.0f, k.fin.r * 1.4f), std::fmin(1.0f, k.fin.g * 1.4f),
                      std::fmin(1.0f, k.fin.b * 1.4f)};
            Rgb c = Mix(light, k.belly, 0.3f * v);
            c = Mix(c, Rgb{k.fin.r * 0.6f, k.fin.g * 0.6f, k.fin.b * 0.6f}, 0.45f * Smooth(0.8f, 0.98f, ray));
            c = Mix(c, Rgb{k.fin.r * 0.7f, k.fin.g * 0.7f, k.fin.b * 0.7f}, Smooth(0.85f, 1.0f, v)); // the rim
            if (k.paint == Paint::Trout && Hash(static_cast<int>(x / 4), static_cast<int>(y / 4)) > 0.86f) {
                c = {0.08f, 0.09f, 0.08f};
            }
            if (k.paint == Paint::Smallmouth) {
                c = Mix(c, Rgb{0.75f, 0.4f, 0.15f}, 0.3f * v);
            }
            img.At(x, y) = Argb(c);
        }
    }
    return img;
}

bool WriteKind(DataFolder& folder, const FishKind& k)
{
    const std::string dir = std::string("data/fish/") + k.name + "/";
    const std::string tpk = dir + k.name + ".tpk", mpk = dir + k.name + ".mpk";
    const struct {
        const char* name;
        Bytes bytes;
    } textures[] = {
        {"body.dds", EncodeDds(BodyTexture(k), D3DFMT_R5G6B5, 0)},
        {"head.dds", EncodeDds(HeadTexture(k), D3DFMT_R5G6B5, 0)},
        {"fin.dds", EncodeDds(FinTexture(k), D3DFMT_R5G6B5, 0)},
    };
    for (const auto& t : textures) {
        if (!folder.Write(dir + t.name, t.bytes)) {
            return false;
        }
        AddToPack(tpk, t.name, t.bytes);
    }
    const struct {
        const char* name;
        Bytes bytes;
    } models[] = {
        {"head.xop", EncodeXop(HeadMesh(k, false), 4)},
        {"head_t.xop", EncodeXop(HeadMesh(k, true), 4)},
        {"fin_l.xop", EncodeXop(FinMesh(PectoralOutline(k), 1), 4)},
        {"fin_r.xop", EncodeXop(FinMesh(PectoralOutline(k), -1), 4)},
        {"bfin_l.xop", EncodeXop(FinMesh(PelvicOutline(k), 1), 4)},
        {"bfin_r.xop", EncodeXop(FinMesh(PelvicOutline(k), -1), 4)},
        {"body_l.xop", EncodeXop(LowDetailMesh(k), 4)},
    };
    for (const auto& mdl : models) {
        if (!folder.Write(dir + mdl.name, mdl.bytes)) {
            return false;
        }
        AddToPack(mpk, mdl.name, mdl.bytes);
    }
    return folder.Write(dir + "body.x", BodyFile(k));
}

bool WriteFishModels(DataFolder& folder)
{
    for (const FishKind& k : kKinds) {
        if (!WriteKind(folder, k)) {
            return false;
        }
    }
    return true;
}

} // namespace

SAMPLEDATA_WRITER(fish_models, 45, WriteFishModels);
