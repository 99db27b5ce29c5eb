// Sample models of the engine's own formats in "data\Cmn\": a marker buoy of
// triangle strips (.xop kind 5) and a wooden crate drawn by attribute (.xop
// kind 4), both loose and in "sample.mpk", and a spoon lure body (.xbg,
// loose). Their textures lie loose and in "sample.tpk". The packs writer
// writes every pack the writers have filled.
#include <cmath>
#include <cstdio>

#include "DdsWrite.h"
#include "ModelWrite.h"
#include "PackWrite.h"
#include "SampleData.h"

namespace {

constexpr float kPi = 3.14159265f;

// Sets colours and texture only; a mesh that draws by index range fills that in itself. With power
// 0 the specular fields keep SampleMaterial's defaults.
SampleMaterial Material(float r, float g, float b, const char* texture, float power = 0)
{
    SampleMaterial m;
    m.diffuse[0] = r, m.diffuse[1] = g, m.diffuse[2] = b;
    m.ambient[0] = r * 0.6f, m.ambient[1] = g * 0.6f, m.ambient[2] = b * 0.6f;
    if (power > 0) {
        m.specular[0] = m.specular[1] = m.specular[2] = 0.8f;
        m.power = power;
    }
    m.texture = texture;
    return m;
}

// A buoy: a white lower band, a red upper band and a red cone on top, each
// one strip around the axis.
SampleMesh Buoy()
{
    const int n = 16;
    const float radius = 0.35f;
    SampleMesh m;
    // Adds 17 columns of two vertices. The last column lies on the first but has u 1 instead of 0,
    // so the texture does not run backwards over the final slice. Bands share no vertices where
    // they meet, because normals and v differ there. Each material records its own part of the
    // index list: 34 entries, starting at 0, 34 and 68.
    auto band = [&](float y0, float y1, float r0, float r1, const SampleMaterial& mat) {
        uint32_t start = static_cast<uint32_t>(m.indices.size());
        for (int i = 0; i <= n; ++i) {
            float a = 2 * kPi * i / n, c = std::cos(a), s = std::sin(a);
            // The outward normal is (cos, slope, sin) scaled to length 1. An upright band has
            // slope 0 and level normals; the top cone has (0.315 - 0.02) / 0.3 = 0.98, which gives
            // a y part of about 0.70. y0 and y1 must differ.
            float slope = (r0 - r1) / (y1 - y0);
            float len = std::sqrt(1 + slope * slope);
            uint16_t base = static_cast<uint16_t>(m.vertexCount);
            // Bottom then top: the strip's triangles then wind clockwise seen from outside.
            m.AddVertex(r0 * c, y0, r0 * s, c / len, slope / len, s / len, float(i) / n, 1);
            m.AddVertex(r1 * c, y1, r1 * s, c / len, slope / len, s / len, float(i) / n, 0);
            m.indices.push_back(base);
            m.indices.push_back(static_cast<uint16_t>(base + 1));
        }
        SampleMaterial used = mat;
        used.startIndex = start;
        used.indexCount = static_cast<uint32_t>(m.indices.size()) - start;
        m.materials.push_back(used);
    };
    band(-0.3f, 0.2f, radius, radius, Material(0.95f, 0.95f, 0.92f, "buoy.dds"));
    band(0.2f, 0.6f, radius, radius * 0.9f, Material(0.85f, 0.12f, 0.08f, "buoy.dds", 12));
    band(0.6f, 0.9f, radius * 0.9f, 0.02f, Material(0.85f, 0.12f, 0.08f, ""));
    return m;
}

// A crate: four plank sides and a darker lid, one triangle list with an
// attribute per face.
SampleMesh Crate()
{
    SampleMesh m;
    const float h = 0.5f;
    struct Face {
        float n[3], u[3], v[3];
        uint32_t material;
    };
    // In all six rows u cross v is minus n, so one corner order winds every face alike; a changed
    // row must keep that. The underside shares the lid's material.
    const Face faces[] = {
        {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}, 0},  {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}, 0},
        {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}, 0}, {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}, 0},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}, 1},   {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}, 1},
    };
    for (const Face& f : faces) {
        uint16_t base = static_cast<uint16_t>(m.vertexCount);
        const float corners[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
        for (const auto& c : corners) {
            float p[3];
            for (int k = 0; k < 3; ++k) {
                // The first face's corner (-1, -1) lands at (-0.5, -0.5, -0.5) with texture
                // coordinates (0, 1); v is flipped so that the picture's top row meets the upper
                // edge.
                p[k] = h * (f.n[k] + c[0] * f.u[k] + c[1] * f.v[k]);
            }
            m.AddVertex(p[0], p[1], p[2], f.n[0], f.n[1], f.n[2], (c[0] + 1) / 2, (1 - c[1]) / 2);
        }
        const uint16_t quad[6] = {0, 1, 2, 0, 2, 3};
        for (uint16_t q : quad) {
            m.indices.push_back(static_cast<uint16_t>(base + q));
        }
        // Attributes go by triangle, so the two halves of the quad need one each.
        m.attributes.push_back(f.material);
        m.attributes.push_back(f.material);
    }
    m.materials = {Material(0.9f, 0.8f, 0.65f, "crate.dds"), Material(0.6f, 0.5f, 0.4f, "crate.dds")};
    return m;
}

