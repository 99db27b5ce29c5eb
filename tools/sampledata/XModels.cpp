// The skinned DirectX models and the angler's motion file: the two angler
// figures ("woman.x", drawn, and "man_h.x", whose first six vertices mark the
// hand frames), "data\human\Motion.xak" with every motion of the angler,
// and the soft lures' bending bodies (the fish bodies are FishModels.cpp's).
// All are binary DirectX files, LZ-packed.
//
// Everything is built in the engine's space (y up, the figure facing +z):
// vertices, bone offsets (the inverse of each bone's rest placement) and
// motion keys. The angler's frame matrices are written in the
// file's handedness, which the loader turns back by mirroring x.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "LzWrite.h"
#include "PaintHelpers.h"
#include "SampleData.h"
#include "XWrite.h"
#include "host/dx/DxMath.h"

namespace {

using xwrite::Node;

// ---- geometry helpers -------------------------------------------------------

struct MeshBuilder {
    std::vector<float> xyz, normals, uv, rgba;
    std::vector<std::vector<uint32_t>> faces;
    std::vector<uint32_t> faceMaterials;
    // Per bone, its vertices and weights.
    std::vector<std::vector<uint32_t>> boneVertices;
    std::vector<std::vector<float>> boneWeights;

    explicit MeshBuilder(size_t bones) : boneVertices(bones), boneWeights(bones) {}

    uint32_t Vertex(const D3DXVECTOR3& p, const D3DXVECTOR3& n, float u, float v)
    {
        uint32_t index = static_cast<uint32_t>(xyz.size() / 3);
        xyz.insert(xyz.end(), {p.x, p.y, p.z});
        normals.insert(normals.end(), {n.x, n.y, n.z});
        uv.insert(uv.end(), {u, v});
        rgba.insert(rgba.end(), {1, 1, 1, 1});
        return index;
    }
    void Weight(uint32_t vertex, uint32_t bone, float w)
    {
        boneVertices[bone].push_back(vertex);
        boneWeights[bone].push_back(w);
    }
    void Face(std::vector<uint32_t> corners, uint32_t material)
    {
        faces.push_back(std::move(corners));
        faceMaterials.push_back(material);
    }

    // A vertex of ring r of a tube laid along a bone chain, two rings to a
    // bone: even rings ride their bone, odd rings share it with the next.
    void RingVertex(int ring, const D3DXVECTOR3& p, const D3DXVECTOR3& n, float u, float v)
    {
        uint32_t vertex = Vertex(p, n, u, v);
        uint32_t bone = static_cast<uint32_t>(ring / 2);
        if (ring % 2 == 0) {
            Weight(vertex, bone, 1.0f);
        } else {
            Weight(vertex, bone, 0.5f);
            Weight(vertex, bone + 1, 0.5f);
        }
    }

    // Quads joining each ring of a tube to the next; ring r's vertices start
    // at first[r], around of them; materialOf(a) picks the material of the
    // quads that start at vertex a of their ring.
    template <typename MaterialOf>
    void RingQuads(const std::vector<uint32_t>& first, int around, MaterialOf materialOf)
    {
        for (size_t r = 0; r + 1 < first.size(); ++r) {
            for (int a = 0; a < around; ++a) {
                uint32_t a0 = first[r] + a, a1 = first[r] + (a + 1) % around;
                uint32_t b0 = first[r + 1] + a, b1 = first[r + 1] + (a + 1) % around;
                Face({a0, a1, b1, b0}, materialOf(a));
            }
        }
    }

