// The water birds, the underwater dust and the bait-fish schools after
// seeded updates: placement, the little state machines, respawns, and what
// they draw.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "engine/platform/GameRandom.h"
#include "engine/render/MathHelpers.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/PosList.h"
#include "engine/render/TextureLibrary.h"
#include "support/NullDeviceScope.h"
#include "world/environment/BaitSchool.h"
#include "world/environment/EnvironmentFixtures.h"
#include "world/environment/UnderwaterDust.h"
#include "world/environment/WaterBirds.h"

namespace {

// The generator's state is shared: each test seeds it and puts it back.
class LakeLifeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Read before GameSrand overwrites it. TearDown passes this value back to GameSrand, so a
        // state can serve as a seed.
        m_SavedRand = GameRandState();
        GameSrand(1234);
        ASSERT_TRUE(m_Cwd.Ok());
        // Kind 4 files carry a mesh that can be drawn by subset, which the birds need: a kind 5
        // strip makes their load fail, as a test below shows.
        ASSERT_TRUE(ScopedWorkDir::Write("data/cmn/kamo.xop", EncodeXop(envfixture::SmallMesh("kamo.dds", 0.4f), 4)));
        ASSERT_TRUE(ScopedWorkDir::Write("data/cmn/woody.xop", EncodeXop(envfixture::SmallMesh("woody.dds", 0.6f), 4)));
        ASSERT_TRUE(ScopedWorkDir::Write("data/cmn/bait.xop", EncodeXop(envfixture::SmallMesh("bait.dds"), 4)));
        for (const char* name : {"kamo.dds", "woody.dds", "bait.dds", "dust_00.dds", "dust_01.dds"})
            ASSERT_TRUE(ScopedWorkDir::Write(std::string("data/cmn/") + name, envfixture::SolidDds(0xFFC0C0C0)));
    }
    void TearDown() override
    {
        // The birds, dust and schools are locals of the test body and are gone by now, so none of
        // them still uses the models and textures released here. The device is a member and
        // outlives this call.
        m_Models.ReleaseAll();
        m_Textures.ReleaseAll();
        GameSrand(m_SavedRand);
    }
    IDirect3DDevice8* Dev() { return m_Gfx.Device(); }
    NullDevice* Null() { return m_Gfx.Null(); }

    uint32_t m_SavedRand = 0;
    ScopedWorkDir m_Cwd;
    NullDeviceScope m_Gfx;
    CModelLibrary m_Models;
    CTextureLibrary m_Textures;
};

// Builds a positions file: a 32-bit count, then three floats a point, so two points take 4 + 24 =
// 28 bytes. The count is passed apart from the points so that a test can write one that does not
// match them.
Bytes PositionsFile(const std::vector<D3DXVECTOR3>& points, uint32_t count)
{
    Bytes b;
    PutU32(b, count);
    for (const D3DXVECTOR3& p : points) {
        PutF32(b, p.x);
        PutF32(b, p.y);
        PutF32(b, p.z);
    }
    return b;
}

// An identity view matrix puts the camera at the origin, looking along +z with +x to its right.
D3DXMATRIX ViewFromOrigin()
{
    D3DXMATRIX view;
    D3DXMatrixIdentity(&view);
    return view;
}

} // namespace

// ---- birds -------------------------------------------------------------------

TEST_F(LakeLifeTest, BirdsLoadTheDuckOrTheWaderBySpot)
{
    CModel* duck = nullptr;
    CModel* wader = nullptr;
    for (int32_t spot = 0; spot < 5; ++spot) {
        CWaterBirds birds;
        ASSERT_EQ(birds.Load(Dev(), &m_Models, &m_Textures, spot), 1) << spot;
        // The load leaves the library pointing at the common folder, so a caller that wants
        // another folder has to set it again afterwards.
        EXPECT_STREQ(m_Models.m_Folder, "data\\cmn\\");
        const CModel* model = birds.Model();
        (spot < 2 ? duck : wader) = const_cast<CModel*>(model);
        EXPECT_EQ(model, spot < 2 ? duck : wader) << spot;
        EXPECT_FLOAT_EQ(birds.Centre().x, -42.0f) << "loading places the flock at centre 0";
    }
    EXPECT_NE(duck, wader);
}

