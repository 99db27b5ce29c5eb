// Writers of the engine's own model files for the generator and the tests:
// .xop (magic "XOP", version 1; kind 4 a mesh drawn by attribute, kind 5 one
// indexed triangle strip per material) and .xbg (magic "XBG", version 2; one
// part record of 192 bytes, its indices and 152-byte materials in block A,
// the vertices in block B).
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "ByteWrite.h"

constexpr uint32_t SAMPLE_FVF_XYZ = 0x002;
constexpr uint32_t SAMPLE_FVF_NORMAL = 0x010;
constexpr uint32_t SAMPLE_FVF_DIFFUSE = 0x040;
constexpr uint32_t SAMPLE_FVF_TEX1 = 0x100;
// Position, normal and one texture coordinate pair: 32 bytes.
constexpr uint32_t SAMPLE_FVF_MODEL = SAMPLE_FVF_XYZ | SAMPLE_FVF_NORMAL | SAMPLE_FVF_TEX1;

struct SampleMaterial {
    float diffuse[4] = {1, 1, 1, 1};
    float ambient[4] = {1, 1, 1, 1};
    float specular[4] = {0, 0, 0, 0};
    float emissive[4] = {0, 0, 0, 0};
    float power = 0;
    std::string texture;     // at most 63 characters; empty for none
    uint32_t startIndex = 0; // kind 5 and .xbg
    uint32_t indexCount = 0;
};

struct SampleMesh {
    uint32_t fvf = SAMPLE_FVF_MODEL;
    uint32_t stride = 32;
    uint32_t vertexCount = 0;
    Bytes vertices; // vertexCount * stride bytes
    std::vector<uint16_t> indices;
    std::vector<uint32_t> attributes; // kind 4: the material of each triangle
    std::vector<SampleMaterial> materials;

    // Appends a vertex of the model format (position, normal, u, v).
    void AddVertex(float x, float y, float z, float nx, float ny, float nz, float u, float v)
    {
        const float f[8] = {x, y, z, nx, ny, nz, u, v};
        size_t at = vertices.size();
        vertices.resize(at + sizeof f);
        std::memcpy(vertices.data() + at, f, sizeof f);
        ++vertexCount;
    }
};

namespace modelwrite {

inline void Material8(Bytes& b, const SampleMaterial& m)
{
    for (float f : m.diffuse)
        PutF32(b, f);
    for (float f : m.ambient)
        PutF32(b, f);
    for (float f : m.specular)
        PutF32(b, f);
    for (float f : m.emissive)
        PutF32(b, f);
    PutF32(b, m.power);
}

inline void Name64(Bytes& b, const std::string& name)
{
    char buf[64] = {};
    name.copy(buf, 63);
    b.insert(b.end(), buf, buf + 64);
}

inline void Indices(Bytes& b, const std::vector<uint16_t>& indices)
{
    for (uint16_t i : indices) {
        PutU16(b, i);
    }
}

} // namespace modelwrite

// An .xop file of kind 4, 5 or any other kind (which holds no tail).
inline Bytes EncodeXop(const SampleMesh& mesh, uint32_t kind)
{
    using namespace modelwrite;
    Bytes b;
    PutU32(b, 0x01504F58);
    PutU32(b, kind);
    PutU32(b, mesh.fvf);
    PutU32(b, mesh.stride);
    PutU32(b, mesh.vertexCount);
    b.insert(b.end(), mesh.vertices.begin(), mesh.vertices.end());
    PutU32(b, static_cast<uint32_t>(mesh.indices.size()));
    Indices(b, mesh.indices);
    if (kind == 4) {
        PutU32(b, static_cast<uint32_t>(mesh.attributes.size()));
        for (uint32_t a : mesh.attributes) {
            PutU32(b, a);
        }
        PutU32(b, static_cast<uint32_t>(mesh.materials.size()));
        for (const SampleMaterial& m : mesh.materials) {
            Material8(b, m);
            Name64(b, m.texture);
        }
    } else if (kind == 5) {
        PutU32(b, static_cast<uint32_t>(mesh.materials.size()));
        for (const SampleMaterial& m : mesh.materials) {
            Material8(b, m);
            Name64(b, m.texture);
            PutU32(b, m.startIndex);
            PutU32(b, m.indexCount);
        }
    }
    return b;
}

// An .xbg file with one part. triangleList writes primitive code 5 (an
// indexed triangle list); otherwise code 4 (an indexed triangle strip).
inline Bytes EncodeXbg(const SampleMesh& mesh, bool triangleList)
{
    using namespace modelwrite;
    constexpr uint32_t kRecordBytes = 192;
    constexpr uint32_t kBlockAFileOffset = 16;
    const uint32_t indexOffset = kBlockAFileOffset + kRecordBytes;
    const uint32_t materialOffset = indexOffset + static_cast<uint32_t>(mesh.indices.size() * 2);

    Bytes a(kRecordBytes, 0);
    auto put = [&a](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            a[at + i] = static_cast<uint8_t>(v >> (8 * i));
        }
    };
    put(76, mesh.vertexCount);
    put(84, mesh.indices.empty() ? 0 : indexOffset);
    put(92, static_cast<uint32_t>(mesh.indices.size()));
    put(96, mesh.fvf);
    put(100, mesh.stride);
    put(104, triangleList ? 5 : 4);
    put(108, static_cast<uint32_t>(mesh.materials.size()));
    put(112, mesh.materials.empty() ? 0 : materialOffset);
    Indices(a, mesh.indices);
    for (const SampleMaterial& m : mesh.materials) {
        Material8(a, m);
        PutU32(a, 0); // texture slot
        Name64(a, m.texture);
        PutU32(a, 0);
        PutU32(a, 0);
        PutU32(a, m.startIndex);
        PutU32(a, m.indexCount);
    }

    Bytes b;
    PutU32(b, 0x02474258);
    PutU32(b, 1);
    PutU32(b, static_cast<uint32_t>(a.size()));
    PutU32(b, static_cast<uint32_t>(mesh.vertices.size()));
    b.insert(b.end(), a.begin(), a.end());
    b.insert(b.end(), mesh.vertices.begin(), mesh.vertices.end());
    return b;
}
