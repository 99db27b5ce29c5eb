// Hand-made model files for the lake world's tests: a box of triangles
// facing out, flat quads at chosen heights, and packs of them, written
// into the test's working folder.
#pragma once

#include <string>
#include <vector>

#include "sampledata/DdsWrite.h"
#include "sampledata/MeshBuild.h"
#include "sampledata/ModelWrite.h"
#include "sampledata/PackWrite.h"
#include "support/ScopedWorkDir.h"
#include "world/environment/StructurePosFile.h"

namespace lakefixtures {

// A box of half size h about (0, cy, 0), faces out, one material.
inline MeshBuilder Box(float h, float cy = 0)
{
    MeshBuilder m;
    const float c[8][3] = {{-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h},
                           {-h, h, -h},  {h, h, -h},  {h, h, h},  {-h, h, h}};
    uint16_t v[8];
    for (int i = 0; i < 8; ++i) {
        v[i] = m.Add(c[i][0], c[i][1] + cy, c[i][2], 0, 1, 0, 0, 0);
    }
    const int faces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    for (const auto& f : faces) {
        m.Quad(v[f[0]], v[f[1]], v[f[2]], v[f[3]]);
    }
    m.FaceAwayFrom(0, cy, 0);
    return m;
}

// One material of the given texture name.
inline std::vector<SampleMaterial> Materials(const std::vector<std::string>& textures)
{
    std::vector<SampleMaterial> out;
    for (const std::string& t : textures) {
        SampleMaterial m;
        m.texture = t;
        out.push_back(m);
    }
    return out;
}

// A kind-4 .xop of the mesh as it stands, or with mirrored as a world-space
// mesh for the z mirror; 32-byte vertices unless coloured.
inline Bytes Xop(const MeshBuilder& mesh, const std::vector<std::string>& textures = {""}, bool coloured = false,
                 bool mirrored = false)
{
    return EncodeXop(mirrored ? meshbuild::WorldMesh(mesh, coloured, Materials(textures))
                              : mesh.ToMesh(coloured, Materials(textures)),
                     4);
}

// Vertices at the given heights, as a ribbon of triangles.
inline MeshBuilder Heights(const std::vector<float>& heights)
{
    MeshBuilder m;
    for (size_t i = 0; i < heights.size(); ++i) {
        m.Add(static_cast<float>(i), heights[i], static_cast<float>(i % 2), 0, 1, 0, 0, 0);
    }
    for (uint16_t i = 0; size_t(i) + 2 < heights.size(); ++i) {
        m.Triangle(i, static_cast<uint16_t>(i + 1), static_cast<uint16_t>(i + 2));
    }
    return m;
}

inline bool WritePack(const std::string& path, const std::vector<PackMember>& members)
{
    Bytes file;
    return BuildPackFile(members, file) && ScopedWorkDir::Write(path, file);
}

// A pack of frames named by format, each a tiny grey picture.
inline bool WriteFramePack(const std::string& path, const char* format, int count)
{
    std::vector<PackMember> members;
    for (int i = 0; i < count; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, format, i);
        members.push_back(
            {name, EncodeDds(SampleImage(4, 4, 0xFF808080u + static_cast<uint32_t>(i)), D3DFMT_A8R8G8B8)});
    }
    return WritePack(path, members);
}

// "st_pos.dat" in the form with the "STRC" magic: each (kind, record),
// written kind by kind.
inline Bytes MagicStructureFile(const std::vector<std::pair<int, StructureRecord>>& records)
{
    Bytes b;
    for (char c : {'S', 'T', 'R', 'C'}) {
        PutU8(b, static_cast<uint8_t>(c));
    }
    PutU8(b, 0x5A);
    uint16_t counts[STRUCTURE_KIND_COUNT] = {};
    for (const auto& r : records) {
        ++counts[r.first];
    }
    for (uint16_t c : counts) {
        PutU16(b, c);
    }
    for (int kind = 0; kind < STRUCTURE_KIND_COUNT; ++kind) {
        for (const auto& [k, r] : records) {
            if (k == kind) {
                for (float f : {r.x, r.y, r.z, r.scale, r.qx, r.qy, r.qz, r.qw}) {
                    PutF32(b, f);
                }
            }
        }
    }
    return b;
}

} // namespace lakefixtures
