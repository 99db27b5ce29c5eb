/*
 * Checks the two shapes of the water surface on a device that records draw calls: a screen-space
 * grid that carries the reflection, and a layout of flat tiles seen from under water. Create
 * builds both from the tile counts, tile sizes and viewport; after that AnimateGrid moves the
 * grid's texture coordinates and NextFrame steps the tile texture, each on its own call count. The
 * grid's buffer must be given up before a device reset and rebuilt after it, and the tests read
 * vertices, indices, phases and matrices straight from the object.
 */
#include "world/environment/WaterSurface.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/TextureLibrary.h"
#include "support/NullDeviceScope.h"
#include "support/ScopedWorkDir.h"

namespace {

// Create is left to each test because the layout is part of what is tested. The water is declared
// last so that it is destroyed before its textures and the device.
class WaterSurfaceTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_Cwd.Ok()); }
    NullDeviceScope m_Gfx;
    ScopedWorkDir m_Cwd{TARNWICK_DATA_ROOT};
    CTextureLibrary m_Textures;
    CWaterSurface m_Water;
};

} // namespace

// The screen grid: positions, colours and coordinates by column and row.
TEST_F(WaterSurfaceTest, TheGridCoversTheScreenAndDarkensTowardsTheViewer)
{
    ASSERT_EQ(m_Water.Create(m_Gfx.Device(), 3, 3, 45, 45, &m_Textures), 1);
    struct Case {
        int i, r;
        float x, y;
        uint32_t colour;
        float u, v;
    };
    // Columns are 640 / 31 apart and rows 480 / 127, so column 16 lies at 330.32 and row 64 at
    // 241.89. Rows 0 to 64 are white; below that each row loses 4 grey levels, giving 0xFB at row
    // 65 and 255 - 4 x 63 = 3 at row 127. Alpha stays at 0x7F throughout.
    const Case cases[] = {
        {0, 0, 0, 0, 0x7FFFFFFFu, 0, 1},
        {31, 0, 640, 0, 0x7FFFFFFFu, 1, 0},
        {16, 64, 330.32257f, 241.88977f, 0x7FFFFFFFu, 16.0f / 31, 1 - 64.0f / 127},
        {5, 65, 103.22580f, 245.66928f, 0x7FFBFBFBu, 5.0f / 31, 1 - 65.0f / 127},
        {31, 127, 640, 480, 0x7F030303u, 1, 0},
    };
    const WaterGridVertex* grid = m_Water.GridVertices();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "column " << c.i << " row " << c.r);
        // Vertices are stored row by row, 32 to a row.
        const WaterGridVertex& v = grid[c.r * 32 + c.i];
        EXPECT_NEAR(v.x, c.x, 0.01f);
        EXPECT_NEAR(v.y, c.y, 0.01f);
        EXPECT_FLOAT_EQ(v.z, 0);
        EXPECT_FLOAT_EQ(v.rhw, 1);
        EXPECT_EQ(v.diffuse, c.colour);
        EXPECT_NEAR(v.u, c.u, 1e-6f);
        if (c.r > 0) {
            EXPECT_NEAR(v.v, c.v, 1e-6f);
        }
    }
    // Starting phases must lie within one turn, from about -pi to pi.
    for (int k = 0; k < WATER_GRID_VERTICES; ++k) {
        ASSERT_GE(m_Water.GridPhases()[k], -3.14f);
        ASSERT_LE(m_Water.GridPhases()[k], 3.141f);
    }
    // One strip: 127 rows of 64, joined by two repeated indices, each row
    // starting at an even position so that the strip keeps its turn.
    ASSERT_EQ(m_Water.GridIndexCount(), 8380);
    const uint16_t* idx = m_Water.GridIndices();
    // Each pair names the lower vertex first, then the one above it. Row 0 ends at 31, which is
    // repeated, then 64 is given twice to open the next row at position 66. The last row starts at
    // 126 x 66 = 8316 and ends at 8379.
    EXPECT_EQ(idx[0], 32);
    EXPECT_EQ(idx[1], 0);
    EXPECT_EQ(idx[63], 31);
    EXPECT_EQ(idx[64], 31);
    EXPECT_EQ(idx[65], 64);
    EXPECT_EQ(idx[66], 64);
    EXPECT_EQ(idx[67], 32);
    EXPECT_EQ(idx[8379], 126 * 32 + 31);
}

