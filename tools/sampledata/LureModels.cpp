// The lures of the lure set in "data\Lure\" (loose and in "lure.mpk", their
// textures loose and in "lure.tpk"): a cupped popper, a floating minnow, a
// shallow minnow, two deep-diving crankbaits with long lips, a lipless
// vibration bait, a spinnerbait with its arm and willow blade, a skirted jig,
// the treble hook every hard bait hangs, and "ref.dds", the shine added to
// them. Bodies lie along -z behind the nose, in the places the attach-point
// table gives their line eyes and hooks; the soft baits are .x files
// written with the other .x models.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "DdsWrite.h"
#include "LoftMesh.h"
#include "ModelWrite.h"
#include "PackWrite.h"
#include "SampleData.h"

namespace {

using V = D3DXVECTOR3;

struct Paint {
    uint32_t back, belly, accent; // ARGB
    int pattern;                  // 0 plain, 1 stripes, 2 scales, 3 spots
};

SampleMaterial LureMaterial(const char* texture, float shine = 30.0f)
{
    SampleMaterial m;
    for (int i = 0; i < 3; ++i) {
        m.diffuse[i] = 1.0f;
        m.ambient[i] = 0.7f;
        m.specular[i] = 0.6f;
    }
    // A touch of their own light keeps the paint bright in the dim green
    // light under water.
    for (int i = 0; i < 3; ++i) {
        m.emissive[i] = 0.3f;
    }
    m.power = shine;
    m.texture = texture;
    return m;
}

SampleMaterial PlainMaterial(float r, float g, float b, float a = 1.0f)
{
    SampleMaterial m;
    m.diffuse[0] = r, m.diffuse[1] = g, m.diffuse[2] = b, m.diffuse[3] = a;
    m.ambient[0] = r * 0.7f, m.ambient[1] = g * 0.7f, m.ambient[2] = b * 0.7f, m.ambient[3] = a;
    m.specular[0] = m.specular[1] = m.specular[2] = 0.5f;
    m.power = 20.0f;
    return m;
}

uint32_t Mix(uint32_t a, uint32_t b, float t)
{
    auto ch = [&](int s) {
        float x = static_cast<float>((a >> s) & 255) * (1 - t) + static_cast<float>((b >> s) & 255) * t;
        return static_cast<uint32_t>(x + 0.5f) << s;
    };
    return 0xFF000000u | ch(16) | ch(8) | ch(0);
}

// u around the body from the top (0) over the side (0.25) to the belly (0.5);
// v from the nose (0) to the tail (1).
SampleImage BodyTexture(const Paint& p)
{
    const uint32_t size = 64;
    SampleImage img(size, size);
    for (uint32_t y = 0; y < size; ++y) {
        for (uint32_t x = 0; x < size; ++x) {
            float u = (static_cast<float>(x) + 0.5f) / size, v = (static_cast<float>(y) + 0.5f) / size;
            float up = std::fabs(std::cos(u * 6.2831853f)); // 1 at top and belly
            bool top = u < 0.25f || u > 0.75f;
            float t = top ? 0.5f - 0.5f * up : 0.5f + 0.5f * up; // 0 back, 1 belly
            uint32_t c = Mix(p.back, p.belly, t * t * (3 - 2 * t));
            if (p.pattern == 1 && top && std::fmod(v * 7.0f, 1.0f) < 0.35f && t < 0.45f) {
                c = Mix(c, p.accent, 0.85f);
            } else if (p.pattern == 2 && t > 0.2f && t < 0.8f) {
                float s = std::fmod(u * 40.0f + (static_cast<int>(v * 24.0f) % 2) * 0.5f, 1.0f);
                c = Mix(c, p.accent, s < 0.2f ? 0.35f : 0.0f);
            } else if (p.pattern == 3 && top) {
                float a = std::fmod(v * 9.0f, 1.0f) - 0.5f, b = std::fmod(u * 18.0f, 1.0f) - 0.5f;
                if (a * a + b * b < 0.08f) {
                    c = Mix(c, p.accent, 0.9f);
                }
            }
            // An eye on each side near the nose.
            for (float eu : {0.25f, 0.75f}) {
                float du = (u - eu) * 3.0f, dv = v - 0.12f;
                float d = std::sqrt(du * du + dv * dv);
                if (d < 0.05f) {
                    c = d < 0.025f ? 0xFF101010u : 0xFFE8D040u;
                }
            }
            img.At(x, y) = c;
        }
    }
    return img;
}

// An environment picture for the camera-space reflection: bright sky above,
// a sun highlight, the dark water below. Added to the lit colour.
SampleImage ReflectionTexture()
{
    const uint32_t size = 64;
    SampleImage img(size, size);
    for (uint32_t y = 0; y < size; ++y) {
        for (uint32_t x = 0; x < size; ++x) {
            float u = (static_cast<float>(x) + 0.5f) / size * 2 - 1, v = (static_cast<float>(y) + 0.5f) / size * 2 - 1;
            float r = std::sqrt(u * u + v * v);
            float sky = v < 0 ? 0.35f * (-v) : 0.0f;
            float hx = u + 0.35f, hy = v + 0.45f;
            float sun = std::exp(-(hx * hx + hy * hy) * 30.0f) * 0.9f;
            float k = std::fmin(sky + sun, 1.0f) * (r < 1.0f ? 1.0f : 0.3f);
            uint32_t c = static_cast<uint32_t>(k * 255.0f);
            uint32_t b = static_cast<uint32_t>(std::fmin(k * 1.1f, 1.0f) * 255.0f);
            img.At(x, y) = 0xFF000000u | (c << 16) | (c << 8) | b;
        }
    }
    return img;
}

// A streamlined body from the nose at zf to the tail at zb.
std::vector<LoftRing> Body(float zf, float zb, float rx, float ry, float yc, float noseShare = 0.25f,
                           float tail = 0.25f)
{
    std::vector<LoftRing> rings;
    const int n = 12;
    for (int i = 0; i <= n; ++i) {
        float t = static_cast<float>(i) / n;
        float k;
        if (t < noseShare) {
            float a = t / noseShare;
            k = 0.35f + 0.65f * std::sqrt(a * (2 - a));
        } else {
            float a = (t - noseShare) / (1 - noseShare);
            k = 1.0f - (1.0f - tail) * a * a;
        }
        rings.push_back({zf + (zb - zf) * t, rx * k, ry * k, yc});
    }
    return rings;
}

// A diving lip below the nose, reaching forward and down.
void Lip(CLoftMesh& m, float z, float y, float length, float halfWidth, float downDegrees, uint32_t material)
{
    float a = downDegrees * 0.017453292f;
    V dir(0, -std::sin(a), std::cos(a));
    V root(0, y, z), tip = root + dir * length;
    float w0 = halfWidth * 0.7f, w1 = halfWidth;
    const V c[4] = {root + V(-w0, 0, 0), root + V(w0, 0, 0), tip + V(w1, 0, 0), tip + V(-w1, 0, 0)};
    m.Plate(c, material);
}

struct HardBait {
    int model;
    const char* texture;
    Paint paint;
    float zf, zb, rx, ry, yc;
    float lipLength, lipWidth, lipDown; // no lip when the length is 0
    float noseShare = 0.25f;
    float tail = 0.25f;
};

const HardBait kHardBaits[] = {
    // The popper: a fat frog-green body with a cupped face.
    {12,
     "lur12.dds",
     {0xFF3C7A28, 0xFFF0E070, 0xFF1A3A10, 3},
     -0.012f,
     -0.058f,
     0.0085f,
     0.0085f,
     -0.002f,
     0,
     0,
     0,
     0.08f,
     0.45f},
    // The floating minnow: slim, blue back over silver, a small lip.
    {1,
     "lur01.dds",
     {0xFF1F4FA0, 0xFFE8ECF0, 0xFF9AB0C8, 2},
     -0.040f,
     -0.108f,
     0.0055f,
     0.0085f,
     -0.002f,
     0.009f,
     0.004f,
     35},
    // The shallow minnow: gold with a black back and a steeper lip.
    {3,
     "lur03.dds",
     {0xFF202020, 0xFFE0B040, 0xFFFFE080, 2},
     -0.018f,
     -0.096f,
     0.0062f,
     0.009f,
     -0.001f,
     0.012f,
     0.005f,
     45},
    // The deep crankbaits: fat bodies with long lips.
    {18,
     "lur18.dds",
     {0xFF78D020, 0xFFFF8A1C, 0xFF183010, 1},
     -0.020f,
     -0.088f,
     0.011f,
     0.014f,
     0.001f,
     0.032f,
     0.0085f,
     18,
     0.3f,
     0.35f},
    {19,
     "lur19.dds",
     {0xFF2850A0, 0xFFE6F0C0, 0xFF90C030, 2},
     -0.020f,
     -0.072f,
     0.010f,
     0.0125f,
     -0.001f,
     0.026f,
     0.0075f,
     22,
     0.3f,
     0.35f},
    // The vibration bait: lipless, tall and flat, chrome and red.
    {20,
     "lur20.dds",
     {0xFFC02020, 0xFFE0E0E8, 0xFF404048, 2},
     0.004f,
     -0.056f,
     0.0045f,
     0.0125f,
     -0.016f,
     0,
     0,
     0,
     0.35f,
     0.3f},
};

// A treble hook hanging from its eye at the origin: a shank down to 0.01 and
// three bent points around it.
SampleMesh Hook()
{
    CLoftMesh m(6);
    const float r = 0.0005f;
    m.Loft({{0.0f, r, r}, {-0.001f, r, r}}, 0); // the eye ring, seen end on
    // The shank, a thin loft along -y made of two plates.
    const V shank[4] = {V(-r, 0, 0), V(r, 0, 0), V(r, -0.009f, 0), V(-r, -0.009f, 0)};
    m.Plate(shank, 0);
    const V shank2[4] = {V(0, 0, -r), V(0, 0, r), V(0, -0.009f, r), V(0, -0.009f, -r)};
    m.Plate(shank2, 0);
    for (int i = 0; i < 3; ++i) {
        float a = 2.0943951f * static_cast<float>(i);
        V out(std::sin(a), 0, std::cos(a));
        V side(std::cos(a), 0, -std::sin(a));
        V bottom = V(0, -0.009f, 0) + out * 0.0035f;
        V point = bottom + V(0, 0.0045f, 0);
        const V bend[4] = {V(0, -0.008f, 0) - side * r, V(0, -0.008f, 0) + side * r, bottom + side * r,
                           bottom - side * r};
        m.Plate(bend, 0);
        const V barb[4] = {bottom - side * r, bottom + side * r, point + side * r * 0.3f, point - side * r * 0.3f};
        m.Plate(barb, 0);
    }
    m.Mesh().materials = {PlainMaterial(0.55f, 0.55f, 0.6f)};
    return m.Mesh();
}

// The hard baits' bodies are a little fuller than the table's girths, so that
// they read from the camera that follows them; the line eye and the hooks
// stay where the attach points put them.
constexpr float kHardBaitGirth = 1.25f;

SampleMesh HardBaitModel(const HardBait& b)
{
    CLoftMesh m(14);
    const float rx = b.rx * kHardBaitGirth, ry = b.ry * kHardBaitGirth;
    m.Loft(Body(b.zf, b.zb, rx, ry, b.yc, b.noseShare, b.tail), 0);
    if (b.lipLength > 0) {
        Lip(m, b.zf - 0.002f, b.yc - b.ry * 0.45f, b.lipLength, b.lipWidth * kHardBaitGirth, b.lipDown, 1);
    }
    if (b.model == 12) {
        // The popper's cupped mouth: a dark hollow on the face.
        m.Loft({{b.zf + 0.0004f, rx * 0.55f, ry * 0.55f, b.yc}, {b.zf + 0.0002f, rx * 0.3f, ry * 0.3f, b.yc}}, 1);
        m.Mesh().materials = {LureMaterial(b.texture), PlainMaterial(0.25f, 0.05f, 0.05f)};
    } else {
        m.Mesh().materials = {LureMaterial(b.texture), PlainMaterial(0.85f, 0.88f, 0.9f, 0.6f)};
    }
    return m.Mesh();
}

// The spinnerbait's body: the lead head with the skirt collar and the lower
// wire from the line eye bend down to it.
SampleMesh SpinnerBody()
{
    CLoftMesh m(12);
    // Head around the skirt attach point (0, -0.025, -0.047).
    m.Loft(Body(-0.036f, -0.050f, 0.0045f, 0.005f, -0.024f, 0.45f, 0.6f), 0);
    const float r = 0.0006f;
    // Upper wire from the eye to the arm's attach point, lower wire from the eye to the head.
    const V up[4] = {V(-r, -0.0015f, -0.0368f), V(r, -0.0015f, -0.0368f), V(r, 0.0252f, -0.0497f),
                     V(-r, 0.0252f, -0.0497f)};
    m.Plate(up, 1);
    const V down[4] = {V(-r, -0.0015f, -0.0368f), V(r, -0.0015f, -0.0368f), V(r, -0.02f, -0.038f),
                       V(-r, -0.02f, -0.038f)};
    m.Plate(down, 1);
    // The hook point behind the head, up through the skirt.
    const V hook[4] = {V(-r, -0.026f, -0.05f), V(r, -0.026f, -0.05f), V(r, -0.022f, -0.085f), V(-r, -0.022f, -0.085f)};
    m.Plate(hook, 1);
    m.Mesh().materials = {LureMaterial("lur08.dds"), PlainMaterial(0.75f, 0.75f, 0.78f)};
    return m.Mesh();
}

// The arm link: a wire from the origin 0.01 down.
SampleMesh SpinnerArm()
{
    CLoftMesh m(6);
    const float r = 0.0006f;
    const V a[4] = {V(-r, 0, 0), V(r, 0, 0), V(r, -0.01f, 0), V(-r, -0.01f, 0)};
    m.Plate(a, 0);
    const V b[4] = {V(0, 0, -r), V(0, 0, r), V(0, -0.01f, r), V(0, -0.01f, -r)};
    m.Plate(b, 0);
    m.Mesh().materials = {PlainMaterial(0.8f, 0.8f, 0.82f)};
    return m.Mesh();
}

// A willow-leaf blade hanging 0.037 below its swivel, spinning about y.
SampleMesh SpinnerBlade()
{
    CLoftMesh m(4);
    const int n = 8;
    for (int i = 0; i < n; ++i) {
        float t0 = static_cast<float>(i) / n, t1 = static_cast<float>(i + 1) / n;
        auto w = [](float t) { return 0.0075f * std::sin(3.14159265f * (0.08f + 0.92f * t)); };
        float y0 = -0.004f - 0.033f * t0, y1 = -0.004f - 0.033f * t1;
        // Cupped a little: the middle stands forward of the edges.
        const V c[4] = {V(-w(t0), y0, 0.0f), V(w(t0), y0, 0.0f), V(w(t1), y1, 0.0f), V(-w(t1), y1, 0.0f)};
        m.Plate(c, 0, 0, t0, 1, t1);
    }
    const V swivel[4] = {V(-0.0007f, 0, 0), V(0.0007f, 0, 0), V(0.0007f, -0.004f, 0), V(-0.0007f, -0.004f, 0)};
    m.Plate(swivel, 1);
    SampleMaterial gold = PlainMaterial(0.95f, 0.8f, 0.35f);
    gold.specular[0] = gold.specular[1] = gold.specular[2] = 1.0f;
    gold.power = 60.0f;
    m.Mesh().materials = {gold, PlainMaterial(0.7f, 0.7f, 0.72f)};
    return m.Mesh();
}

// The jig: a round lead head with the line eye on top and the hook behind;
// its skirt is the lure's own strands.
SampleMesh JigBody()
{
    CLoftMesh m(12);
    m.Loft(Body(-0.008f, -0.022f, 0.0055f, 0.006f, 0.0f, 0.5f, 0.7f), 0);
    const float r = 0.0006f;
    const V eye[4] = {V(-r, 0.005f, -0.019f), V(r, 0.005f, -0.019f), V(r, 0.0068f, -0.0265f), V(-r, 0.0068f, -0.0265f)};
    m.Plate(eye, 1);
    const V shank[4] = {V(-r, -0.001f, -0.02f), V(r, -0.001f, -0.02f), V(r, -0.001f, -0.06f), V(-r, -0.001f, -0.06f)};
    m.Plate(shank, 1);
    const V bend[4] = {V(-r, -0.001f, -0.06f), V(r, -0.001f, -0.06f), V(r, 0.009f, -0.056f), V(-r, 0.009f, -0.056f)};
    m.Plate(bend, 1);
    m.Mesh().materials = {LureMaterial("lur09.dds"), PlainMaterial(0.7f, 0.7f, 0.72f)};
    return m.Mesh();
}

bool WriteLures(DataFolder& folder)
{
    const std::string dir = "data/lure/";
    auto model = [&](const char* name, const SampleMesh& mesh) {
        Bytes bytes = EncodeXop(mesh, 4);
        AddToPack(dir + "lure.mpk", name, bytes);
        return folder.Write(dir + name, bytes);
    };
    auto texture = [&](const char* name, const SampleImage& image) {
        Bytes bytes = EncodeDds(image, D3DFMT_A8R8G8B8, 0);
        AddToPack(dir + "lure.tpk", name, bytes);
        return folder.Write(dir + name, bytes);
    };

    bool ok = texture("ref.dds", ReflectionTexture());
    for (const HardBait& b : kHardBaits) {
        char name[16];
        std::snprintf(name, sizeof name, "lur_%02d.xop", b.model);
        ok = ok && texture(b.texture, BodyTexture(b.paint)) && model(name, HardBaitModel(b));
    }
    ok = ok && texture("lur08.dds", BodyTexture({0xFFF0F0F0, 0xFFF8F8F8, 0xFFD04040, 3}));
    ok = ok && texture("lur09.dds", BodyTexture({0xFF503060, 0xFF604070, 0xFF202020, 0}));
    ok = ok && model("lur_08.xop", SpinnerBody()) && model("lur_08a.xop", SpinnerArm()) &&
         model("lur_08b.xop", SpinnerBlade()) && model("lur_09.xop", JigBody()) && model("lur_99.xop", Hook());
    return ok;
}

} // namespace

SAMPLEDATA_WRITER(lures, 45, WriteLures);