    // A box between two corners, faces wound clockwise seen from outside,
    // every vertex on one bone.
    void Box(const D3DXVECTOR3& lo, const D3DXVECTOR3& hi, uint32_t bone, uint32_t material)
    {
        static const int quads[6][4][3] = {
            {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, // -z
            {{1, 0, 1}, {1, 1, 1}, {0, 1, 1}, {0, 0, 1}}, // +z
            {{0, 0, 1}, {0, 1, 1}, {0, 1, 0}, {0, 0, 0}}, // -x
            {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}}, // +x
            {{0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}}, // +y
            {{0, 0, 1}, {0, 0, 0}, {1, 0, 0}, {1, 0, 1}}, // -y
        };
        static const float normal[6][3] = {{0, 0, -1}, {0, 0, 1}, {-1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
        for (int f = 0; f < 6; ++f) {
            std::vector<uint32_t> corners;
            for (int c = 0; c < 4; ++c) {
                D3DXVECTOR3 p(quads[f][c][0] ? hi.x : lo.x, quads[f][c][1] ? hi.y : lo.y, quads[f][c][2] ? hi.z : lo.z);
                uint32_t v = Vertex(p, D3DXVECTOR3(normal[f][0], normal[f][1], normal[f][2]),
                                    c == 1 || c == 2 ? 1.0f : 0.0f, c >= 2 ? 1.0f : 0.0f);
                Weight(v, bone, 1.0f);
                corners.push_back(v);
            }
            Face(corners, material);
        }
    }

    // The Mesh object with its normals, coordinates, materials and weights.
    Node Build(const std::string& name, std::vector<Node> materials, const std::vector<std::string>& boneNames,
               const std::vector<D3DXMATRIX>& offsets, bool colours) const
    {
        Node mesh = xwrite::Mesh(name, xyz, faces);
        mesh.Add(xwrite::MeshNormals(normals, faces));
        mesh.Add(xwrite::MeshTextureCoords(uv));
        if (colours) {
            mesh.Add(xwrite::MeshVertexColors(rgba));
        }
        mesh.Add(xwrite::MeshMaterialList(faceMaterials, std::move(materials)));
        mesh.Add(xwrite::SkinMeshHeader(2, 8, static_cast<uint32_t>(boneNames.size())));
        for (size_t b = 0; b < boneNames.size(); ++b) {
            mesh.Add(xwrite::SkinWeights(boneNames[b], boneVertices[b], boneWeights[b], &offsets[b].m[0][0]));
        }
        return mesh;
    }
};

D3DXMATRIX Translation(const D3DXVECTOR3& t)
{
    D3DXMATRIX m;
    D3DXMatrixTranslation(&m, t.x, t.y, t.z);
    return m;
}

// The file form of an engine-space frame matrix: the loader multiplies by a
// half turn about y and a z mirror, which together mirror x.
D3DXMATRIX ToFileHandedness(const D3DXMATRIX& m)
{
    D3DXMATRIX mirror;
    D3DXMatrixScaling(&mirror, -1.0f, 1.0f, 1.0f);
    return m * mirror;
}

// A chain of bones along -z: bone 0 at z = front, each next bone one step
// further back, named prefix00, prefix01, ...
struct BoneChain {
    std::vector<std::string> names;
    std::vector<D3DXMATRIX> offsets; // the inverse of each bone's rest placement
    float front, step;

    BoneChain(const char* prefix, int count, float front_, float step_) : front(front_), step(step_)
    {
        for (int b = 0; b < count; ++b) {
            char name[16];
            std::snprintf(name, sizeof name, "%s%02d", prefix, b);
            names.push_back(name);
            offsets.push_back(Translation(D3DXVECTOR3(0, 0, step * b - front)));
        }
    }

    // The frames, each a child of the one before, with the mesh in the first.
    Node Frames(const Node& mesh) const
    {
        Node chain;
        for (int b = static_cast<int>(names.size()) - 1; b >= 0; --b) {
            D3DXMATRIX local = Translation(D3DXVECTOR3(0, 0, b == 0 ? front : -step));
            Node frame = xwrite::Frame(names[b], &local.m[0][0]);
            if (b < static_cast<int>(names.size()) - 1) {
                frame.Add(chain);
            }
            chain = frame;
        }
        chain.Add(mesh);
        return chain;
    }
};

bool WritePacked(DataFolder& folder, const std::string& name, const Bytes& bytes)
{
    return folder.Write(name, LzPack(bytes));
}

// ---- the angler ---------------------------------------------------------------

enum Joint {
    HIPS,
    SPINE,
    CHEST,
    HEAD,
    R_ARM,
    R_FOREARM,
    R_HAND,
    L_ARM,
    L_FOREARM,
    L_HAND,
    R_THIGH,
    R_SHIN,
    L_THIGH,
    L_SHIN,
    JOINT_COUNT
};

struct JointDef {
    const char* name;
    int parent;
    D3DXVECTOR3 offset; // from the parent's joint, at rest
};

// Standing upright, feet at y = 0, arms hanging, facing +z.
const JointDef kJoints[JOINT_COUNT] = {
    {"Hips", -1, {0, 0.95f, 0}},           {"Spine", HIPS, {0, 0.1f, 0}},        {"Chest", SPINE, {0, 0.25f, 0}},
    {"Head", CHEST, {0, 0.2f, 0}},         {"R_Arm", CHEST, {0.23f, 0.15f, 0}},  {"R_Forearm", R_ARM, {0, -0.3f, 0}},
    {"R_Hand", R_FOREARM, {0, -0.27f, 0}}, {"L_Arm", CHEST, {-0.23f, 0.15f, 0}}, {"L_Forearm", L_ARM, {0, -0.3f, 0}},
    {"L_Hand", L_FOREARM, {0, -0.27f, 0}}, {"R_Thigh", HIPS, {0.1f, -0.05f, 0}}, {"R_Shin", R_THIGH, {0, -0.45f, 0}},
    {"L_Thigh", HIPS, {-0.1f, -0.05f, 0}}, {"L_Shin", L_THIGH, {0, -0.45f, 0}},
};

D3DXVECTOR3 JointPosition(int j)
{
    D3DXVECTOR3 p(0, 0, 0);
    for (; j >= 0; j = kJoints[j].parent) {
        p += kJoints[j].offset;
    }
    return p;
}

// Joint angles of one pose: pitch (about x: positive swings a hanging limb
// forward and leans an upright one back), yaw
// (about y) and roll (about z).
struct Pose {
    float pitch[JOINT_COUNT] = {};
    float yaw[JOINT_COUNT] = {};
    float roll[JOINT_COUNT] = {};
};

Pose Mix(const Pose& a, const Pose& b, float f)
{
    Pose p;
    for (int j = 0; j < JOINT_COUNT; ++j) {
        p.pitch[j] = a.pitch[j] + (b.pitch[j] - a.pitch[j]) * f;
        p.yaw[j] = a.yaw[j] + (b.yaw[j] - a.yaw[j]) * f;
        p.roll[j] = a.roll[j] + (b.roll[j] - a.roll[j]) * f;
    }
    return p;
}

// The rod lies in the right hand along the hand's up marker; the hand
// hangs at rest, so the rod's elevation is the arm's and forearm's forward
// pitch together less 46 degrees.
//
// Ready: the rod held out in front at about 37 degrees, the left hand at the
// reel below it.
Pose ReadyPose()
{
    Pose p;
    p.pitch[R_ARM] = 0.55f;
    p.pitch[R_FOREARM] = 0.9f;
    p.roll[R_ARM] = 0.15f;
    p.pitch[L_ARM] = 0.65f;
    p.pitch[L_FOREARM] = 1.0f;
    p.roll[L_ARM] = -0.3f;
    p.pitch[R_THIGH] = 0.05f;
    p.pitch[L_THIGH] = -0.05f;
    return p;
}

// Steering the boat: the rod carried upright in the right hand, the left
// arm down at the side.
Pose CarryPose()
{
    Pose p = ReadyPose();
    p.pitch[R_ARM] = 0.75f;
    p.pitch[R_FOREARM] = 1.35f;
    p.roll[R_ARM] = 0.1f;
    p.pitch[L_ARM] = 0.1f;
    p.pitch[L_FOREARM] = 0.2f;
    p.roll[L_ARM] = 0.05f;
    p.yaw[HEAD] = 0.15f;
    return p;
}

// The rod swung back over the right shoulder, up and behind at about 60
// degrees from the vertical.
Pose BackPose()
{
    Pose p = ReadyPose();
    p.pitch[R_ARM] = 2.2f;
    p.pitch[R_FOREARM] = 0.75f;
    p.roll[R_ARM] = 0.3f;
    p.pitch[L_ARM] = 1.5f;
    p.pitch[L_FOREARM] = 0.9f;
    p.roll[L_ARM] = -0.1f;
    p.yaw[SPINE] = 0.3f;
    p.pitch[SPINE] = 0.12f;
    p.yaw[HEAD] = -0.25f;
    return p;
}

// The forward swing done: the rod pointing out over the water, the body
// leaning into the cast.
Pose ReleasePose()
{
    Pose p = ReadyPose();
    p.pitch[R_ARM] = 0.9f;
    p.pitch[R_FOREARM] = 0.25f;
    p.pitch[L_ARM] = 0.9f;
    p.pitch[L_FOREARM] = 0.55f;
    p.pitch[SPINE] = -0.18f;
    p.yaw[SPINE] = -0.12f;
    p.pitch[R_THIGH] = 0.2f;
    p.pitch[R_SHIN] = -0.2f;
    return p;
}

// The retrieve stance: the rod low toward the water, the left hand on the
// reel's crank.
Pose RestPose()
{
    Pose p = ReadyPose();
    p.pitch[R_ARM] = 0.45f;
    p.pitch[R_FOREARM] = 0.62f;
    p.pitch[L_ARM] = 0.55f;
    p.pitch[L_FOREARM] = 0.85f;
    p.roll[L_ARM] = -0.25f;
    p.pitch[SPINE] = -0.06f;
    return p;
}

// The rod swept out to one side and raised against the fish (-1 left, +1
// right), the body turned and leaning back with it.
Pose SweepPose(float side)
{
    Pose p = RestPose();
    p.pitch[R_ARM] = 0.75f;
    p.pitch[R_FOREARM] = 0.85f;
    p.yaw[SPINE] = 0.55f * side;
    p.roll[SPINE] = -0.1f * side;
    p.pitch[SPINE] = 0.12f;
    p.yaw[HEAD] = 0.25f * side;
    p.roll[R_ARM] = 0.15f - 0.25f * side;
    return p;
}

// Rod pulled up high, leaning back.
Pose PullPose()
{
    Pose p = ReadyPose();
    p.pitch[R_ARM] = 1.2f;
    p.pitch[R_FOREARM] = 0.7f;
    p.pitch[L_ARM] = 1.3f;
    p.pitch[L_FOREARM] = 0.7f;
    p.pitch[SPINE] = 0.22f;
    p.pitch[HEAD] = 0.1f;
    return p;
}

// Crouched at the side of the boat, bent out over it: the right hand lays
// the rod on the gunwale, pointing out and a little down over the water (the
// landing's first event leaves the rod where it lies then), while the left
// reaches down to the fish.
Pose StoopPose()
{
    Pose p;
    p.pitch[SPINE] = -1.1f;
    p.pitch[CHEST] = -0.35f;
    p.pitch[HEAD] = 0.6f;
    p.pitch[R_ARM] = 1.0f;
    p.pitch[L_ARM] = 1.55f;
    p.pitch[R_FOREARM] = 1.0f;
    p.pitch[L_FOREARM] = 0.3f;
    p.roll[R_ARM] = 0.12f;
    p.roll[L_ARM] = -0.12f;
    p.pitch[R_THIGH] = 1.2f;
    p.pitch[L_THIGH] = 1.2f;
    p.pitch[R_SHIN] = -1.9f;
    p.pitch[L_SHIN] = -1.9f;
    return p;
}

// Rising from the crouch with the fish hauled up out of the water, the right
// arm out to the side at the shoulder so that the fish hangs clear of the
// body and of the arm, where the landing's view from behind and above finds
// it; the left hand at the line.
Pose LiftPose()
{
    Pose p;
    p.pitch[SPINE] = -0.3f;
    p.pitch[CHEST] = -0.1f;
    p.pitch[HEAD] = 0.3f;
    p.yaw[HEAD] = 0.35f; // looking at the catch
    p.pitch[R_ARM] = 0.35f;
    p.roll[R_ARM] = 1.35f;
    p.pitch[R_FOREARM] = 0.2f;
    p.pitch[L_ARM] = 1.2f;
    p.pitch[L_FOREARM] = 0.7f;
    p.roll[L_ARM] = 0.2f;
    p.pitch[R_THIGH] = 0.5f;
    p.pitch[L_THIGH] = 0.5f;
    p.pitch[R_SHIN] = -0.8f;
    p.pitch[L_SHIN] = -0.8f;
    return p;
}

// Holding a catch out in front at the chest, a little to the right, to show
// it to the camera in front: the fish hangs against the shirt below the
// face, the left hand open beneath it.
Pose ShowPose()
{
    Pose p;
    p.pitch[R_ARM] = 1.0f;
    p.pitch[R_FOREARM] = 0.35f;
    p.roll[R_ARM] = 0.2f;
    p.pitch[L_ARM] = 0.7f;
    p.pitch[L_FOREARM] = 0.9f;
    p.roll[L_ARM] = 0.1f;
    p.pitch[HEAD] = 0.1f;
    return p;
}

// The motion timeline (start keys and lengths as the angler's motion table
// has them). Single poses read the pose at their start. Where the stage
// hands one motion over to the next the poses meet: ready at the ends of
// the idles, of the cast pose's clock 0 and of the lure's return; the
// retrieve stance at the end of the cast, at the rest pose and at clock 0 of
// the reel leans; the shown catch at the end of the landing.
Pose PoseAt(uint32_t t)
{
    const Pose ready = ReadyPose();
    const Pose rest = RestPose();
    auto in = [t](uint32_t start, uint32_t length, float* f) {
        if (t < start || t > start + length) {
            return false;
        }
        *f = length ? static_cast<float>(t - start) / static_cast<float>(length) : 0.0f;
        return true;
    };
    float f = 0;
    // Casting pose, stepped by the cast steps: ready at 0, carrying the rod
    // while the boat is steered at 1500.
    if (in(3900, 1500, &f)) {
        return Mix(ready, CarryPose(), paint::Smooth(0, 1, f));
    }
    // Reel leans, the clock being the lean: 0 the retrieve stance, 1500 the
    // rod swept hard to the left (motion 10) or the right (motion 12).
    if (in(11100, 1500, &f)) {
        return Mix(rest, SweepPose(-1), f);
    }
    if (in(12900, 1500, &f)) {
        return Mix(rest, SweepPose(1), f);
    }
    // The lure reeled home: from the retrieve stance the rod lifts it out of
    // the water, then comes back to ready (the rod switches hands' frames at
    // 4200, which the poses do not show).
    if (in(14700, 8700, &f)) {
        return f < 0.4f ? Mix(rest, PullPose(), paint::Smooth(0, 1, f / 0.4f))
                        : Mix(PullPose(), ready, paint::Smooth(0, 1, (f - 0.4f) / 0.6f));
    }
    // Idle: breathing, a slow look about; starts and ends at ready.
    if (in(23700, 6900, &f) || in(38100, 6900, &f) || in(45300, 6900, &f)) {
        Pose p = ready;
        float s = std::sin(f * 2 * D3DX_PI);
        p.pitch[SPINE] += 0.03f * s;
        p.yaw[HEAD] += 0.35f * std::sin(f * 4 * D3DX_PI);
        p.pitch[R_FOREARM] += 0.06f * s;
        return p;
    }
    // The cast: wind back, swing forward and release at 2850, follow
    // through and settle into the retrieve stance by the end.
    if (in(30900, 6900, &f)) {
        float c = f * 6900.0f;
        if (c < 1500) {
            return Mix(ready, BackPose(), paint::Smooth(0, 1, c / 1500));
        }
        if (c < 2850) {
            float k = (c - 1500) / 1350;
            return Mix(BackPose(), ReleasePose(), k * k * (2 - k)); // fast through the swing
        }
        if (c < 5600) {
            return Mix(ReleasePose(), rest, paint::Smooth(0, 1, (c - 2850) / 2750));
        }
        return rest;
    }
    // Fighting a fish: pumping the rod up and reeling down.
    if (in(52500, 16800, &f) || in(84300, 14700, &f)) {
        float w = 0.5f - 0.5f * std::cos(f * 6 * D3DX_PI);
        return Mix(rest, PullPose(), w);
    }
    // Landing from the side of the boat: crouch and reach down to the fish
    // by 3750, lift it out of the water by 6750, haul it up beside the chest
    // and hold it there a while, then up to show it by the end.
    if (in(112500, 21000, &f)) {
        float c = f * 21000.0f;
        if (c < 3750) {
            return Mix(rest, StoopPose(), paint::Smooth(0, 1, c / 3750));
        }
        if (c < 6750) {
            return StoopPose();
        }
        if (c < 11000) {
            return Mix(StoopPose(), LiftPose(), paint::Smooth(0, 1, (c - 6750) / 4250));
        }
        if (c < 17000) {
            return LiftPose();
        }
        return Mix(LiftPose(), ShowPose(), paint::Smooth(0, 1, (c - 17000) / 4000));
    }
    // Single poses: the fight stances and the proud stand.
    if (t == 69300 || t == 99000) {
        return PullPose();
    }
    if (t == 141000) {
        return ShowPose();
    }
    return ready;
}

constexpr uint32_t kKeyStep = 150;
constexpr uint32_t kLastKey = 141300;

// The boots' soles, in a shin's own frame: the figure stands on them, a
// little above y = 0 when upright, so that a standing leg swung a little
// never takes a sole's edge below what he stands on.
constexpr float kSoleLift = 0.015f; // the soles' height when upright
constexpr float kSoleY = -0.45f + kSoleLift;
const D3DXVECTOR3 kSoleCorners[4] = {{-0.065f, kSoleY, -0.085f},
                                     {0.065f, kSoleY, -0.085f},
                                     {-0.065f, kSoleY, 0.16f},
                                     {0.065f, kSoleY, 0.16f}};

D3DXMATRIX JointRotation(const Pose& p, int j)
{
    D3DXMATRIX rx, ry, rz;
    // Positive pitch carries a hanging limb forward (+z).
    D3DXMatrixRotationX(&rx, -p.pitch[j]);
    D3DXMatrixRotationY(&ry, p.yaw[j]);
    D3DXMatrixRotationZ(&rz, p.roll[j]);
    return rx * rz * ry;
}

// How far the hips come down in the pose so that the lower sole stays on
// the ground as when upright: a crouch bends the knees and the figure sinks
// with them, never through what it stands on. A standing pose keeps its hips where they are
// (a leg swung a little lowers a sole's edge by a few millimetres at most).
float HipsDrop(const Pose& p)
{
    float lowest = 1e9f;
    for (int thigh : {R_THIGH, L_THIGH}) {
        const D3DXMATRIX leg = JointRotation(p, thigh + 1) * Translation(kJoints[thigh + 1].offset) *
                               JointRotation(p, thigh) * Translation(kJoints[thigh].offset) * JointRotation(p, HIPS) *
                               Translation(kJoints[HIPS].offset);
        for (const D3DXVECTOR3& corner : kSoleCorners) {
            D3DXVECTOR3 at;
            D3DXVec3TransformCoord(&at, &corner, &leg);
            lowest = std::min(lowest, at.y);
        }
    }
    return std::max(lowest - kSoleLift, 0.0f);
}

D3DXMATRIX JointMatrix(const Pose& p, int j)
{
    D3DXVECTOR3 offset = kJoints[j].offset;
    if (j == HIPS) {
        offset.y -= HipsDrop(p);
    }
    return JointRotation(p, j) * Translation(offset);
}

Bytes MotionFile()
{
    Bytes out;
    PutU32(out, JOINT_COUNT);
    for (int j = 0; j < JOINT_COUNT; ++j) {
        std::string name = kJoints[j].name;
        PutU32(out, static_cast<uint32_t>(name.size() + 1));
        PutString(out, name);
        PutU8(out, 0);
        PutU32(out, kLastKey / kKeyStep + 1);
        for (uint32_t t = 0; t <= kLastKey; t += kKeyStep) {
            D3DXMATRIX m = JointMatrix(PoseAt(t), j);
            PutU32(out, t);
            for (int k = 0; k < 16; ++k) {
                PutF32(out, (&m.m[0][0])[k]);
            }
        }
    }
    return out;
}

// A tube round the segment from a to b on one bone: rings at fractions of
// its length with their radii, the cross-section an ellipse stretched by sx
// along x and sz along z, both ends closed. Faces are wound clockwise seen
// from outside, as the boxes.
void Tube(MeshBuilder& m, const D3DXVECTOR3& a, const D3DXVECTOR3& b, const std::vector<std::pair<float, float>>& rings,
          uint32_t bone, uint32_t material, float sx = 1, float sz = 1, int around = 10)
{
    D3DXVECTOR3 axis = b - a;
    D3DXVec3Normalize(&axis, &axis);
    D3DXVECTOR3 helper = std::fabs(axis.y) < 0.9f ? D3DXVECTOR3(0, 1, 0) : D3DXVECTOR3(0, 0, 1);
    D3DXVECTOR3 u = helper - axis * D3DXVec3Dot(&helper, &axis), v;
    D3DXVec3Normalize(&u, &u);
    D3DXVec3Cross(&v, &u, &axis);
    std::vector<std::vector<uint32_t>> ids;
    std::vector<std::vector<D3DXVECTOR3>> points;
    for (size_t r = 0; r < rings.size(); ++r) {
        D3DXVECTOR3 centre = a + (b - a) * rings[r].first;
        ids.emplace_back();
        points.emplace_back();
        for (int k = 0; k < around; ++k) {
            float t = 2 * D3DX_PI * static_cast<float>(k) / static_cast<float>(around);
            D3DXVECTOR3 off = (u * std::cos(t) + v * std::sin(t)) * rings[r].second;
            off.x *= sx;
            off.z *= sz;
            D3DXVECTOR3 n(off.x / (sx * sx), off.y, off.z / (sz * sz));
            D3DXVec3Normalize(&n, &n);
            uint32_t id = m.Vertex(centre + off, n, static_cast<float>(k) / static_cast<float>(around), rings[r].first);
            m.Weight(id, bone, 1.0f);
            ids.back().push_back(id);
            points.back().push_back(centre + off);
        }
    }
    for (size_t r = 0; r + 1 < ids.size(); ++r) {
        for (int k = 0; k < around; ++k) {
            int k1 = (k + 1) % around;
            m.Face({ids[r][k], ids[r + 1][k], ids[r + 1][k1], ids[r][k1]}, material);
        }
    }
    for (int end = 0; end < 2; ++end) {
        const std::vector<D3DXVECTOR3>& ring = end ? points.back() : points.front();
        D3DXVECTOR3 n = end ? axis : -axis;
        std::vector<uint32_t> cap;
        for (int k = 0; k < around; ++k) {
            int at = end ? around - 1 - k : k;
            uint32_t id = m.Vertex(ring[at], n, 0.5f, 0.5f);
            m.Weight(id, bone, 1.0f);
            cap.push_back(id);
        }
        m.Face(cap, material);
    }
}

// The figure: tapered tubes round the bones, an oval head under a cap with
// its peak, hands and boots.
void BuildFigure(MeshBuilder& m)
{
    enum { SKIN, SHIRT, TROUSERS, CAP, BOOTS };
    using Rings = std::vector<std::pair<float, float>>;
    auto at = [](int j) { return JointPosition(j); };
    auto box = [&](int j, D3DXVECTOR3 lo, D3DXVECTOR3 hi, uint32_t material) {
        m.Box(at(j) + lo, at(j) + hi, static_cast<uint32_t>(j), material);
    };
    auto tube = [&](int j, D3DXVECTOR3 a, D3DXVECTOR3 b, const Rings& rings, uint32_t material, float sx = 1,
                    float sz = 1, int around = 10) {
        Tube(m, at(j) + a, at(j) + b, rings, static_cast<uint32_t>(j), material, sx, sz, around);
    };
    tube(HIPS, {0, -0.13f, 0}, {0, 0.1f, 0}, {{0, 0.15f}, {0.5f, 0.165f}, {1, 0.16f}}, TROUSERS, 1, 0.7f);
    tube(SPINE, {0, -0.02f, 0}, {0, 0.27f, 0}, {{0, 0.16f}, {1, 0.175f}}, SHIRT, 1, 0.64f);
    tube(CHEST, {0, -0.02f, 0}, {0, 0.21f, 0}, {{0, 0.178f}, {0.6f, 0.195f}, {1, 0.12f}}, SHIRT, 1, 0.62f);
    tube(HEAD, {0, -0.02f, 0}, {0, 0.08f, 0}, {{0, 0.05f}, {1, 0.045f}}, SKIN, 1, 1, 8); // neck
    tube(HEAD, {0, 0.05f, 0.01f}, {0, 0.29f, 0.01f},
         {{0, 0.05f}, {0.12f, 0.09f}, {0.4f, 0.105f}, {0.75f, 0.1f}, {0.93f, 0.07f}, {1, 0.03f}}, SKIN, 0.95f, 1.05f);
    box(HEAD, {-0.014f, 0.135f, 0.1f}, {0.014f, 0.17f, 0.13f}, SKIN); // nose
    tube(HEAD, {0, 0.225f, 0.01f}, {0, 0.305f, 0.01f}, {{0, 0.113f}, {0.6f, 0.11f}, {1, 0.07f}}, CAP, 0.97f, 1.05f);
    box(HEAD, {-0.09f, 0.228f, 0.1f}, {0.09f, 0.245f, 0.22f}, CAP); // the peak
    for (int side = 0; side < 2; ++side) {
        int arm = side ? L_ARM : R_ARM;
        tube(arm, {0, 0.04f, 0}, {0, -0.31f, 0}, {{0, 0.062f}, {0.3f, 0.058f}, {1, 0.046f}}, SHIRT, 1, 1, 8);
        tube(arm + 1, {0, 0.02f, 0}, {0, -0.17f, 0}, {{0, 0.047f}, {1, 0.04f}}, SHIRT, 1, 1, 8);
        tube(arm + 1, {0, -0.17f, 0}, {0, -0.27f, 0}, {{0, 0.035f}, {1, 0.031f}}, SKIN, 1, 1, 8);
        tube(arm + 2, {0, 0.0f, 0.01f}, {0, -0.1f, 0.01f}, {{0, 0.034f}, {0.55f, 0.04f}, {1, 0.026f}}, SKIN, 1.0f,
             0.75f, 8);
        int thigh = side ? L_THIGH : R_THIGH;
        tube(thigh, {0, 0.04f, 0}, {0, -0.47f, 0}, {{0, 0.085f}, {0.4f, 0.08f}, {1, 0.062f}}, TROUSERS, 1, 1, 8);
        tube(thigh + 1, {0, 0.02f, 0}, {0, -0.43f, 0}, {{0, 0.062f}, {0.35f, 0.058f}, {1, 0.047f}}, TROUSERS, 1, 1, 8);
        box(thigh + 1, {-0.065f, kSoleY, -0.085f}, {0.065f, kSoleY + 0.1f, 0.16f}, BOOTS);
    }
}

std::vector<Node> FigureMaterials(bool capTexture)
{
    std::vector<Node> mats;
    mats.push_back(xwrite::Material(0.92f, 0.72f, 0.58f, 1));                                // skin
    mats.push_back(xwrite::Material(0.18f, 0.42f, 0.75f, 1));                                // shirt
    mats.push_back(xwrite::Material(0.32f, 0.3f, 0.22f, 1));                                 // trousers
    mats.push_back(xwrite::Material(0.85f, 0.12f, 0.1f, 1, capTexture ? "capred.dds" : "")); // cap
    mats.push_back(xwrite::Material(0.2f, 0.15f, 0.1f, 1));                                  // boots
    return mats;
}

// The frames of the skeleton as file objects, with the mesh in a frame of
// its own.
Bytes FigureFile(bool markers)
{
    MeshBuilder m(JOINT_COUNT);
    if (markers) {
        // Six marker vertices first, on the right hand: A0, A2, A1 and B0,
        // B1, B2. Each frame sits at the grip, its up axis (toward A1, B1)
        // along the rod and its forward axis (toward A2, B2) to the reel
        // side below it. The hand hangs at rest, so the rod points forward
        // and 46 degrees down from it; both frames are the same grip, so the
        // rod does not jump when the stage changes from one to the other.
        D3DXVECTOR3 hand = JointPosition(R_HAND) + D3DXVECTOR3(0, -0.05f, 0.01f);
        D3DXVECTOR3 rod(0, -0.72f, 0.69f), reelSide(0, -0.69f, -0.72f);
        const D3DXVECTOR3 points[6] = {hand, hand + reelSide * 0.1f, hand + rod * 0.1f,
                                       hand, hand + rod * 0.1f,      hand + reelSide * 0.1f};
        for (const auto& p : points) {
            uint32_t v = m.Vertex(p, D3DXVECTOR3(0, 1, 0), 0, 0);
            m.Weight(v, R_HAND, 1.0f);
        }
        m.Face({0, 1, 2}, 0);
        m.Face({3, 4, 5}, 0);
    }
    BuildFigure(m);

    std::vector<std::string> names;
    std::vector<D3DXMATRIX> offsets;
    for (int j = 0; j < JOINT_COUNT; ++j) {
        names.push_back(kJoints[j].name);
        D3DXVECTOR3 p = JointPosition(j);
        offsets.push_back(Translation(-p));
    }
    Node mesh = m.Build(markers ? "SkeletonMesh" : "FigureMesh", FigureMaterials(!markers), names, offsets, markers);

    std::vector<Node> frames(JOINT_COUNT);
    for (int j = JOINT_COUNT - 1; j >= 0; --j) {
        D3DXMATRIX file = ToFileHandedness(Translation(kJoints[j].offset));
        frames[j] = xwrite::Frame(kJoints[j].name, &file.m[0][0]);
    }
    // Children join their parents from the last joint up, so that each
    // subtree is complete when it is attached.
    for (int j = JOINT_COUNT - 1; j > 0; --j) {
        frames[kJoints[j].parent].children.insert(frames[kJoints[j].parent].children.begin() + 1, frames[j]);
    }
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    Node figure = xwrite::Frame("Figure", &identity.m[0][0]);
    figure.Add(mesh);
    return xwrite::WriteBinary({xwrite::Object("Header").Int(1).Int(0).Int(1), frames[HIPS], figure});
}

// ---- soft lures ----------------------------------------------------------------

struct SoftLure {
    const char* name;
    int bones;
    float segment; // joint spacing
    float radius;
    float colour[3];
    bool curlyTail;
    float head; // z of the head joint, at the line eye of the attach-point table
};

const SoftLure kSoftLures[] = {
    {"data/lure/lur_10.x", 10, 0.011f, 0.0055f, {0.7f, 0.9f, 0.15f}, true, -0.026466f},     // chartreuse grub
    {"data/lure/lur_24.x", 11, 0.0095f, 0.0045f, {0.35f, 0.12f, 0.45f}, false, -0.034711f}, // purple worm
};

// The body along -z from the nose just ahead of the head joint, which sits
// at the line eye; the matrices are taken as they stand, each bone's
// translation the offset from the joint before.
Bytes SoftLureBody(const SoftLure& l)
{
    MeshBuilder m(static_cast<size_t>(l.bones));
    const int around = 8;
    const int rings = 2 * (l.bones - 1) + 1;
    std::vector<uint32_t> first;
    for (int r = 0; r < rings; ++r) {
        float z = l.head + 0.003f - 0.5f * l.segment * static_cast<float>(r);
        float along = static_cast<float>(r) / static_cast<float>(rings - 1);
        float radius = l.radius * (along < 0.1f                  ? 0.6f + 4.0f * along
                                   : l.curlyTail && along > 0.6f ? 1.0f - 0.9f * (along - 0.6f) / 0.4f
                                                                 : 1.0f - 0.5f * along * along);
        first.push_back(static_cast<uint32_t>(m.xyz.size() / 3));
        for (int a = 0; a < around; ++a) {
            float ang = 2 * D3DX_PI * static_cast<float>(a) / around;
            // The grub's tail flattens into a paddle.
            float sx = l.curlyTail && along > 0.6f ? 2.5f : 1.0f;
            D3DXVECTOR3 n(std::sin(ang), std::cos(ang), 0);
            D3DXVECTOR3 p(sx * radius * n.x, radius * n.y / sx, z);
            m.RingVertex(r, p, n, static_cast<float>(a) / around, along);
        }
    }
    m.RingQuads(first, around, [](int) { return 0u; });
    std::vector<uint32_t> nose, tail;
    for (int a = 0; a < around; ++a) {
        nose.push_back(first[0] + (around - 1 - a));
        tail.push_back(first[rings - 1] + a);
    }
    m.Face(nose, 0);
    m.Face(tail, 0);

    BoneChain bones("Joint", l.bones, l.head, l.segment);
    std::vector<Node> mats;
    mats.push_back(xwrite::Material(l.colour[0], l.colour[1], l.colour[2], 1));
    Node mesh = m.Build("LureBody", std::move(mats), bones.names, bones.offsets, false);
    return xwrite::WriteBinary({bones.Frames(mesh)});
}

bool WriteXModels(DataFolder& folder)
{
    bool ok = WritePacked(folder, "data/human/woman.x", FigureFile(false));
    ok = ok && WritePacked(folder, "data/human/man_h.x", FigureFile(true));
    ok = ok && WritePacked(folder, "data/human/Motion.xak", MotionFile());
    for (const SoftLure& l : kSoftLures) {
        ok = ok && WritePacked(folder, l.name, SoftLureBody(l));
    }
    return ok;
}

} // namespace

SAMPLEDATA_WRITER(xmodels, 40, WriteXModels);