// The reflection shows on a screen-space strip whose triangles turn
// clockwise (the pass draws it under D3DCULL_CCW).
TEST_F(WaterSurfaceTest, TheGridTurnsClockwiseOnTheScreen)
{
    ASSERT_EQ(m_Water.Create(m_Gfx.Device(), 3, 3, 45, 45, &m_Textures), 1);
    const WaterGridVertex* g = m_Water.GridVertices();
    const uint16_t* idx = m_Water.GridIndices();
    int clockwise = 0, counter = 0;
    for (int t = 0; t + 2 < m_Water.GridIndexCount(); ++t) {
        const WaterGridVertex &a = g[idx[t]], &b = g[idx[t + 1]], &c = g[idx[t + 2]];
        // Screen y grows downwards, so a positive cross product means clockwise.
        float cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        // In a strip every second triangle is stored the other way round and Direct3D turns it
        // back, so its sign is flipped before counting.
        if (t % 2) cross = -cross;
        if (cross > 0)
            ++clockwise;
        else if (cross < 0)
            ++counter;
    }
    EXPECT_EQ(counter, 0);
    // A row of 64 indices gives 62 real triangles. The 504 others in the strip are the flat ones
    // at the joins; their area is zero, so they fall into neither count.
    EXPECT_EQ(clockwise, 127 * 62);
}

// Tile centres, rows from +z down and columns from -x up, for odd and even counts.
TEST_F(WaterSurfaceTest, TilesCoverTheLayoutCentredOnTheOrigin)
{
    struct Case {
        int across, deep;
        float w, d;
        float firstX, firstZ, lastX, lastZ;
    };
    // The first centre lies (count - 1) / 2 tiles from the origin. For 2 x 4 tiles of 10 x 20 that
    // is -0.5 x 10 = -5 on x and 1.5 x 20 = 30 on z.
    const Case cases[] = {
        {3, 3, 45, 45, -45, 45, 45, -45},
        {7, 7, 30, 30, -90, 90, 90, -90},
        {2, 4, 10, 20, -5, 30, 5, -30},
        {1, 1, 8, 8, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.across << " x " << c.deep);
        CWaterSurface water;
        ASSERT_EQ(water.Create(m_Gfx.Device(), c.across, c.deep, c.w, c.d, &m_Textures), 1);
        ASSERT_EQ(water.TileCount(), c.across * c.deep);
        const D3DXMATRIX* m = water.TileMatrices();
        EXPECT_FLOAT_EQ(m[0]._41, c.firstX);
        EXPECT_FLOAT_EQ(m[0]._43, c.firstZ);
        EXPECT_FLOAT_EQ(m[water.TileCount() - 1]._41, c.lastX);
        EXPECT_FLOAT_EQ(m[water.TileCount() - 1]._43, c.lastZ);
        // With a single column there is no neighbour along x to measure against.
        if (c.across > 1) {
            EXPECT_FLOAT_EQ(m[1]._41 - m[0]._41, c.w);
        }
        // Every tile is written: the extent reaches exactly half the layout.
        float minX = 1e9f, maxX = -1e9f;
        for (int t = 0; t < water.TileCount(); ++t) {
            minX = std::fmin(minX, m[t]._41 - c.w / 2);
            maxX = std::fmax(maxX, m[t]._41 + c.w / 2);
            EXPECT_FLOAT_EQ(m[t]._11, 1);
        }
        EXPECT_FLOAT_EQ(minX, -c.across * c.w / 2);
        EXPECT_FLOAT_EQ(maxX, c.across * c.w / 2);
    }
}

// The wobble runs on every second call, never on the screen's edges, and
// turns each phase by 0.128 one way or the other.
TEST_F(WaterSurfaceTest, TheWobbleRunsEverySecondStepAndKeepsTheEdges)
{
    ASSERT_EQ(m_Water.Create(m_Gfx.Device(), 3, 3, 45, 45, &m_Textures), 1);
    // Copies are needed because the grid is changed in place and the returned pointer would show
    // the new values.
    std::vector<WaterGridVertex> before(m_Water.GridVertices(), m_Water.GridVertices() + WATER_GRID_VERTICES);
    std::vector<float> phases(m_Water.GridPhases(), m_Water.GridPhases() + WATER_GRID_VERTICES);
    m_Water.AnimateGrid();
    // The whole array is compared byte for byte, so the first call may not touch any field of any
    // vertex.
    EXPECT_EQ(std::memcmp(before.data(), m_Water.GridVertices(), before.size() * sizeof(WaterGridVertex)), 0);
    m_Water.AnimateGrid();
    const WaterGridVertex* after = m_Water.GridVertices();
    for (int r : {0, 64, 127}) {
        EXPECT_FLOAT_EQ(after[r * 32].u, before[r * 32].u);
        EXPECT_FLOAT_EQ(after[r * 32 + 31].u, before[r * 32 + 31].u);
        EXPECT_FLOAT_EQ(after[r * 32 + 31].v, before[r * 32 + 31].v);
    }
    // Row 100, column 10 is an inner vertex low on the screen, where the wobble is strong. The u
    // swing grows with the square of the row, up to 0.012 here, while v grows in step with it and
    // reaches only 0.00008.
    const int k = 100 * 32 + 10;
    EXPECT_NEAR(after[k].u, 10.0f / 31 + std::cos(phases[k]) * 100 * 100 * 0.0000012f, 1e-6f);
    EXPECT_NEAR(after[k].v, 1 - 100.0f / 127 + std::sin(phases[k]) * 100 * 0.0000008f, 1e-6f);
    // The offsets above use the phase from before this turn. Index 3210 turns back and its
    // neighbour 3211 forward, so the two move against each other.
    EXPECT_NEAR(m_Water.GridPhases()[k], phases[k] - 0.128f, 1e-5f);
    EXPECT_NEAR(m_Water.GridPhases()[k + 1], phases[k + 1] + 0.128f, 1e-5f);
}

