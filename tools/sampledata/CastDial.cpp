// The cast dial in "data\Cmn\" (models loose and in "cmn.mpk", textures
// loose and in "aso.tpk"): "ring.xop", a flat bevelled steering ring 0.44
// across with marks round it, an arrow ahead and the cast button's face
// with its word in the middle (the ring does not turn, so CAST stays
// upright); "cast.xop", the turning rim round that face; the steering ball
// "ball.dds"; and "ref.dds", the sphere map of sky and water that the
// dial's reflection adds. The game draws the dial 3 ahead of and 1 below
// the camera through the z mirror, so it is built flat in y = 0 and mirrored.
#include <cmath>

#include "MeshBuild.h"
#include "PaintHelpers.h"
#include "TackleArt.h"
#include "TextRaster.h"

namespace {

using namespace meshbuild;

// The cast button's face, on the ring just above the turning rim's top.
constexpr float kFaceRadius = 0.15f, kFaceY = 0.032f;

SampleMesh Ring()
{
    std::vector<SampleMaterial> materials = {
        tackleart::Material(1, 1, 1, "cd_ring.dds", 0.8f, 30), tackleart::Material(0.2f, 0.22f, 0.26f, "", 0.5f, 20),
        tackleart::Material(1.0f, 0.78f, 0.2f, "", 0.8f, 30), tackleart::Material(1, 1, 1, "cd_cast.dds", 0.6f, 20)};
    MeshBuilder m;
    Annulus(m, 0.34f, 0.44f, 0.02f, 48, 0);
    // The cast button's face with its word, inside the turning rim, the
    // coordinates taken across it.
    const int n = 32;
    uint16_t centre = m.Add(D3DXVECTOR3(0, kFaceY, 0), D3DXVECTOR3(0, 1, 0), 0.5f, 0.5f);
    for (int s = 0; s <= n; ++s) {
        float a = 2 * D3DX_PI * float(s) / float(n);
        m.Add(D3DXVECTOR3(kFaceRadius * std::sin(a), kFaceY, kFaceRadius * std::cos(a)), D3DXVECTOR3(0, 1, 0),
              0.5f + 0.5f * std::sin(a), 0.5f - 0.5f * std::cos(a));
    }
    for (int s = 0; s < n; ++s) {
        m.Triangle(centre, static_cast<uint16_t>(centre + 1 + s), static_cast<uint16_t>(centre + 2 + s), 3);
    }
    // The bevels down to the dark base, inside and out.
    std::vector<std::vector<D3DXVECTOR3>> outer, inner;
    for (float y : {0.02f, -0.02f}) {
        std::vector<D3DXVECTOR3> o, i;
        for (int s = 0; s < 48; ++s) {
            float a = -2 * D3DX_PI * float(s) / 48.0f;
            float r = y > 0 ? 0.44f : 0.455f, ri = y > 0 ? 0.34f : 0.325f;
            o.insert(o.begin(), D3DXVECTOR3(r * std::sin(a), y, r * std::cos(a)));
            i.push_back(D3DXVECTOR3(ri * std::sin(a), y, ri * std::cos(a)));
        }
        outer.push_back(o);
        inner.push_back(i);
    }
    Loft(m, outer, true, 1);
    Loft(m, inner, true, 1);
    // The arrow ahead, pointing where the boat goes.
    Polygon(m, {{-0.05f, 0.03f, 0.45f}, {0.0f, 0.03f, 0.54f}, {0.05f, 0.03f, 0.45f}}, 2);
    MirrorZ(m, ZMirror::TurnRound);
    return m.ToMesh(false, std::move(materials));
}

// The turning rim round the button's face: marks that show it spin.
SampleMesh Badge()
{
    std::vector<SampleMaterial> materials = {tackleart::Material(1, 1, 1, "cd_spin.dds", 0.6f, 20),
                                             tackleart::Material(0.15f, 0.16f, 0.2f)};
    MeshBuilder m;
    const int n = 32;
    const float r = 0.19f;
    Annulus(m, kFaceRadius - 0.005f, r, 0.03f, n, 0);
    Lathe(m, {{r, -0.02f}, {r, 0.03f}}, n, 1);
    MirrorZ(m, ZMirror::TurnRound);
    return m.ToMesh(false, std::move(materials));
}

SampleImage RingTexture()
{
    const uint32_t w = 256, h = 32;
    SampleImage img(w, h);
    for (uint32_t y = 0; y < h; ++y) {
        for (uint32_t x = 0; x < w; ++x) {
            float v = float(y) / float(h - 1);
            float band = 0.55f + 0.35f * std::sin(v * D3DX_PI); // a rounded face, bright in the middle
            bool mark = (x % 32) < 2 && v > 0.25f && v < 0.75f; // marks every 45 degrees
            bool ahead = (x < 3 || x > w - 4) && v > 0.15f;
            float k = band;
            uint32_t c = paint::Argb<float>(1, 0.25f * k + 0.1f, 0.55f * k + 0.1f, 0.75f * k + 0.15f);
            if (mark) {
                c = paint::Argb<float>(1, 0.95f, 0.95f, 0.9f);
            }
            if (ahead) {
                c = paint::Argb<float>(1, 1.0f, 0.8f, 0.2f);
            }
            img.At(x, y) = c;
        }
    }
    return img;
}

// The button's face. The dial is seen flattened (about 22 rows for 72
// columns), so the word is set tall: drawn into half the height and
// stretched to the whole.
SampleImage BadgeTexture()
{
    const uint32_t size = 128;
    SampleImage img(size, size);
    for (uint32_t y = 0; y < size; ++y) {
        for (uint32_t x = 0; x < size; ++x) {
            float dx = (float(x) + 0.5f) / size * 2 - 1, dy = (float(y) + 0.5f) / size * 2 - 1;
            float r = std::sqrt(dx * dx + dy * dy);
            float k = 0.55f + 0.2f * (1 - r) - (r > 0.9f ? 0.25f : 0.0f);
            img.At(x, y) = paint::Argb<float>(1, 0.62f * k, 0.08f * k, 0.05f * k);
        }
    }
    SampleImage word(size, size / 2, 0);
    TextStyle style;
    style.fill = 0xFFFFF4D0u;
    style.fillBottom = 0xFFFFD060u;
    style.outline = 0xFF2A0804u;
    style.outlineWidth = 2.0f;
    DrawTextInBox(word, TextFace::SansCondensedBold, 44, {10, 6, 118, 58}, "CAST", style);
    for (uint32_t y = 0; y < size; ++y)
        for (uint32_t x = 0; x < size; ++x) {
            const uint32_t c = word.At(x, y / 2);
            if (c >> 24) BlendTexel(img.At(x, y), c | 0xFF000000u, float(c >> 24) / 255.0f);
        }
    return img;
}

// The turning rim: deep red with light chevrons round it (u runs round the
// rim, v across it).
SampleImage SpinTexture()
{
    const uint32_t w = 256, h = 16;
    SampleImage img(w, h);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            const float v = float(y) / float(h - 1);
            const bool mark = ((x + y) % 32) < 8 && v > 0.2f && v < 0.8f;
            img.At(x, y) =
                mark ? paint::Argb<float>(1, 0.95f, 0.85f, 0.6f) : paint::Argb<float>(1, 0.45f, 0.06f, 0.04f);
        }
    return img;
}

