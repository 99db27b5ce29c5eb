// The boat's points and frames, its split draws, and the boat lamp: the
// flare's place and the states of its three draws; both from the generated
// data.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/MathHelpers.h"
#include "engine/render/Model.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/TextureLibrary.h"
#include "support/NullDeviceScope.h"
#include "support/ScopedWorkDir.h"
#include "world/tackle/Boat.h"
#include "world/tackle/BoatLamp.h"

namespace {

void ExpectNear(const D3DXVECTOR3& a, const D3DXVECTOR3& b, const char* what)
{
    EXPECT_NEAR(a.x, b.x, 1e-5f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-5f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-5f) << what;
}

// Matrices here use row vectors: row 3 holds the translation, row 2 is where the local z axis
// points, so Row(m, 3) is a place and Row(m, 2) a forward direction.
D3DXVECTOR3 Row(const D3DXMATRIX& m, int r) { return D3DXVECTOR3(m.m[r][0], m.m[r][1], m.m[r][2]); }

// Each test gets its own device, working directory and libraries, so nothing loaded by one test
// reaches the next. Members are destroyed in reverse order, which lets both libraries go before
// the device.
class BoatTest : public ::testing::Test {
protected:
    NullDeviceScope m_Gfx;
    ScopedWorkDir m_Cwd{TARNWICK_DATA_ROOT};
    CModelLibrary m_Models;
    CTextureLibrary m_Textures;
};

} // namespace

TEST_F(BoatTest, LoadPlacesTheBoatAndClearsThePacks)
{
    CBoat boat;
    ASSERT_EQ(boat.Load(m_Gfx.Device(), &m_Models, &m_Textures), 1);
    // Load leaves the boat at x and z 0.1, not at the origin; a test that needs round world
    // positions must set the placement after loading.
    ExpectNear(boat.m_Placement.m_Position, D3DXVECTOR3(0.1f, 0, 0.1f), "placed");
    EXPECT_STREQ(m_Models.m_PackName, "");
    EXPECT_STREQ(m_Textures.m_PackName, "");
    EXPECT_STREQ(m_Models.m_Folder, "Data\\Boat\\");
    D3DXVECTOR3 engine;
    // Transforming the origin yields the matrix's translation, so this reads where the engine
    // model's own origin ends up.
    TransformCoord(&engine, D3DXVECTOR3(0, 0, 0), boat.m_EngineMatrix);
    ExpectNear(engine, D3DXVECTOR3(0, -0.137f, -2.723f), "engine");

    // The failing load runs in an empty directory with new libraries, so models and textures
    // already held by the fixture cannot satisfy it.
    ScopedWorkDir empty;
    CModelLibrary models;
    CTextureLibrary textures;
    CBoat missing;
    EXPECT_EQ(missing.Load(m_Gfx.Device(), &models, &textures), 0);
    EXPECT_STREQ(models.m_PackName, "");
}