// A new window size: the grid spans it exactly, its colours kept.
TEST_F(WaterSurfaceTest, RestoreFollowsTheNewViewport)
{
    ASSERT_EQ(m_Water.Create(m_Gfx.Device(), 3, 3, 45, 45, &m_Textures), 1);
    // Direct3D 8 refuses a reset while resources in the default pool are still held, so the buffer
    // has to go first.
    m_Water.InvalidateDeviceObjects();
    m_Gfx.Null()->ClearCalls();
    // The reflection is null both here and in the draw after the restore, which does go through;
    // it is the absent buffer that stops this one.
    m_Water.DrawGrid(m_Gfx.Device(), nullptr);
    EXPECT_TRUE(m_Gfx.Null()->Draws().empty()) << "no buffer, no draw";
    // The scene is closed before the reset and opened again before the next draw.
    m_Gfx.Device()->EndScene();
    D3DPRESENT_PARAMETERS p = m_Gfx.Params();
    p.BackBufferWidth = 800;
    p.BackBufferHeight = 600;
    ASSERT_EQ(m_Gfx.Device()->Reset(&p), D3D_OK);
    ASSERT_EQ(m_Water.RestoreDeviceObjects(m_Gfx.Device()), D3D_OK);
    const WaterGridVertex* g = m_Water.GridVertices();
    EXPECT_NEAR(g[127 * 32 + 31].x, 800, 0.01f);
    EXPECT_NEAR(g[127 * 32 + 31].y, 600, 0.01f);
    EXPECT_EQ(g[127 * 32].diffuse, 0x7F030303u);
    m_Gfx.Device()->BeginScene();
    m_Gfx.Null()->ClearCalls();
    m_Water.DrawGrid(m_Gfx.Device(), nullptr);
    auto draws = m_Gfx.Null()->Draws();
    ASSERT_EQ(draws.size(), 1u);
    // Four floats of position, a four-byte colour and two texture coordinates make 28 bytes.
    EXPECT_EQ(draws[0]->stride, 28u);
    EXPECT_EQ(draws[0]->vertexShader, WATER_GRID_FVF);
}

// Under water: one fan of two triangles a tile, each under its own matrix,
// the frame moving on every fourth step.
TEST_F(WaterSurfaceTest, TilesDrawWithTheCurrentFrame)
{
    ASSERT_EQ(m_Water.Create(m_Gfx.Device(), 3, 3, 45, 45, &m_Textures), 1);
    // Seven calls reach frame 1 and the eighth frame 2. Another 4 x 28 calls add 28 frames, and 2
    // + 28 = 30 wraps to 0, so the cycle is 30 frames long.
    for (int s = 0; s < 7; ++s)
        m_Water.NextFrame();
    EXPECT_EQ(m_Water.TileTexture().Frame(), 1);
    m_Water.NextFrame();
    EXPECT_EQ(m_Water.TileTexture().Frame(), 2);
    for (int s = 0; s < 4 * 28; ++s)
        m_Water.NextFrame();
    EXPECT_EQ(m_Water.TileTexture().Frame(), 0);
    m_Gfx.Null()->ClearCalls();
    m_Water.Draw(m_Gfx.Device());
    auto draws = m_Gfx.Null()->Draws();
    ASSERT_EQ(draws.size(), 9u);
    // The draws follow the order of the tile matrices, from the corner at -x, +z to the one at +x,
    // -z.
    EXPECT_FLOAT_EQ(draws[0]->world._41, -45);
    EXPECT_FLOAT_EQ(draws[0]->world._43, 45);
    EXPECT_FLOAT_EQ(draws[8]->world._43, -45);
    EXPECT_EQ(draws[0]->textures[0], m_Water.TileTexture().FrameTexture(0));
    EXPECT_FLOAT_EQ(m_Water.TileTexture().Material().Diffuse.a, 0.3f);
    struct TileVertex {
        float x, y, z, nx, ny, nz, u, v;
    };
    auto quad = NullDeviceScope::VerticesOf<TileVertex>(*draws[0]);
    ASSERT_GE(quad.size(), 3u);
    // The normal points down, so the tile is lit from beneath, the side the diver sees.
    EXPECT_FLOAT_EQ(quad[0].ny, -1);
}

TEST(WaterSurfaceLoadTest, FailsWithoutTheWaterFrames)
{
    NullDeviceScope gfx;
    // An empty work folder holds no water frames, so Create has to return 0.
    ScopedWorkDir cwd;
    ASSERT_TRUE(cwd.Ok());
    CTextureLibrary textures;
    CWaterSurface water;
    EXPECT_EQ(water.Create(gfx.Device(), 3, 3, 45, 45, &textures), 0);
}