// A spoon: a shallow elliptic dish as a triangle list.
SampleMesh Spoon()
{
    // Vertex 0 is the centre and ring r starts at 1 + (r - 1) * 12. The texture is laid flat over
    // the dish, so rings close by wrapping the index and need no doubled seam column.
    const int rings = 4, segments = 12;
    SampleMesh m;
    m.AddVertex(0, -0.02f, 0, 0, 1, 0, 0.5f, 0.5f);
    for (int r = 1; r <= rings; ++r) {
        float t = float(r) / rings;
        for (int s = 0; s < segments; ++s) {
            float a = 2 * kPi * s / segments;
            // The height is -0.02 + 0.12 * t * t, where t * t = x * x / 0.25 + z * z / 1.44. Its
            // slopes are therefore 0.96 * x and 0.1667 * z, and the normal below is their
            // negatives with 1 for y. Changing 0.5, 1.2 or 0.12 means working those factors out
            // again.
            float x = 0.5f * t * std::cos(a), z = 1.2f * t * std::sin(a), y = -0.02f + 0.12f * t * t;
            // The inside of the dish faces up.
            float nx = -0.96f * x, nz = -0.1667f * z, len = std::sqrt(nx * nx + 1 + nz * nz);
            m.AddVertex(x, y, z, nx / len, 1 / len, nz / len, 0.5f + 0.5f * t * std::cos(a),
                        0.5f + 0.5f * t * std::sin(a));
        }
    }
    // The fan around the centre; the last triangle is 0, 1, 12. The later rim vertex comes first
    // so that the fan winds like the rings outside it.
    for (int s = 0; s < segments; ++s) {
        m.indices.push_back(0);
        m.indices.push_back(static_cast<uint16_t>(1 + (s + 1) % segments));
        m.indices.push_back(static_cast<uint16_t>(1 + s));
    }
    for (int r = 1; r < rings; ++r) {
        uint16_t inner = static_cast<uint16_t>(1 + (r - 1) * segments), outer = static_cast<uint16_t>(inner + segments);
        for (int s = 0; s < segments; ++s) {
            uint16_t s1 = static_cast<uint16_t>((s + 1) % segments);
            const uint16_t tri[6] = {static_cast<uint16_t>(inner + s),  static_cast<uint16_t>(inner + s1),
                                     static_cast<uint16_t>(outer + s),  static_cast<uint16_t>(inner + s1),
                                     static_cast<uint16_t>(outer + s1), static_cast<uint16_t>(outer + s)};
            m.indices.insert(m.indices.end(), tri, tri + 6);
        }
    }
    SampleMaterial mat = Material(0.9f, 0.85f, 0.6f, "spoon.dds", 40);
    // Taken once the list is complete: 12 fan triangles and 3 * 24 between the rings make 252
    // indices.
    mat.indexCount = static_cast<uint32_t>(m.indices.size());
    m.materials = {mat};
    return m;
}