TEST_F(BoatTest, HullPointsDeckAndSeats)
{
    CBoat boat;
    boat.m_Placement.m_Position = D3DXVECTOR3(10, 0, 20);
    // The position was written directly, so GetWorldMatrix is called for its effect alone, before
    // the points are read.
    boat.m_Placement.GetWorldMatrix();
    // Relative to the boat at (10, 0, 20) the points are x -1 or +1, y 0.5, and z +3 for the first
    // pair, -3.2 for the second; 20 - 3.2 gives 16.8.
    const D3DXVECTOR3 points[4] = {{9, 0.5f, 23}, {11, 0.5f, 23}, {9, 0.5f, 16.8f}, {11, 0.5f, 16.8f}};
    for (int i = 0; i < 4; ++i) {
        ExpectNear(boat.GetPoint(i), points[i], "hull point");
    }
    // An index past 3 gives the plain origin, not the boat's position: a zero offset from this
    // boat would have come out as (10, 0, 20).
    ExpectNear(boat.GetPoint(4), D3DXVECTOR3(0, 0, 0), "no fifth point");

    boat.m_Placement.Reset();
    boat.m_Placement.GetWorldMatrix();
    // The matrices are all fetched while this table is built, so the check after the loop covers
    // every one of these calls. The seats mirror each other at x 0.495 and -0.495 and face
    // outwards; side 0 is the right one and 7 falls to the left just as 1 does.
    const struct {
        const char* what;
        D3DXMATRIX m;
        D3DXVECTOR3 at, forward;
    } frames[] = {
        {"deck", boat.GetDeckMatrix(), {0, 0.238f, 1.839f}, {0, 0, 1}},
        {"right seat", boat.GetSeatMatrix(0), {0.495f, 0.222f, 0.716f}, {1, 0, 0}},
        {"left seat", boat.GetSeatMatrix(1), {-0.495f, 0.222f, 0.716f}, {-1, 0, 0}},
        {"any other side", boat.GetSeatMatrix(7), {-0.495f, 0.222f, 0.716f}, {-1, 0, 0}},
    };
    for (const auto& f : frames) {
        ExpectNear(Row(f.m, 3), f.at, f.what);
        ExpectNear(Row(f.m, 2), f.forward, f.what);
    }
    // None of them moves the boat.
    ExpectNear(boat.m_Placement.m_Position, D3DXVECTOR3(0, 0, 0), "boat unmoved");
}

// Above and below the waterline each draw shows the hull under the z mirror
// and the engine at its place; no vertex of the part above lies under the
// water, none of the part below above it.
TEST_F(BoatTest, SplitDrawsAtTheWaterline)
{
    CBoat boat;
    ASSERT_EQ(boat.Load(m_Gfx.Device(), &m_Models, &m_Textures), 1);
    // Load's offset of 0.1 is removed so that the engine's world z is exactly its own -2.723,
    // which the loop uses to recognise it.
    boat.m_Placement.m_Position = D3DXVECTOR3(0, 0, 0);
    // This must match the layout of the recorded vertex data: position, normal and one texture
    // coordinate pair, eight floats or 32 bytes.
    struct Vertex {
        float x, y, z, nx, ny, nz, u, v;
    };
    for (bool below : {false, true}) {
        m_Gfx.Null()->ClearCalls();
        if (below) {
            boat.DrawBelow(m_Gfx.Device());
        } else {
            boat.Draw(m_Gfx.Device());
        }
        auto draws = m_Gfx.Null()->Draws();
        ASSERT_GE(draws.size(), 2u);
        // The limits start inverted so that the first vertex replaces both. If no vertex were
        // read, they would stay that way and the reach checks after the loop would fail.
        float lowest = 1e9f, highest = -1e9f;
        bool engineSeen = false, hullSeen = false;
        for (const NullGfxCall* d : draws) {
            D3DXMATRIX world(d->world);
            // The engine is told from the hull by its z translation alone. Any other draw counts
            // as the hull only if its z scale is exactly -1, the mirror.
            bool engine = std::fabs(world._43 + 2.723f) < 1e-4f;
            engineSeen |= engine;
            hullSeen |= !engine && world._33 == -1.0f;
            for (const Vertex& v : NullDeviceScope::VerticesOf<Vertex>(*d)) {
                D3DXVECTOR3 p;
                TransformCoord(&p, D3DXVECTOR3(v.x, v.y, v.z), world);
                lowest = std::min(lowest, p.y);
                highest = std::max(highest, p.y);
            }
        }
        EXPECT_TRUE(engineSeen && hullSeen) << below;
        if (below) {
            // The tolerance admits vertices lying on the cut itself at y 0. The second check asks
            // for real depth, so a pass that drew only a sliver at the waterline would not do.
            EXPECT_LE(highest, 1e-4f);
            EXPECT_LT(lowest, -0.2f);
        } else {
            EXPECT_GE(lowest, -1e-4f);
            EXPECT_GT(highest, 0.5f);
        }
    }
}