TEST_F(LakeLifeTest, BirdsFailWithoutAMeshModel)
{
    // Two ways to fail: spot 0 finds no file for its model, while spot 3 finds one that loads as a
    // strip and has no mesh.
    ASSERT_TRUE(ScopedWorkDir::Write("data/cmn/woody.xop", EncodeXop(envfixture::QuadStrip(), 5)));
    ASSERT_TRUE(ScopedWorkDir::Remove("data/cmn/kamo.xop"));
    CWaterBirds birds;
    EXPECT_EQ(birds.Load(Dev(), &m_Models, &m_Textures, 0), 0) << "no duck";
    EXPECT_EQ(birds.Load(Dev(), &m_Models, &m_Textures, 3), 0) << "strips have no mesh to draw subsets of";
    // Set by hand so that the missing model, and not the hidden flag, is what keeps Draw from
    // drawing.
    birds.m_Shown = 1;
    birds.Draw(Dev()); // nothing loaded: nothing drawn
    EXPECT_TRUE(Null()->Draws().empty());
}

TEST_F(LakeLifeTest, PlacementStartsAfreshAboutTheFlockCentre)
{
    CWaterBirds birds;
    ASSERT_EQ(birds.Load(Dev(), &m_Models, &m_Textures, 0), 1);
    // The centres expected for each flock number. Numbers 0 to 4 have their own, and 7, past the
    // end, gets the same centre as 4.
    const struct {
        int32_t flock;
        float x, z;
    } cases[] = {{0, -42, 35}, {1, -49, -46}, {2, 66, 20}, {3, -66, -48}, {4, -58, 44}, {7, -58, 44}};
    // Eight placements in a row would expose an angle that is added to instead of set: eight turns
    // between 0 and pi sum to about 12.6 on average, far above the 3.1416 allowed.
    for (const auto& c : cases) {
        // Placed again and again, as every day does: sizes stay 0.7 to 1.2.
        for (int day = 0; day < 8; ++day)
            birds.Place(c.flock);
        EXPECT_FLOAT_EQ(birds.Centre().x, c.x) << c.flock;
        EXPECT_FLOAT_EQ(birds.Centre().y, 0.0f);
        EXPECT_FLOAT_EQ(birds.Centre().z, c.z) << c.flock;
        for (int32_t i = 0; i < WATER_BIRD_COUNT; ++i) {
            const WaterBird& b = birds.Bird(i);
            EXPECT_LE(std::fabs(b.transform.m_Position.x - c.x), 3.0f);
            EXPECT_LE(std::fabs(b.transform.m_Position.z - c.z), 3.0f);
            EXPECT_FLOAT_EQ(b.transform.m_Position.y, 0.0f);
            EXPECT_GE(b.transform.m_Scale, 0.7f);
            // The scale is 0.7 + GameRand() / 65534, so a draw of 32767 gives 0.7 + 0.5 = 1.2. The
            // small margin is for rounding.
            EXPECT_LE(b.transform.m_Scale, 1.2f + 1e-5f);
            EXPECT_GE(b.transform.m_AngleY, 0.0f);
            EXPECT_LE(b.transform.m_AngleY, 3.1416f) << "one turn, not a sum over the days";
            EXPECT_EQ(b.state, BIRD_FLOAT);
        }
    }
}

TEST_F(LakeLifeTest, APlacementDrawsItsNumbersInOrder)
{
    CWaterBirds birds;
    ASSERT_EQ(birds.Load(Dev(), &m_Models, &m_Textures, 0), 1);
    // Seeded after the load, because Load places the flock itself and uses up numbers of its own.
    GameSrand(99);
    birds.Place(2);
    // The same seed replays the same numbers. Each is drawn in its own statement, as the order is
    // what is tested: x, z, turn, then scale. Bird 0 takes the first four, so it can be checked
    // without replaying the others.
    GameSrand(99);
    float x = 66 + 6 * GameRandFraction() - 3;
    float z = 20 + 6 * GameRandFraction() - 3;
    float turn = GameRandFraction() * 3.1415925f;
    float scale = 0.7f + static_cast<float>(GameRand()) / 65534.0f;
    const WaterBird& first = birds.Bird(0);
    EXPECT_FLOAT_EQ(first.transform.m_Position.x, x);
    EXPECT_FLOAT_EQ(first.transform.m_Position.z, z);
    EXPECT_FLOAT_EQ(first.transform.m_AngleY, turn);
    EXPECT_FLOAT_EQ(first.transform.m_Scale, scale);
}

