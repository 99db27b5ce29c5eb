// Hand-made data for the environment tests: a tiny sky dome, sky and flare
// texture packs and the sky shader, written into a test's working folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/gfx/VertexShaderAssembler.h"
#include "sampledata/DdsWrite.h"
#include "sampledata/ModelWrite.h"
#include "sampledata/PackWrite.h"
#include "support/ScopedWorkDir.h"

namespace envfixture {

// A 4 by 4 texture of one colour.
inline Bytes SolidDds(uint32_t argb)
{
    return EncodeDds(SampleImage(4, 4, argb), D3DFMT_A8R8G8B8, 1);
}

// A dome stand-in: one quad as a four-index strip (two triangles), in the
// sky's vertex format.
inline SampleMesh QuadStrip(float half = 1.0f, float y = 0.0f)
{
    SampleMesh m;
    m.AddVertex(-half, y, half, 0, 1, 0, 0, 0);
    m.AddVertex(half, y, half, 0, 1, 0, 1, 0);
    m.AddVertex(-half, y, -half, 0, 1, 0, 0, 1);
    m.AddVertex(half, y, -half, 0, 1, 0, 1, 1);
    m.indices = {0, 1, 2, 3};
    SampleMaterial material;
    material.indexCount = 4;
    m.materials = {material};
    return m;
}

// The five sky textures, each one colour: sunrise red, fine green, sunset
// blue, cloud grey, night black.
constexpr uint32_t kSkyColours[5] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF808080, 0xFF000000};
inline const char* const kSkyNames[5] = {"sky_sunrise.dds", "sky_fine.dds", "sky_sunset.dds", "sky_cloud.dds",
                                         "sky_night.dds"};

inline bool WriteSkyPack(const std::string& path, int skip = -1)
{
    std::vector<PackMember> members;
    for (int i = 0; i < 5; ++i) {
        if (i != skip)
            members.push_back({kSkyNames[i], SolidDds(kSkyColours[i])});
    }
    Bytes file;
    return BuildPackFile(members, file) && ScopedWorkDir::Write(path, file);
}

inline bool WriteSkyShader(const std::string& path = "data/shader/SkyBlend.xvu")
{
    std::vector<uint32_t> tokens;
    std::string error;
    if (!VertexShaderAssemble("vs.1.1\nm4x4 oPos, v0, c4\nmov oD0, c2\nmov oT0.xy, v2\n", &tokens, &error))
        return false;
    Bytes bytes;
    for (uint32_t t : tokens) PutU32(bytes, t);
    return ScopedWorkDir::Write(path, bytes);
}

// Everything CSky::Load reads: "data/Cmn/sky.xop" loose, "sky.tpk", the shader.
inline bool WriteSkyData(const SampleMesh& dome = QuadStrip())
{
    return ScopedWorkDir::Write("data/Cmn/sky.xop", EncodeXop(dome, 5)) && WriteSkyPack("data/Cmn/sky.tpk") &&
           WriteSkyShader();
}

} // namespace envfixture
