// The bass boat in "Data\Boat\" (loose and in "boat.mpk", textures in
// "boat.tpk" and loose): a low hull in a strong colour with a white stripe,
// a carpeted deck, a console and seats, a trolling motor at the bow, and a
// grey outboard engine, each cut at the waterline into the part above it
// ("bt_1u.xop", "en_1u.xop") and the part below ("bt_1d.xop", "en_1d.xop").
//
// Built in the boat's frame (bow toward +z, the waterline at y = 0, the floor
// at y = 0.222, where the angler's landing seats stand, and the raised casting
// deck at the bow at y = 0.238, where he stands to cast) and mirrored in z, as the game draws them through the z
// mirror. The engine is built about its own origin, which the game places
// at (0, -0.137, -2.723) in the boat's frame: its waterline is y = 0.137.
#include "MeshBuild.h"
#include "PaintHelpers.h"
#include "TackleArt.h"

namespace {

using namespace meshbuild;
using tackleart::Material;

enum BoatMaterial { HULL, STRIPE, DECK, TRIM, SEAT, GLASS, DARK };
enum EngineMaterial { COWL, LEG, METAL, DECAL };

constexpr float FLOOR_Y = 0.222f;
constexpr float DECK_Y = 0.238f;

struct Section {
    float z, halfWidth, gunwale, chineX, chineY, keel;
};

// Stern to bow.
const Section kSections[] = {
    {-3.2f, 0.95f, 0.5f, 0.86f, -0.12f, -0.2f},  {-2.4f, 0.99f, 0.5f, 0.9f, -0.14f, -0.23f},
    {-1.0f, 1.0f, 0.5f, 0.9f, -0.15f, -0.25f},   {0.6f, 1.0f, 0.51f, 0.88f, -0.14f, -0.25f},
    {1.7f, 0.93f, 0.52f, 0.78f, -0.11f, -0.22f}, {2.35f, 0.74f, 0.53f, 0.55f, -0.05f, -0.14f},
    {2.75f, 0.44f, 0.54f, 0.27f, 0.06f, -0.02f}, {3.0f, 0.05f, 0.55f, 0.03f, 0.3f, 0.22f},
};

// One cross-section: right gunwale, the flare below it, right chine, keel,
// then the same up the left side.
std::vector<D3DXVECTOR3> HullRing(const Section& s)
{
    const float flare = s.gunwale - 0.14f;
    return {{s.halfWidth, s.gunwale, s.z}, {s.halfWidth * 0.985f, flare, s.z},
            {s.chineX, s.chineY, s.z},     {0, s.keel, s.z},
            {-s.chineX, s.chineY, s.z},    {-s.halfWidth * 0.985f, flare, s.z},
            {-s.halfWidth, s.gunwale, s.z}};
}

std::vector<D3DXVECTOR3> Slice(const std::vector<D3DXVECTOR3>& ring, size_t from, size_t to)
{
    return std::vector<D3DXVECTOR3>(ring.begin() + static_cast<long>(from), ring.begin() + static_cast<long>(to) + 1);
}

std::vector<SampleMaterial> HullMaterials()
{
    return {Material(1.0f, 1.0f, 1.0f, "bt_hull.dds", 0.6f, 30), Material(0.95f, 0.95f, 0.93f, "", 0.5f, 30),
            Material(1.0f, 1.0f, 1.0f, "bt_deck.dds"),           Material(0.7f, 0.72f, 0.75f, "", 0.7f, 30),
            Material(0.92f, 0.9f, 0.86f, "", 0.2f, 10),          Material(0.35f, 0.45f, 0.5f, "", 0.9f, 60, 0.6f),
            Material(0.12f, 0.12f, 0.13f, "", 0.3f, 10)};
}

// Built in the boat's frame, mirrored in z for the game's z mirror.
MeshBuilder Hull()
{
    MeshBuilder m;
    std::vector<std::vector<D3DXVECTOR3>> rightBand, bottom, leftBand, rimRight, rimLeft;
    std::vector<D3DXVECTOR3> deckLeft, deckRight;
    for (const Section& s : kSections) {
        std::vector<D3DXVECTOR3> ring = HullRing(s);
        rightBand.push_back(Slice(ring, 0, 1));
        bottom.push_back(Slice(ring, 1, 5));
        leftBand.push_back(Slice(ring, 5, 6));
        float inner = s.halfWidth > 0.1f ? s.halfWidth - 0.07f : 0.0f;
        rimRight.push_back({{inner, FLOOR_Y, s.z}, {inner, s.gunwale, s.z}, {s.halfWidth, s.gunwale, s.z}});
        rimLeft.push_back({{-s.halfWidth, s.gunwale, s.z}, {-inner, s.gunwale, s.z}, {-inner, FLOOR_Y, s.z}});
        deckLeft.push_back({-inner, FLOOR_Y, s.z});
        deckRight.insert(deckRight.begin(), D3DXVECTOR3(inner, FLOOR_Y, s.z));
    }
    Loft(m, rightBand, false, STRIPE, 1, 4);
    Loft(m, bottom, false, HULL, 2, 6);
    Loft(m, leftBand, false, STRIPE, 1, 4);
    Loft(m, rimRight, false, TRIM, 1, 6);
    Loft(m, rimLeft, false, TRIM, 1, 6);
    std::vector<D3DXVECTOR3> deck = deckLeft;
    deck.insert(deck.end(), deckRight.begin(), deckRight.end());
    Polygon(m, deck, DECK, 0.5f);
    // The casting deck, a step up from the floor at the bow.
    Box(m, {-0.6f, FLOOR_Y, 1.15f}, {0.6f, DECK_Y, 2.35f}, DECK);
    // The transom closes the stern, facing back.
    std::vector<D3DXVECTOR3> transom = HullRing(kSections[0]);
    Polygon(m, transom, HULL, 0.5f);

    // The console on the right with its windscreen, the driver's seat, a
    // bench at the stern and the trolling motor at the bow.
    Box(m, {0.42f, FLOOR_Y, -0.05f}, {0.86f, 0.72f, 0.5f}, SEAT);
    Box(m, {0.44f, 0.72f, 0.38f}, {0.84f, 0.74f, 0.5f}, DARK);
    Polygon(m, {{0.44f, 0.72f, 0.5f}, {0.44f, 0.92f, 0.42f}, {0.84f, 0.92f, 0.42f}, {0.84f, 0.72f, 0.5f}}, GLASS);
    Box(m, {0.55f, 0.74f, 0.15f}, {0.72f, 0.78f, 0.3f}, DARK); // the wheel
    Box(m, {-0.06f, FLOOR_Y, -0.75f}, {0.06f, 0.48f, -0.63f}, TRIM);
    Box(m, {-0.24f, 0.48f, -0.9f}, {0.24f, 0.56f, -0.5f}, SEAT);
    Box(m, {-0.24f, 0.56f, -0.92f}, {0.24f, 0.86f, -0.84f}, SEAT);
    Box(m, {-0.8f, FLOOR_Y, -2.95f}, {0.8f, 0.46f, -2.45f}, SEAT);
    Box(m, {-0.06f, 0.5f, 2.72f}, {0.06f, 0.6f, 2.9f}, DARK);
    Box(m, {-0.02f, 0.6f, 2.79f}, {0.02f, 0.95f, 2.83f}, TRIM);
    MirrorZ(m, ZMirror::TurnRound);
    return m;
}

std::vector<SampleMaterial> EngineMaterials()
{
    return {Material(0.22f, 0.23f, 0.25f, "en_1.dds", 0.6f, 30), Material(0.42f, 0.44f, 0.47f, "", 0.5f, 20),
            Material(0.7f, 0.7f, 0.72f, "", 0.9f, 50), Material(0.95f, 0.95f, 0.95f, "", 0.3f, 20)};
}

// Built about its own origin, mirrored in z for the game's z mirror.
MeshBuilder Engine()
{
    MeshBuilder m;
    // The powerhead under its cowl, the leg down into the water, the lower
    // unit with its skeg, and a three-bladed propeller.
    Box(m, {-0.2f, 0.62f, -0.95f}, {0.2f, 1.0f, -0.42f}, COWL);
    Box(m, {-0.17f, 1.0f, -0.9f}, {0.17f, 1.06f, -0.47f}, COWL);
    Box(m, {-0.201f, 0.82f, -0.7f}, {0.201f, 0.86f, -0.45f}, DECAL);
    Box(m, {-0.13f, 0.42f, -0.85f}, {0.13f, 0.62f, -0.5f}, LEG);
    Box(m, {-0.12f, 0.3f, -0.5f}, {0.12f, 0.55f, -0.4f}, METAL); // the transom bracket
    Box(m, {-0.06f, -0.5f, -0.82f}, {0.06f, 0.42f, -0.64f}, LEG);
    uint32_t first = static_cast<uint32_t>(m.VertexCount());
    Lathe(m, {{0.0f, -0.2f}, {0.045f, -0.17f}, {0.065f, -0.08f}, {0.065f, 0.1f}, {0.04f, 0.18f}, {0.0f, 0.2f}}, 10,
          LEG);
    D3DXMATRIX turn, place;
    D3DXMatrixRotationX(&turn, D3DX_PI / 2); // the torpedo along z
    D3DXMatrixTranslation(&place, 0, -0.56f, -0.76f);
    Transform(m, first, turn * place);
    Box(m, {-0.012f, -0.78f, -0.86f}, {0.012f, -0.6f, -0.68f}, LEG);
    for (int blade = 0; blade < 3; ++blade) {
        first = static_cast<uint32_t>(m.VertexCount());
        Box(m, {-0.035f, 0.0f, -0.01f}, {0.035f, 0.17f, 0.01f}, METAL);
        D3DXMATRIX pitch, spin, at;
        D3DXMatrixRotationY(&pitch, 0.5f);
        D3DXMatrixRotationZ(&spin, 2 * D3DX_PI * static_cast<float>(blade) / 3);
        D3DXMatrixTranslation(&at, 0, -0.56f, -0.98f);
        Transform(m, first, pitch * spin * at);
    }
    MirrorZ(m, ZMirror::TurnRound);
    return m;
}

SampleImage HullTexture()
{
    const uint32_t size = 128;
    SampleImage img(size, size);
    for (uint32_t y = 0; y < size; ++y) {
        for (uint32_t x = 0; x < size; ++x) {
            // Metal-flake red: a soft sheen with sparkles.
            float sheen = tackleart::Fbm(x, y, size, 4, 3, 11);
            float flake =
                (tackleart::Hash(static_cast<int32_t>(x), static_cast<int32_t>(y), 3) & 63) == 0 ? 0.35f : 0.0f;
            float k = 0.78f + 0.2f * sheen;
            img.At(x, y) = paint::Argb<float>(1, 0.78f * k + flake, 0.1f * k + flake * 0.8f, 0.08f * k + flake * 0.6f);
        }
    }
    return img;
}

SampleImage DeckTexture()
{
    const uint32_t size = 64;
    SampleImage img(size, size);
    for (uint32_t y = 0; y < size; ++y) {
        for (uint32_t x = 0; x < size; ++x) {
            float n = tackleart::Fbm(x, y, size, 16, 2, 23);
            float fibre =
                static_cast<float>(tackleart::Hash(static_cast<int32_t>(x), static_cast<int32_t>(y), 9) & 15) / 60.0f;
            float k = 0.28f + 0.12f * n + fibre;
            img.At(x, y) = paint::Argb<float>(1, k, k * 1.02f, k * 1.08f);
        }
    }
    return img;
}

SampleImage EngineTexture()
{
    const uint32_t size = 64;
    SampleImage img(size, size);
    for (uint32_t y = 0; y < size; ++y) {
        for (uint32_t x = 0; x < size; ++x) {
            float n = tackleart::Fbm(x, y, size, 4, 2, 31);
            float band = (y > 40 && y < 46) ? 0.5f : 0.0f; // a red line round the cowl
            float k = 0.85f + 0.15f * n;
            img.At(x, y) = paint::Argb<float>(1, k + band, k, k);
        }
    }
    return img;
}

bool WriteBoat(DataFolder& folder)
{
    const std::string dir = "data/Boat/";
    MeshBuilder hullUp, hullDown, engineUp, engineDown;
    SplitAtY(Hull(), 0.0f, hullUp, hullDown);
    SplitAtY(Engine(), 0.137f, engineUp, engineDown);
    using tackleart::WriteBoth;
    return WriteBoth(folder, dir, "boat.tpk", "bt_hull.dds", EncodeDds(HullTexture(), D3DFMT_R5G6B5, 0)) &&
           WriteBoth(folder, dir, "boat.tpk", "bt_deck.dds", EncodeDds(DeckTexture(), D3DFMT_R5G6B5, 0)) &&
           WriteBoth(folder, dir, "boat.tpk", "en_1.dds", EncodeDds(EngineTexture(), D3DFMT_R5G6B5, 0)) &&
           WriteBoth(folder, dir, "boat.mpk", "bt_1u.xop", EncodeXop(hullUp.ToMesh(false, HullMaterials()), 4)) &&
           WriteBoth(folder, dir, "boat.mpk", "bt_1d.xop", EncodeXop(hullDown.ToMesh(false, HullMaterials()), 4)) &&
           WriteBoth(folder, dir, "boat.mpk", "en_1u.xop", EncodeXop(engineUp.ToMesh(false, EngineMaterials()), 4)) &&
           WriteBoth(folder, dir, "boat.mpk", "en_1d.xop", EncodeXop(engineDown.ToMesh(false, EngineMaterials()), 4));
}

} // namespace

SAMPLEDATA_WRITER(boat, 60, WriteBoat);