TEST_F(LakeLifeTest, BirdsHeadBackToTheirCentreAndPaddleAbout)
{
    CWaterBirds birds;
    ASSERT_EQ(birds.Load(Dev(), &m_Models, &m_Textures, 0), 1);
    birds.Place(0);
    WaterBird& b = birds.Bird(0);
    // Far from the centre with the centre ahead: a paddle starts at once.
    b.transform.Reset();
    // After Reset the bird faces +z, so standing 5 toward -z puts the centre straight ahead.
    b.transform.m_Position = birds.Centre() + D3DXVECTOR3(0, 0, -5);
    birds.Update(nullptr);
    EXPECT_EQ(b.state, BIRD_PADDLE);
    EXPECT_GE(b.counter, 5);
    EXPECT_LE(b.counter, 7);
    // A paddle runs counter + 1 steps of 0.004 forward, then the bird glides.
    int steps = 0;
    // The update that started the paddle used none of its steps, so counters of 5 to 7 leave 6 to
    // 8 updates here. The limit of 20 ends the loop if the state never changes.
    while (b.state == BIRD_PADDLE && steps < 20) {
        birds.Update(nullptr);
        ++steps;
    }
    EXPECT_GE(steps, 6);
    EXPECT_LE(steps, 8);
    EXPECT_EQ(b.state, BIRD_GLIDE);
    EXPECT_GT(Vec3Length(b.velocity), 0.003f);
    // The glide loses 3 percent a step and ends floating.
    steps = 0;
    while (b.state == BIRD_GLIDE && steps < 1000) {
        birds.Update(nullptr);
        ++steps;
    }
    EXPECT_EQ(b.state, BIRD_FLOAT);

    // Far with the centre behind: the bird turns toward it and keeps floating.
    b.transform.Reset();
    // Facing +z, the bird has its centre at (-0.5, -5): behind it, and slightly left. The 0.5
    // settles which way is shorter, so the sign of the turn can be checked.
    b.transform.m_Position = birds.Centre() + D3DXVECTOR3(0.5f, 0, 5);
    b.state = BIRD_FLOAT;
    birds.Update(nullptr);
    EXPECT_EQ(b.state, BIRD_FLOAT);
    EXPECT_LE(b.transform.m_AngleY, 0.0f) << "the centre lies behind and to the left";
    // 0.017453292 is one degree in radians, so a single update may turn the bird by at most 10
    // degrees.
    EXPECT_GE(b.transform.m_AngleY, -10.0f * 0.017453292f);
}

TEST_F(LakeLifeTest, SeededBirdsStayOnTheWaterNearTheirFlockAndRepeat)
{
    // One full run: a new flock, the same seed, 20000 updates. Running it twice must give the same
    // end positions, which holds only if the birds depend on nothing but the generator and their
    // own state.
    auto run = [this](std::vector<D3DXVECTOR3>* out, int* paddles, int* turns) {
        CWaterBirds birds;
        EXPECT_EQ(birds.Load(Dev(), &m_Models, &m_Textures, 1), 1);
        GameSrand(777);
        birds.Place(1);
        for (int step = 0; step < 20000; ++step) {
            birds.Update(nullptr);
            for (int32_t i = 0; i < WATER_BIRD_COUNT; ++i) {
                const WaterBird& b = birds.Bird(i);
                *paddles += b.state == BIRD_PADDLE;
                *turns += b.state == BIRD_TURN_LEFT || b.state == BIRD_TURN_RIGHT;
                EXPECT_FLOAT_EQ(b.transform.m_Position.y, 0.0f);
            }
        }
        for (int32_t i = 0; i < WATER_BIRD_COUNT; ++i) {
            out->push_back(birds.Bird(i).transform.m_Position);
            // Birds are placed up to 3 from the centre on each axis, about 4.24 at the corners, so
            // 8 leaves room to wander but not to leave the flock.
            EXPECT_LT(Vec3Length(birds.Bird(i).transform.m_Position - birds.Centre()), 8.0f) << i;
        }
    };
    std::vector<D3DXVECTOR3> a, b;
    int paddles = 0, turns = 0, unused = 0;
    run(&a, &paddles, &turns);
    run(&b, &unused, &unused);
    // Birds that never moved would pass the distance and repeat checks, so the run must also have
    // shown paddling and turning.
    EXPECT_GT(paddles, 0);
    EXPECT_GT(turns, 0);
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_FLOAT_EQ(a[i].x, b[i].x);
        EXPECT_FLOAT_EQ(a[i].z, b[i].z);
    }
}