TEST_F(BoatTest, LampFlareAndDrawStates)
{
    // The lamp is loaded with the pack names set by the caller, so they have to be in place before
    // Load.
    m_Models.SetPackName("cmn.mpk");
    m_Textures.SetPackName("aso.tpk");
    CBoatLamp lamp;
    ASSERT_EQ(lamp.Load(m_Gfx.Device(), &m_Models, &m_Textures), 1);
    EXPECT_NE(lamp.m_SecondBeamModel, nullptr);
    EXPECT_STREQ(m_Textures.m_PackName, ""); // the flare's load clears it
    lamp.m_Placement.GetWorldMatrix();
    ExpectNear(lamp.FlarePosition(), D3DXVECTOR3(0, 0.705f, 3.05f), "flare ahead");

    // Turned to face +x at (5, 0, 1): the flare is 3.05 along +x.
    lamp.m_Placement.Yaw(1.5707964f);
    lamp.m_Placement.m_Position = D3DXVECTOR3(5, 0, 1);
    NullDevice* null = m_Gfx.Null();
    null->ClearCalls();
    EXPECT_EQ(lamp.DrawBeam(m_Gfx.Device()), D3D_OK);
    // At yaw 0 the flare is at z 3.05; a quarter turn carries that onto x, so 5 + 3.05 = 8.05,
    // with the height kept and z taken from the lamp. The test calls no GetWorldMatrix after the
    // move and reads the flare after DrawBeam.
    ExpectNear(lamp.FlarePosition(), D3DXVECTOR3(8.05f, 0.705f, 1), "turned flare");
    auto beam = null->Draws();
    ASSERT_FALSE(beam.empty());
    // One and one add the beam to what is already on the screen, and with the depth test off
    // nothing in front hides it.
    EXPECT_EQ(beam[0]->renderStates[D3DRS_SRCBLEND], static_cast<uint32_t>(D3DBLEND_ONE));
    EXPECT_EQ(beam[0]->renderStates[D3DRS_DESTBLEND], static_cast<uint32_t>(D3DBLEND_ONE));
    EXPECT_EQ(beam[0]->renderStates[D3DRS_LIGHTING], 0u);
    EXPECT_EQ(beam[0]->renderStates[D3DRS_ZENABLE], 0u);

    null->ClearCalls();
    lamp.DrawFlare(m_Gfx.Device());
    auto flare = null->Draws();
    ASSERT_EQ(flare.size(), 1u);
    // Source colour as the source factor multiplies the flare by itself, so a channel of 0.5
    // contributes 0.25 and dim edges fade faster than the bright centre.
    EXPECT_EQ(flare[0]->renderStates[D3DRS_SRCBLEND], static_cast<uint32_t>(D3DBLEND_SRCCOLOR));
    EXPECT_EQ(flare[0]->renderStates[D3DRS_CULLMODE], static_cast<uint32_t>(D3DCULL_CCW));
    EXPECT_NEAR(flare[0]->world._41, 8.05f, 1e-4f);
    EXPECT_NEAR(flare[0]->world._42, 0.705f, 1e-4f);

    null->ClearCalls();
    lamp.Draw(m_Gfx.Device());
    auto both = null->Draws();
    ASSERT_GE(both.size(), 2u);
    // The flare's source factor differs from the beam's, so finding one here shows that the
    // combined draw ends with the beam.
    EXPECT_EQ(both.back()->renderStates[D3DRS_SRCBLEND], static_cast<uint32_t>(D3DBLEND_ONE));
    EXPECT_EQ(both.back()->renderStates[D3DRS_ZENABLE], 0u);
    lamp.Release();

    // A lamp without spot2.xop does not load, though nothing draws it.
    std::ifstream in(std::string(TARNWICK_DATA_ROOT) + "/data/Cmn/spot.xop", std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration. The path is built from the data root and read before the directory changes.
    std::vector<uint8_t> spot((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Without this check an unreadable source file would make the load below fail for the wrong
    // reason.
    ASSERT_FALSE(spot.empty());
    ScopedWorkDir empty;
    ScopedWorkDir::Write("data/cmn/spot.xop", spot);
    CModelLibrary models;
    CTextureLibrary textures;
    CBoatLamp missing;
    EXPECT_EQ(missing.Load(m_Gfx.Device(), &models, &textures), 0);
}