// A glossy orange ball with a soft edge.
SampleImage BallTexture()
{
    const uint32_t size = 32;
    SampleImage img(size, size);
    for (uint32_t y = 0; y < size; ++y) {
        for (uint32_t x = 0; x < size; ++x) {
            float dx = (float(x) + 0.5f) / size * 2 - 1, dy = (float(y) + 0.5f) / size * 2 - 1;
            float r = std::sqrt(dx * dx + dy * dy);
            float a = std::min(1.0f, std::max(0.0f, (1.0f - r) * 12.0f));
            float shade = 0.55f + 0.45f * std::max(0.0f, 1.0f - r);
            float hx = dx + 0.35f, hy = dy + 0.35f;
            float highlight = std::exp(-(hx * hx + hy * hy) * 18.0f);
            img.At(x, y) =
                paint::Argb<float>(a, shade + highlight, 0.5f * shade + highlight, 0.08f * shade + highlight);
        }
    }
    return img;
}

// The sphere map: sky above fading to a bright horizon, dark water below,
// a highlight up and to the left.
SampleImage ReflectionTexture()
{
    const uint32_t size = 128;
    SampleImage img(size, size);
    for (uint32_t y = 0; y < size; ++y) {
        for (uint32_t x = 0; x < size; ++x) {
            float dx = (float(x) + 0.5f) / size * 2 - 1, dy = (float(y) + 0.5f) / size * 2 - 1;
            float up = -dy;
            float r, g, b;
            if (up > 0) {
                r = 0.35f - 0.2f * up, g = 0.45f - 0.15f * up, b = 0.55f - 0.05f * up;
            } else {
                r = 0.08f, g = 0.12f - 0.04f * up, b = 0.14f;
            }
            float hx = dx + 0.4f, hy = dy + 0.45f;
            float highlight = 0.6f * std::exp(-(hx * hx + hy * hy) * 30.0f);
            // Added to the lit colour, so kept dim: a sheen, not a wash.
            img.At(x, y) =
                paint::Argb<float>(1, 0.55f * (r + highlight), 0.55f * (g + highlight), 0.55f * (b + highlight));
        }
    }
    return img;
}

bool WriteCastDial(DataFolder& folder)
{
    const std::string dir = "data/Cmn/";
    using tackleart::WriteBoth;
    return WriteBoth(folder, dir, "aso.tpk", "cd_ring.dds", EncodeDds(RingTexture(), D3DFMT_R5G6B5, 0)) &&
           WriteBoth(folder, dir, "aso.tpk", "cd_cast.dds", EncodeDds(BadgeTexture(), D3DFMT_R5G6B5, 0)) &&
           WriteBoth(folder, dir, "aso.tpk", "cd_spin.dds", EncodeDds(SpinTexture(), D3DFMT_R5G6B5, 0)) &&
           WriteBoth(folder, dir, "aso.tpk", "ball.dds", EncodeDds(BallTexture(), D3DFMT_A8R8G8B8, 1)) &&
           WriteBoth(folder, dir, "aso.tpk", "ref.dds", EncodeDds(ReflectionTexture(), D3DFMT_R5G6B5, 1)) &&
           WriteBoth(folder, dir, "cmn.mpk", "ring.xop", EncodeXop(Ring(), 4)) &&
           WriteBoth(folder, dir, "cmn.mpk", "cast.xop", EncodeXop(Badge(), 4));
}

} // namespace

SAMPLEDATA_WRITER(cast_dial, 60, WriteCastDial);