TEST_F(LakeLifeTest, BirdsDrawMirroredInZOnlyWhileShown)
{
    CWaterBirds birds;
    ASSERT_EQ(birds.Load(Dev(), &m_Models, &m_Textures, 0), 1);
    Null()->ClearCalls();
    birds.Draw(Dev());
    EXPECT_TRUE(Null()->Draws().empty());
    birds.m_Shown = 1;
    birds.Draw(Dev());
    auto draws = Null()->Draws();
    ASSERT_EQ(draws.size(), 3u);
    for (int32_t i = 0; i < 3; ++i) {
        D3DXMATRIX expected;
        // D3DX matrices act on row vectors, so with the flip on the left the mesh is mirrored in
        // its own space first and then placed. The other order would mirror the bird's position as
        // well.
        D3DXMatrixMultiply(&expected, &g_FlipZMatrix, birds.Bird(i).transform.GetWorldMatrix());
        for (int r = 0; r < 4; ++r)
            for (int k = 0; k < 4; ++k)
                EXPECT_FLOAT_EQ(draws[i]->world.m[r][k], expected.m[r][k]);
        EXPECT_NE(draws[i]->textures[0], nullptr);
    }
}

// ---- dust --------------------------------------------------------------------

TEST_F(LakeLifeTest, DustScattersBelowTheSurface)
{
    CUnderwaterDust dust;
    ASSERT_EQ(dust.Load(Dev(), &m_Textures), 1);
    auto buffers = Null()->CallsNamed("CreateVertexBuffer");
    ASSERT_EQ(buffers.size(), 1u);
    // The arguments follow CreateVertexBuffer: length, usage, vertex format. The 96 bytes hold one
    // quad of four 24-byte vertices, and the single buffer serves all the specks.
    EXPECT_EQ(buffers[0]->args[0], 96u);
    EXPECT_EQ(buffers[0]->args[2], DUST_FVF);
    int textures[2] = {0, 0};
    for (int32_t i = 0; i < DUST_SPECK_COUNT; ++i) {
        const DustSpeck& s = dust.Speck(i);
        EXPECT_LE(s.transform.m_Position.y, 0.0f);
        EXPECT_GE(s.transform.m_Position.y, -10.0f);
        EXPECT_LE(std::fabs(s.transform.m_Position.x), 5.0f);
        EXPECT_LE(std::fabs(s.transform.m_Position.z), 5.0f);
        EXPECT_GE(s.transform.m_Scale, 0.5f);
        EXPECT_LE(s.transform.m_Scale, 2.0f);
        EXPECT_LE(std::fabs(s.velocity.x), 0.0025f);
        // The speck's texture number is used as an index into a two-entry array here, so it must
        // be 0 or 1.
        ++textures[s.texture];
    }
    // The fixture's fixed seed gives the same split on each run, so this bound cannot fail by
    // chance.
    EXPECT_GT(textures[0], 20);
    EXPECT_GT(textures[1], 20);

    ASSERT_TRUE(ScopedWorkDir::Remove("data/cmn/dust_01.dds"));
    // The fixture's library has already loaded dust_01.dds and could answer from its cache. A new
    // one has to look for the file that was just removed.
    CTextureLibrary fresh;
    CUnderwaterDust broken;
    EXPECT_EQ(broken.Load(Dev(), &fresh), 0);
    // Update has to cope with a failed load too; there is nothing to compare, only that it
    // returns.
    broken.Update(CTransform(), nullptr);
    Null()->ClearCalls();
    broken.Draw(Dev());
    EXPECT_TRUE(Null()->Draws().empty()) << "a failed load draws nothing";
    // TearDown releases only the fixture's own libraries, so this local one is released by hand.
    fresh.ReleaseAll();
}

