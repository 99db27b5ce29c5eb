// The two vertex shaders of the data folder, assembled from their source.
#include <cstdio>

#include "SampleData.h"
#include "host/gfx/VertexShaderAssembler.h"

// The sky's cross-fade: position through c4..c7, colour c2 (alpha the fade),
// texture coordinates passed through.
static const char* kSkyBlend = R"(vs.1.1
m4x4 oPos, v0, c4
mov oD0, c2
mov oT0.xy, v2
)";

// Key mesh (v0, v2, v4) against its target (v1, v3, v5) by c2.x and c2.y;
// light 0 from c20..c22; squared exponential fog from the eye depth (c10)
// and the density c23.
static const char* kMorph = R"(vs.1.1
mul r0, v0, c2.x
mad r0, v1, c2.y, r0
mul r1, v2, c2.x
mad r1, v3, c2.y, r1
mul r2, v4, c2.x
mad oT0.xy, v5, c2.y, r2
m4x4 oPos, r0, c4
dp3 r3.x, r1, r1
rsq r3.x, r3.x
mul r1, r1, r3.x
dp3 r3.x, r1, -c20
max r3.x, r3.x, c2.z
mad oD0.xyz, c21, r3.x, c22
mov oD0.w, c21.w
dp4 r4.x, r0, c10
mul r4.x, r4.x, c23.x
mul r4.x, r4.x, -r4.x
exp oFog.x, r4.x
)";

static bool WriteShader(DataFolder& folder, const char* name, const char* source)
{
    std::vector<uint32_t> tokens;
    std::string error;
    if (!VertexShaderAssemble(source, &tokens, &error)) {
        std::fprintf(stderr, "sampledata: %s: %s\n", name, error.c_str());
        return false;
    }
    Bytes bytes;
    for (uint32_t t : tokens)
        PutU32(bytes, t);
    return folder.Write(name, bytes);
}

static bool WriteShaders(DataFolder& folder)
{
    return WriteShader(folder, "data/shader/SkyBlend.xvu", kSkyBlend) &&
           WriteShader(folder, "data/shader/morph.xvu", kMorph);
}
SAMPLEDATA_WRITER(shaders, 10, WriteShaders);