SampleImage BuoyTexture()
{
    SampleImage img(64, 64);
    for (uint32_t y = 0; y < 64; ++y) {
        for (uint32_t x = 0; x < 64; ++x) {
            // A grey from 200 to 246 without any hue, so one picture serves both the white and the
            // red band.
            uint32_t v = 200 + ((x * 7 + y * 3) % 17) + (y % 16 == 0 ? 30 : 0);
            v = v > 255 ? 255 : v;
            img.At(x, y) = 0xFF000000u | (v << 16) | (v << 8) | v;
        }
    }
    return img;
}

SampleImage CrateTexture()
{
    SampleImage img(64, 64);
    for (uint32_t y = 0; y < 64; ++y) {
        for (uint32_t x = 0; x < 64; ++x) {
            bool seam = y % 16 == 0 || x == 0 || x == 63;
            // The plank number shifts the grain, so the four planks differ. It stays at 22 or
            // less, which keeps each channel within its 8 bits.
            uint32_t grain = (x * 13 + (y / 16) * 29 + (x * x / 7)) % 23;
            uint32_t r = seam ? 70 : 150 + grain, g = seam ? 50 : 110 + grain, b = seam ? 30 : 70 + grain / 2;
            img.At(x, y) = 0xFF000000u | (r << 16) | (g << 8) | b;
        }
    }
    return img;
}

SampleImage SpoonTexture()
{
    SampleImage img(32, 32);
    for (uint32_t y = 0; y < 32; ++y) {
        for (uint32_t x = 0; x < 32; ++x) {
            // Runs from 150 to 249 and then drops back along a slant; blue at three quarters gives
            // the metal its yellow cast.
            uint32_t v = 150 + (x * 3 + y * 2) % 100;
            img.At(x, y) = 0xFF000000u | (v << 16) | (v << 8) | (v * 3 / 4);
        }
    }
    return img;
}

bool WriteSampleModels(DataFolder& folder)
{
    const struct {
        const char* name;
        Bytes bytes;
    } textures[] = {
        {"buoy.dds", EncodeDds(BuoyTexture(), D3DFMT_R5G6B5, 0)},
        {"crate.dds", EncodeDds(CrateTexture(), D3DFMT_DXT1, 0)},
        {"spoon.dds", EncodeDds(SpoonTexture(), D3DFMT_A8R8G8B8, 1)},
    };
    // The same encoded bytes go out loose and into the pack, so the two copies cannot differ.
    // AddToPack only collects members; WritePacks puts the pack on disk later.
    for (const auto& t : textures) {
        if (!folder.Write(std::string("data/Cmn/") + t.name, t.bytes)) {
            return false;
        }
        AddToPack("data/Cmn/sample.tpk", t.name, t.bytes);
    }
    // The kind has to suit how the mesh was filled: Buoy sets index ranges, Crate sets attributes.
    Bytes buoy = EncodeXop(Buoy(), 5);
    Bytes crate = EncodeXop(Crate(), 4);
    AddToPack("data/Cmn/sample.mpk", "buoy.xop", buoy);
    AddToPack("data/Cmn/sample.mpk", "crate.xop", crate);
    return folder.Write("data/Cmn/buoy.xop", buoy) && folder.Write("data/Cmn/crate.xop", crate) &&
           folder.Write("data/Cmn/spoon.xbg", EncodeXbg(Spoon(), true));
}

bool WritePacks(DataFolder& folder)
{
    for (const auto& [path, members] : SamplePacks()) {
        Bytes file;
        if (!BuildPackFile(members, file)) {
            std::fprintf(stderr, "sampledata: pack %s has a bad member name or too many members\n", path.c_str());
            return false;
        }
        if (!folder.Write(path, file)) {
            return false;
        }
    }
    return true;
}

} // namespace

SAMPLEDATA_WRITER(sample_models, 50, WriteSampleModels);
// The high rank puts this after the writers that fill packs; a member added after it has run would
// reach no file.
SAMPLEDATA_WRITER(packs, 900, WritePacks);