TEST_F(LakeLifeTest, DustDriftingAwayComesBackAroundTheCamera)
{
    CUnderwaterDust dust;
    ASSERT_EQ(dust.Load(Dev(), &m_Textures), 1);
    CTransform camera;
    camera.m_Position = D3DXVECTOR3(10, -2, 20);
    // The other specks are parked 1 below the camera without speed, so only the three changed next
    // have a reason to react.
    for (int32_t i = 0; i < DUST_SPECK_COUNT; ++i) {
        dust.Speck(i).transform.m_Position = D3DXVECTOR3(10, -3, 20);
        dust.Speck(i).velocity = D3DXVECTOR3(0, 0, 0);
    }
    DustSpeck& aside = dust.Speck(0);
    // 6.5 to the side is far enough to count as drifted away. The speck returns to a distance of 5
    // measured in x and z, with its height kept.
    aside.transform.m_Position = D3DXVECTOR3(16.5f, -2, 20);
    DustSpeck& below = dust.Speck(1);
    // 7 below the camera is further off than the speck at the side, yet this one must stay,
    // because height does not count in the distance.
    below.transform.m_Position = D3DXVECTOR3(10, -9, 20);
    DustSpeck& surfacing = dust.Speck(2);
    // It is 0.001 deep and rises 0.002 a step, so one update carries it above the surface and its
    // upward speed must change sign.
    surfacing.transform.m_Position = D3DXVECTOR3(10, -0.001f, 20);
    surfacing.velocity = D3DXVECTOR3(0, 0.002f, 0);
    dust.Update(camera, nullptr);
    float dx = aside.transform.m_Position.x - 10, dz = aside.transform.m_Position.z - 20;
    EXPECT_NEAR(std::sqrt(dx * dx + dz * dz), 5.0f, 1e-4f) << "back 5 away";
    EXPECT_FLOAT_EQ(aside.transform.m_Position.y, -2.0f) << "at its own height";
    EXPECT_LE(std::fabs(aside.velocity.y), 0.0025f);
    EXPECT_FLOAT_EQ(below.transform.m_Position.x, 10.0f) << "straight below: horizontal distance 0";
    EXPECT_FLOAT_EQ(below.transform.m_Position.y, -9.0f);
    EXPECT_FLOAT_EQ(surfacing.velocity.y, -0.002f) << "out of the water it turns back down";
}

TEST_F(LakeLifeTest, DustDrawsEverySpeckWithItsTexture)
{
    CUnderwaterDust dust;
    ASSERT_EQ(dust.Load(Dev(), &m_Textures), 1);
    Null()->ClearCalls();
    dust.Draw(Dev());
    auto draws = Null()->Draws();
    ASSERT_EQ(draws.size(), size_t(DUST_SPECK_COUNT));
    for (int32_t i = 0; i < DUST_SPECK_COUNT; ++i) {
        EXPECT_EQ(draws[i]->textures[0], dust.Texture(dust.Speck(i).texture));
        EXPECT_EQ(draws[i]->vertexShader, DUST_FVF);
        // _42 is the y translation of a row-vector matrix, so it ties each draw to its own speck
        // in order.
        EXPECT_FLOAT_EQ(draws[i]->world._42, dust.Speck(i).transform.m_Position.y);
    }
    auto quad = NullDeviceScope::VerticesOf<DustVertex>(*draws[0]);
    ASSERT_EQ(quad.size(), 4u);
    EXPECT_FLOAT_EQ(quad[0].x, -0.007f);
    EXPECT_FLOAT_EQ(quad[3].v, 1.0f);
}

// ---- bait fish -----------------------------------------------------------------

