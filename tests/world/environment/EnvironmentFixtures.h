// Hand-made data for the environment tests: a tiny sky dome, sky and flare
// texture packs and the sky shader, written into a test's working folder.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "host/gfx/D3D8.h"
#include "host/gfx/VertexShaderAssembler.h"
#include "host/gfx/null/NullDevice.h"
#include "host/gfx/null/NullGfxConfig.h"
#include "sampledata/DdsWrite.h"
#include "sampledata/ModelWrite.h"
#include "sampledata/PackWrite.h"
#include "support/ScopedWorkDir.h"
#include "support/TestPresentParams.h"

namespace envfixture {

// A 64 by 64 null device of an adapter set up by the test and created with
// the behaviour flags, for the paths the default device never takes. Made
// inside a NullDeviceScope's life (which selects the null backend and
// resets the config afterwards).
class CustomNullDevice {
public:
    CustomNullDevice(const NullGfxConfig& config, uint32_t behavior)
    {
        NullGfxSetConfig(config);
        m_D3D = Direct3DCreate8(D3D_SDK_VERSION);
        D3DPRESENT_PARAMETERS params = TestPresentParams(64, 64);
        if (m_D3D) m_D3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, behavior, &params, &m_Device);
        if (m_Device) m_Device->BeginScene();
    }
    ~CustomNullDevice()
    {
        if (m_Device) m_Device->EndScene();
        SafeRelease(m_Device);
        SafeRelease(m_D3D);
    }
    CustomNullDevice(const CustomNullDevice&) = delete;
    CustomNullDevice& operator=(const CustomNullDevice&) = delete;

    IDirect3DDevice8* Device() const { return m_Device; }
    NullDevice* Null() const { return dynamic_cast<NullDevice*>(m_Device); }

private:
    IDirect3D8* m_D3D = nullptr;
    IDirect3DDevice8* m_Device = nullptr;
};

// A 4 by 4 texture of one colour.
inline Bytes SolidDds(uint32_t argb) { return EncodeDds(SampleImage(4, 4, argb), D3DFMT_A8R8G8B8, 1); }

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

// A small fish- or bird-sized mesh drawn by attribute (.xop kind 4): two
// triangles of one textured material.
inline SampleMesh SmallMesh(const char* texture, float size = 0.1f)
{
    SampleMesh m;
    m.AddVertex(0, 0, size, 0, 1, 0, 0.5f, 0);
    m.AddVertex(size / 2, 0, -size, 0, 1, 0, 1, 1);
    m.AddVertex(-size / 2, 0, -size, 0, 1, 0, 0, 1);
    m.AddVertex(0, size / 2, 0, 0, 1, 0, 0.5f, 0.5f);
    m.indices = {0, 1, 2, 0, 3, 1};
    m.attributes = {0, 0};
    SampleMaterial material;
    material.texture = texture;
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
        if (i != skip) members.push_back({kSkyNames[i], SolidDds(kSkyColours[i])});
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
    for (uint32_t t : tokens)
        PutU32(bytes, t);
    return ScopedWorkDir::Write(path, bytes);
}

// Everything CSky::Load reads: "data/Cmn/sky.xop" loose, "sky.tpk", the shader.
inline bool WriteSkyData(const SampleMesh& dome = QuadStrip())
{
    return ScopedWorkDir::Write("data/Cmn/sky.xop", EncodeXop(dome, 5)) && WriteSkyPack("data/Cmn/sky.tpk") &&
           WriteSkyShader();
}

// "lnz.tpk": the glow and the three ghost textures, each one colour; skip
// leaves one out.
inline bool WriteFlarePack(const std::string& path = "data/Cmn/lnz.tpk", int skip = -1)
{
    std::vector<PackMember> members;
    const uint32_t colours[4] = {0xFFFFFF80, 0xFF4080FF, 0xFF80FF40, 0xFFFF4080};
    for (int i = 0; i < 4; ++i) {
        if (i == skip) continue;
        char name[16];
        std::snprintf(name, sizeof name, "lnz_%02d.dds", i);
        members.push_back({name, SolidDds(colours[i])});
    }
    Bytes file;
    return BuildPackFile(members, file) && ScopedWorkDir::Write(path, file);
}

} // namespace envfixture