TEST_F(LakeLifeTest, BaitPositionsFilesGiveOneSchoolPerPointOrNone)
{
    const std::vector<D3DXVECTOR3> two = {{1, -2, 3}, {-10, -3, 4}};
    struct Case {
        const char* what;
        bool write;
        Bytes bytes;
        int result;
        uint32_t schools;
    };
    Bytes truncated = PositionsFile(two, 2);
    // Cuts the 28 bytes to 23: the count still says two, but the second point is incomplete.
    truncated.resize(truncated.size() - 5);
    // The file is complete and its count true; it is turned down only for being one over the
    // limit.
    Bytes tooMany =
        PositionsFile(std::vector<D3DXVECTOR3>(BAIT_MAX_SCHOOLS + 1, D3DXVECTOR3(0, -1, 0)), BAIT_MAX_SCHOOLS + 1);
    // Every case expects a result of 1: a missing or damaged positions file means a spot without
    // bait, not a failed load. No points are taken from a damaged file either, so a bad second
    // point also costs the first its school.
    const Case cases[] = {
        {"two points", true, PositionsFile(two, 2), 1, 2},
        {"no points", true, PositionsFile({}, 0), 1, 0},
        {"no file", false, {}, 1, 0},
        {"a short file", true, Bytes{1, 0}, 1, 0},
        {"a count the file does not hold", true, PositionsFile(two, 3), 1, 0},
        {"a truncated point", true, truncated, 1, 0},
        {"more schools than any spot has", true, tooMany, 1, 0},
    };
    for (const Case& c : cases) {
        // Clears what the case before wrote, or "no file" would find it. The result is ignored
        // because the first time there may be nothing to remove.
        std::remove("data/Point3/bait_pos.dat");
        if (c.write) {
            ASSERT_TRUE(ScopedWorkDir::Write("data/Point3/bait_pos.dat", c.bytes));
        }
        CBaitSchools schools;
        EXPECT_EQ(schools.Load(Dev(), "data\\Point3\\", &m_Models, &m_Textures), c.result) << c.what;
        EXPECT_EQ(schools.Count(), c.schools) << c.what;
        // Run in the cases without schools as well, where both calls have to manage with an empty
        // list.
        schools.Update(ViewFromOrigin());
        schools.Draw(Dev());
    }
    CBaitSchools schools;
    // Written again because the last case left its oversized file in place.
    ASSERT_TRUE(ScopedWorkDir::Write("data/Point3/bait_pos.dat", PositionsFile(two, 2)));
    ASSERT_EQ(schools.Load(Dev(), "data\\Point3\\", &m_Models, &m_Textures), 1);
    EXPECT_STREQ(m_Models.m_Folder, "data\\cmn\\");
    for (uint32_t s = 0; s < 2; ++s) {
        const CBaitSchool& school = schools.School(s);
        EXPECT_FLOAT_EQ(school.Centre().x, two[s].x);
        EXPECT_EQ(school.m_Active, 0);
        // The fixture's small mesh has six indices, which makes two triangles.
        EXPECT_EQ(school.PrimitiveCount(), 2u);
        for (int32_t i = 0; i < BAIT_FISH_PER_SCHOOL; ++i) {
            D3DXVECTOR3 d = school.Fish(i).transform.m_Position - two[s];
            EXPECT_LE(std::fabs(d.x), 1.0f);
            EXPECT_LE(std::fabs(d.y), 0.5f);
            EXPECT_LE(std::fabs(d.z), 1.0f);
        }
    }
    schools.Release();
    EXPECT_EQ(schools.Count(), 0u);
}

TEST_F(LakeLifeTest, BaitWithoutItsModelFailsTheLoad)
{
    ASSERT_TRUE(ScopedWorkDir::Remove("data/cmn/bait.xop"));
    // One point is needed here: the positions are valid, so the missing model alone makes the load
    // fail, unlike a missing positions file, which still loads with no schools.
    ASSERT_TRUE(ScopedWorkDir::Write("data/Point1/bait_pos.dat", PositionsFile({{0, -2, 0}}, 1)));
    CBaitSchools schools;
    EXPECT_EQ(schools.Load(Dev(), "data\\Point1\\", &m_Models, &m_Textures), 0);
    EXPECT_EQ(schools.Count(), 0u);
}

TEST_F(LakeLifeTest, OnlySchoolsInSightMoveAndDraw)
{
    // The camera at the origin looking along +z; schools about it.
    auto at = [](float distance, float degrees) {
        // The angle is measured from +z toward +x: at(10, 64) is about (9.0, -2, 4.4).
        float a = degrees * 0.017453292f;
        return D3DXVECTOR3(distance * std::sin(a), -2.0f, distance * std::cos(a));
    };
    struct Case {
        const char* what;
        D3DXVECTOR3 centre;
        int32_t active;
    };
    // The cases straddle two limits. Off to the side, a school is in sight at 64 degrees from the
    // view direction but not at 66. Close by, it stays active even behind the camera, at 2 but not
    // at 5.
    const Case cases[] = {
        {"2 behind", {0, 0, -2}, 1},
        {"5 behind", {0, 0, -5}, 0},
        {"10 away at 64 degrees", at(10, 64), 1},
        {"10 away at 66 degrees", at(10, 66), 0},
        {"10 away at -64 degrees", at(10, -64), 1},
        {"straight ahead", at(30, 0), 1},
    };
    CPosList points;
    Bytes file;
    PutU32(file, static_cast<uint32_t>(std::size(cases)));
    for (const Case& c : cases) {
        PutF32(file, c.centre.x);
        PutF32(file, c.centre.y);
        PutF32(file, c.centre.z);
    }
    // The points go in straight from memory, so the test needs no positions file and can put
    // schools wherever it likes.
    ASSERT_EQ(points.LoadFromMemory(file.data(), file.size()), 1);
    CBaitSchools schools;
    ASSERT_EQ(schools.LoadFromPoints(Dev(), points, &m_Models, &m_Textures), 1);
    ASSERT_EQ(schools.Count(), std::size(cases));
    std::vector<D3DXVECTOR3> before;
    for (uint32_t s = 0; s < schools.Count(); ++s)
        before.push_back(schools.School(s).Fish(0).transform.m_Position);
    for (int step = 0; step < 50; ++step)
        schools.Update(ViewFromOrigin());
    // Cleared after the updates, so that the count below covers this one Draw alone.
    Null()->ClearCalls();
    schools.Draw(Dev());
    size_t expectedDraws = 0;
    for (uint32_t s = 0; s < schools.Count(); ++s) {
        EXPECT_EQ(schools.School(s).m_Active, cases[s].active) << cases[s].what;
        D3DXVECTOR3 moved = schools.School(s).Fish(0).transform.m_Position - before[s];
        if (!cases[s].active) {
            EXPECT_FLOAT_EQ(Vec3Length(moved), 0.0f) << cases[s].what << " stands still";
        }
        // Each fish is one draw, and four of the six cases are active, so the total is four times
        // BAIT_FISH_PER_SCHOOL.
        expectedDraws += cases[s].active ? BAIT_FISH_PER_SCHOOL : 0;
    }
    EXPECT_EQ(Null()->Draws().size(), expectedDraws);
}

TEST_F(LakeLifeTest, BaitFishDartAndGlideBackToTheirDrift)
{
    CPosList points;
    Bytes file = PositionsFile({{0, -2, 10}}, 1);
    ASSERT_EQ(points.LoadFromMemory(file.data(), file.size()), 1);
    CBaitSchools schools;
    ASSERT_EQ(schools.LoadFromPoints(Dev(), points, &m_Models, &m_Textures), 1);
    CBaitSchool& school = schools.School(0);
    // Set by hand because the test calls the school's own Update and skips the one on
    // CBaitSchools, which sets the flag from the view.
    school.m_Active = 1;
    for (int32_t i = 1; i < BAIT_FISH_PER_SCHOOL; ++i)
        school.Fish(i).transform.m_Position = school.Centre();
    BaitFish& f = school.Fish(0);
    // More than 1 from the centre with the centre straight ahead: a dart at once.
    f.transform.Reset();
    // Reset leaves the fish facing +z, so 2 toward -z from the centre is beyond the limit of 1
    // with the centre dead ahead.
    f.transform.m_Position = school.Centre() + D3DXVECTOR3(0, 0, -2);
    school.Update();
    ASSERT_EQ(f.state, BAIT_DART);
    ASSERT_GE(f.dartCounter, 5);
    ASSERT_LE(f.dartCounter, 7);
    // A dart with counter 5 moves forward on 6 steps, then glides.
    f.dartCounter = 5;
    // The fixed counter makes the count exact: 5 down to 0 is 6 steps, where the random 5 to 7
    // would give 6 to 8.
    int darts = 0;
    while (f.state == BAIT_DART && darts < 20) {
        school.Update();
        ++darts;
    }
    EXPECT_EQ(darts, 6);
    EXPECT_EQ(f.state, BAIT_GLIDE);
    EXPECT_GT(f.velocity.z, 0.009f) << "darts build up speed";
    int glides = 0;
    while (f.state == BAIT_GLIDE && glides < 1000) {
        school.Update();
        ++glides;
    }
    EXPECT_EQ(f.state, BAIT_DRIFT);
    // The glide ends at a speed of about 0.0001. Dividing by 0.97 allows for the limit being
    // tested before or after a step's 3 percent loss, and 1e-7 for rounding.
    EXPECT_LT(Vec3Length(f.velocity), 0.0001f / 0.97f + 1e-7f);
    // Falling from 0.009 to 0.0001 at 0.97 a step takes about 148 steps, so 100 is a comfortable
    // lower bound.
    EXPECT_GT(glides, 100) << "3 percent a step takes a while";
}
