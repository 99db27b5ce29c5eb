/*
 * Runs the five lake spots as whole outings on the null device and checks what each sets up and
 * draws. The setup tests compare lights, fog, sky and water tiles with tables whose rows are spots
 * and whose columns are times of day. The drawing tests read the device's call log, where each
 * draw carries the render states in force at that moment. Outings start with a log limit of 0, so
 * a test raises the limit and clears the log before the calls it wants to read.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "host/gfx/null/NullDevice.h"
#include "stage/play/StageOuting.h"
#include "stage/play/spots/StagePoint.h"
#include "world/tackle/FishingLine.h"

namespace {

// The profile counts spots from 0 while the tests count from 1, so callers looping over spots pass
// spot - 1.
void FreeFishingAt(int32_t lakeSpot, CPlayerProfile& p)
{
    p.m_GameMode = GAME_MODE_FREE_FISHING;
    p.m_LakeSpot = lakeSpot;
}

// Colours packed as 0xRRGGBB, without alpha; ExpectSun unpacks them.
struct Sun {
    uint32_t diffuse, ambient;
};
// Channels on the 0 to 255 scale, which the fog control holds unscaled, unlike the sun's 0 to 1.
struct Fog {
    float r, g, b, density;
};

// The lake spots' presets, one row per spot 1 to 5 and presets 0 to 2.
const Sun kSunFine[5][3] = {
    {{0xA6A688, 0x82826E}, {0xF0F0F0, 0xA0A0A0}, {0xA69C88, 0x827864}},
    {{0xA6A688, 0x82826E}, {0xF0F0F0, 0xA0A0A0}, {0xA69C88, 0x827864}},
    {{0x969678, 0x787864}, {0xCCCCCC, 0x828282}, {0x968C78, 0x6E6450}},
    {{0x969678, 0x787864}, {0xCCCCCC, 0x828282}, {0x968C78, 0x6E6450}},
    {{0x969678, 0x787864}, {0xCCCCCC, 0x828282}, {0x968C78, 0x6E6450}},
};
// Under cloud, in rain and by night one row serves every spot that has that light.
const Sun kSunCloudy[3] = {{0x6E6E6E, 0x606060}, {0x828282, 0x6E6E6E}, {0x6E6E6E, 0x606060}};
const Sun kSunRain[3] = {{0x5A5A5A, 0x555555}, {0x6E6E6E, 0x646464}, {0x5A5A5A, 0x555555}};
const Sun kSunNight[3] = {{0x303040, 0x202030}, {0x202030, 0x202030}, {0x404030, 0x303020}};
// Spots 1 and 2 use the near row and spots 3 to 5 the far one, which differs only in the middle
// time of day.
const Sun kUnderNear[3] = {{0x669999, 0x4C664C}, {0x669999, 0x4C664C}, {0x669999, 0x4C664C}};
const Sun kUnderFar[3] = {{0x669999, 0x4C664C}, {0x8686B9, 0x6C6C86}, {0x669999, 0x4C664C}};
// The first and last diffuse colours differ by one step in green and blue (0x4B and 0x4C), which
// the comparison does tell apart.
const Sun kUnderNight[3] = {{0x324B4B, 0x263226}, {0x43435C, 0x363643}, {0x324C4C, 0x263226}};

const Fog kFogFine[5][3] = {
    {{129, 118, 115, 0.007f}, {128, 128, 128, 0.002f}, {128, 42, 20, 0.0058f}},
    {{109, 96, 92, 0.005f}, {121, 123, 125, 0.0045f}, {131, 46, 20, 0.0037f}},
    {{115, 117, 129, 0.006f}, {111, 115, 125, 0.0045f}, {128, 45, 23, 0.005f}},
    {{115, 117, 129, 0.006f}, {111, 115, 125, 0.0045f}, {128, 45, 23, 0.005f}},
    {{115, 117, 129, 0.006f}, {111, 115, 125, 0.0045f}, {128, 45, 23, 0.005f}},
};
// Cloudy and rain share their colours at every spot; the densities differ.
const float kCloudyDensity[5][3] = {{0.018f, 0.015f, 0.017f},
                                    {0.018f, 0.015f, 0.017f},
                                    {0.016f, 0.014f, 0.017f},
                                    {0.006f, 0.005f, 0.007f},
                                    {0.012f, 0.011f, 0.013f}};
const float kRainDensity[5][3] = {{0.02f, 0.018f, 0.019f},
                                  {0.02f, 0.018f, 0.019f},
                                  {0.02f, 0.018f, 0.019f},
                                  {0.008f, 0.007f, 0.009f},
                                  {0.016f, 0.015f, 0.017f}};
// One grey level for each time of day, used for red, green and blue alike.
const float kCloudyGrey[3] = {70, 90, 60};
const float kRainGrey[3] = {60, 70, 50};
const Fog kFogNight[3] = {{32, 32, 32, 0.012f}, {32, 32, 32, 0.015f}, {32, 32, 32, 0.012f}};
const Fog kUnderFog[5][3] = {
    {{16, 56, 56, 0.1f}, {16, 56, 56, 0.1f}, {16, 56, 56, 0.1f}},
    {{16, 56, 56, 0.1f}, {16, 56, 56, 0.1f}, {16, 56, 56, 0.1f}},
    {{16, 32, 48, 0.1f}, {16, 32, 48, 0.1f}, {16, 32, 48, 0.1f}},
    {{16, 32, 48, 0.16f}, {16, 32, 48, 0.08f}, {16, 32, 48, 0.16f}},
    {{16, 32, 48, 0.16f}, {16, 32, 48, 0.08f}, {16, 32, 48, 0.16f}},
};
const Fog kUnderFogNight[3] = {{8, 32, 48, 0.3f}, {8, 32, 48, 0.3f}, {8, 32, 48, 0.3f}};

// Tiles along one side of the square water grid: 3 makes 9 tiles and 7 makes 49.
const int32_t kTilesAcross[5] = {3, 7, 3, 7, 3};
const float kTileSize[5] = {45, 30, 45, 30, 45};
// The same colours as the day's underwater fog, 0x103838 being 16, 56, 56. By night the fog
// changes to 8, 32, 48 but this colour stays.
const D3DCOLOR kUnderwaterColour[5] = {0xFF103838, 0xFF103838, 0xFF102030, 0xFF102030, 0xFF102030};

// Taking the array by reference fixes its length at three, so a table row of another size does not
// compile. Each byte is scaled to 0 to 1: the red of 0xA6A688 is 0xA6, or 166, and must read 166 /
// 255, about 0.651.
void ExpectSun(const CSunLight& light, const Sun (&presets)[3])
{
    for (int32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const uint32_t d = presets[i].diffuse;
        const uint32_t a = presets[i].ambient;
        EXPECT_FLOAT_EQ(light.DiffusePreset(i).r, ((d >> 16) & 0xFF) / 255.0f);
        EXPECT_FLOAT_EQ(light.DiffusePreset(i).g, ((d >> 8) & 0xFF) / 255.0f);
        EXPECT_FLOAT_EQ(light.DiffusePreset(i).b, (d & 0xFF) / 255.0f);
        EXPECT_FLOAT_EQ(light.AmbientPreset(i).r, ((a >> 16) & 0xFF) / 255.0f);
        EXPECT_FLOAT_EQ(light.AmbientPreset(i).g, ((a >> 8) & 0xFF) / 255.0f);
        EXPECT_FLOAT_EQ(light.AmbientPreset(i).b, (a & 0xFF) / 255.0f);
    }
    EXPECT_FLOAT_EQ(light.Direction.x, -1.0f);
    EXPECT_FLOAT_EQ(light.Direction.z, -1.0f);
}

// Compares the channels as they stand; dividing by 255 here as ExpectSun does would fail every
// coloured preset.
void ExpectFog(const CFogControl& fog, const Fog (&presets)[3])
{
    for (int32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(fog.m_ColourPresets[i].r, presets[i].r);
        EXPECT_FLOAT_EQ(fog.m_ColourPresets[i].g, presets[i].g);
        EXPECT_FLOAT_EQ(fog.m_ColourPresets[i].b, presets[i].b);
        EXPECT_FLOAT_EQ(fog.m_DensityPresets[i], presets[i].density);
    }
}

// For the plain grey lights: one number stands for the diffuse level, and the ambient part must be
// black.
void ExpectLight(const CLight& light, float diffuse, float dx, float dy, float dz)
{
    EXPECT_FLOAT_EQ(light.Diffuse.r, diffuse);
    EXPECT_FLOAT_EQ(light.Diffuse.b, diffuse);
    EXPECT_FLOAT_EQ(light.Diffuse.a, 1.0f);
    EXPECT_FLOAT_EQ(light.Ambient.r, 0.0f);
    EXPECT_FLOAT_EQ(light.Ambient.a, 1.0f);
    EXPECT_FLOAT_EQ(light.Direction.x, dx);
    EXPECT_FLOAT_EQ(light.Direction.y, dy);
    EXPECT_FLOAT_EQ(light.Direction.z, dz);
}

// The cast is unchecked and relies on StageOuting starting the application on the null device.
NullDevice& Null(StageOuting& outing) { return *static_cast<NullDevice*>(outing.App().m_Device); }

uint32_t State(IDirect3DDevice8* device, D3DRENDERSTATETYPE state)
{
    uint32_t value = 0;
    device->GetRenderState(state, &value);
    return value;
}

} // namespace

TEST(StagePoint, SetupFillsTheSpotsPresetsByWeatherTimeOfDayAndNightEvent)
{
    // Indexed by the weather value, so the order must follow the WEATHER_ constants.
    const int32_t kLightPresets[3] = {LIGHT_PRESET_FINE, LIGHT_PRESET_CLOUDY, LIGHT_PRESET_RAIN};
    // Each spot and goal gets its own outing, and the nine weather and time pairs are then set one
    // after another in it. A value left over from the previous pair therefore shows up as a
    // mismatch.
    for (int32_t spot = 1; spot <= 5; ++spot) {
        // Free fishing has no goal; the event's heavy bag is fished by night
        // at the far spots.
        for (const int32_t goal : {0, 4}) {
            SCOPED_TRACE(::testing::Message() << "spot " << spot << " goal " << goal);
            StageOuting outing;
            ASSERT_TRUE(outing.Start([&](CPlayerProfile& p) {
                // Sets the spot as well as the mode; a goal then changes the mode to the event and
                // keeps the spot.
                FreeFishingAt(spot - 1, p);
                if (goal != 0) {
                    p.m_GameMode = GAME_MODE_EVENT;
                    p.m_EventChoice = goal;
                }
            }));
            const CSpotProbe point(*dynamic_cast<CStagePoint*>(outing.Stage()));
            CStageProbe s = outing.Probe();
            ASSERT_EQ(s.GetPointNumber(), spot);
            const int32_t i = spot - 1;
            for (const int32_t weather : {WEATHER_FINE, WEATHER_CLOUDY, WEATHER_RAIN}) {
                for (const int32_t phase : {0, 1, 2}) {
                    SCOPED_TRACE(::testing::Message() << "weather " << weather << " phase " << phase);
                    ASSERT_EQ(outing.Situation().SetWeatherAndTimeOfDay(weather, phase), 1);
                    const int32_t preset = kLightPresets[weather];
                    ASSERT_EQ(s.m_LightPreset, preset);
                    // Night depends on the goal and the spot alone, so at spots 3 to 5 the heavy
                    // bag must give the same night values for all nine pairs.
                    const bool night = goal == 4 && spot >= 3;
                    EXPECT_EQ(point.m_Night, night ? 1u : 0u);
                    EXPECT_EQ(s.m_Birds.m_Shown, night ? 0 : 1);
                    EXPECT_EQ(point.m_UnderwaterColour, kUnderwaterColour[i]);
                    // In fine weather the sky state is the time of day, 0 to 2; in cloud or rain
                    // it is the light preset's own number, and by night it is 5 whatever the other
                    // two say.
                    EXPECT_EQ(s.m_Sky.State(), night ? 5 : (preset == LIGHT_PRESET_FINE ? phase : preset));

                    if (night) {
                        ExpectSun(s.m_SunLight, kSunNight);
                        ExpectSun(s.m_UnderwaterSunLight, kUnderNight);
                        ExpectFog(s.m_Fog, kFogNight);
                        ExpectFog(s.m_UnderwaterFog, kUnderFogNight);
                    } else {
                        if (preset == LIGHT_PRESET_FINE) {
                            ExpectSun(s.m_SunLight, kSunFine[i]);
                            ExpectFog(s.m_Fog, kFogFine[i]);
                        } else {
                            const bool cloudy = preset == LIGHT_PRESET_CLOUDY;
                            ExpectSun(s.m_SunLight, cloudy ? kSunCloudy : kSunRain);
                            Fog grey[3];
                            for (int32_t k = 0; k < 3; ++k) {
                                const float c = cloudy ? kCloudyGrey[k] : kRainGrey[k];
                                // Builds the row ExpectFog needs from a grey and a density: cloudy
                                // at spot 4 with k = 1 gives 90, 90, 90 at 0.005.
                                grey[k] = {c, c, c, cloudy ? kCloudyDensity[i][k] : kRainDensity[i][k]};
                            }
                            ExpectFog(s.m_Fog, grey);
                        }
                        // The weather plays no part under water; by day the spot alone picks the
                        // light and the fog.
                        ExpectSun(s.m_UnderwaterSunLight, spot <= 2 ? kUnderNear : kUnderFar);
                        ExpectFog(s.m_UnderwaterFog, kUnderFog[i]);
                    }
                    // The time of day's preset is the one in force.
                    EXPECT_FLOAT_EQ(s.m_SunLight.Diffuse.r, s.m_SunLight.DiffusePreset(phase).r);
                    EXPECT_FLOAT_EQ(s.m_UnderwaterSunLight.Ambient.g, s.m_UnderwaterSunLight.AmbientPreset(phase).g);
                    // A fresh flare given the same preset serves as the reference, so the flare
                    // colours need no table here.
                    CLensFlare flare;
                    flare.SetPreset(phase);
                    EXPECT_EQ(s.m_LensFlare.Colour(), flare.Colour());
                }
            }
            ExpectLight(s.m_WhiteLight, 1.0f, -1, -1, -1);
            ExpectLight(s.m_UpLight, 0.8f, 0, 1, 0);
            ASSERT_EQ(s.m_WaterSurface.TileCount(), kTilesAcross[i] * kTilesAcross[i]);
            const D3DXMATRIX* tiles = s.m_WaterSurface.TileMatrices();
            // _41 and _43 are a matrix's x and z translation. Tiles run along x first, and each
            // new row lies one tile size lower in z: at spot 1, tiles[3] is 45 below tiles[0].
            EXPECT_FLOAT_EQ(tiles[1]._41 - tiles[0]._41, kTileSize[i]);
            EXPECT_FLOAT_EQ(tiles[0]._43 - tiles[kTilesAcross[i]]._43, kTileSize[i]);
            EXPECT_FLOAT_EQ(s.m_CameraRig.Camera().m_Position.y, 1.7f);
            if (spot == 4) {
                EXPECT_FLOAT_EQ(s.BoatPosition().x, -16.0f);
                EXPECT_FLOAT_EQ(s.BoatPosition().z, 5.05f);
            }
        }
    }
}

// Looks at the night straight after the start, with no weather set afterwards, so the stage's own
// setup must have chosen it.
TEST(StagePoint, NightEventComesOnlyAtTheFarSpots)
{
    for (int32_t spot = 1; spot <= 5; ++spot) {
        SCOPED_TRACE(spot);
        StageOuting outing;
        ASSERT_TRUE(outing.Start([&](CPlayerProfile& p) {
            p.m_GameMode = GAME_MODE_EVENT;
            p.m_LakeSpot = spot - 1;
            p.m_EventChoice = 4;
        }));
        CSpotProbe point(*dynamic_cast<CStagePoint*>(outing.Stage()));
        CStageProbe s = outing.Probe();
        EXPECT_EQ(point.m_Night, spot >= 3 ? 1u : 0u);
        EXPECT_EQ(s.m_Sky.State() == 5, spot >= 3);
        EXPECT_EQ(s.m_Birds.m_Shown, spot >= 3 ? 0 : 1);
    }
}

TEST(StagePoint, SpotOneWaterfallHoldsStillInThePauseMenuAndSettings)
{
    StageOuting outing;
    ASSERT_TRUE(outing.Start([](CPlayerProfile& p) { FreeFishingAt(0, p); }));
    const CSpotProbe point(*dynamic_cast<CStagePoint*>(outing.Stage()));
    CStageProbe s = outing.Probe();
    // Updates the spot once and tells whether the river's vertices changed, byte for byte. An
    // empty river would compare as unchanged and let the still cases pass for nothing, hence the
    // check that it has vertices.
    auto moves = [&]() {
        const std::vector<RiverVertex> before = point.m_Waterfall->RiverCopy(0);
        outing.Situation().UpdateSpot();
        EXPECT_FALSE(before.empty());
        return std::memcmp(before.data(), point.m_Waterfall->RiverCopy(0).data(),
                           before.size() * sizeof(RiverVertex)) != 0;
    };
    // Free play comes first to prove that the comparison can see movement; without it the two
    // still cases would mean little.
    ASSERT_EQ(s.m_StageState, STAGE_FREE_PLAY);
    EXPECT_TRUE(moves()) << "in free play";
    ASSERT_TRUE(outing.OpenPauseMenu());
    EXPECT_FALSE(moves()) << "in the pause menu";
    outing.ChoosePauseItem(PAUSE_ITEM_DISPLAY);
    // An ASSERT failing inside ChoosePauseItem returns from that helper only, so the state is
    // asserted again here.
    ASSERT_EQ(s.m_StageState, STAGE_DISPLAY_SETTINGS);
    EXPECT_FALSE(moves()) << "in the display settings";
}

namespace {

// The traces print these as 0, 1 and 2.
enum PassKind { PASS_DAY, PASS_NIGHT, PASS_UNDER };

// Free fishing at the spot for the day and under-water passes; the event's
// heavy bag, fished by night, for the night pass.
bool StartForPass(StageOuting& outing, int32_t spot, PassKind kind)
{
    // Night needs spot 3 or above; the callers skip the night pass for the nearer spots.
    return outing.Start([&](CPlayerProfile& p) {
        FreeFishingAt(spot - 1, p);
        if (kind == PASS_NIGHT) {
            p.m_GameMode = GAME_MODE_EVENT;
            p.m_EventChoice = 4;
        }
    });
}

// Renders one pass of the spot and returns the calls it made.
std::deque<NullGfxCall> RenderPass(StageOuting& outing, PassKind kind, PlayPhase phase)
{
    const CSpotProbe point(*dynamic_cast<CStagePoint*>(outing.Stage()));
    CStageProbe s = outing.Probe();
    NullDevice& device = Null(outing);
    if (kind == PASS_UNDER) {
        // The camera taken under water, the view switched with it.
        const D3DXVECTOR3 eye = s.m_CameraRig.Camera().m_Position;
        // Lowers the eye to y = -1 and keeps its x, z and target. The view update must follow,
        // since the rig's under-water flag is read just below.
        outing.Situation().PlaceCamera(D3DXVECTOR3(eye.x, -1.0f, eye.z), s.m_CameraRig.Target());
        outing.Situation().UpdateCameraView();
    }
    // EXPECT rather than ASSERT, because a function that returns a value cannot use gtest's fatal
    // checks.
    EXPECT_EQ(s.m_CameraRig.UnderWater(), kind == PASS_UNDER ? 1 : 0);
    EXPECT_EQ(point.m_Night, kind == PASS_NIGHT ? 1u : 0u);
    // The phase decides where the fishing line falls in the drawing order, so it is set before the
    // pass is rendered.
    outing.Situation().EnterPhase(phase);
    // States a pass must set for itself.
    device.SetRenderState(D3DRS_ZENABLE, 1);
    // Deliberately not the SRCALPHA that the tests expect at the end, so a pass that relied on a
    // leftover blend state would fail.
    device.SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
    device.SetLogLimit(100000);
    device.ClearCalls();
    device.BeginScene();
    outing.Situation().RenderSpotScene(&device);
    device.EndScene();
    // Copied while the log is still open, so the result does not depend on what lowering the limit
    // does to the device's own list.
    std::deque<NullGfxCall> calls = device.Calls();
    device.SetLogLimit(0);
    return calls;
}

} // namespace

TEST(StagePoint, EachPassClearsAndLeavesItsStates)
{
    for (int32_t spot = 1; spot <= 5; ++spot) {
        for (const PassKind kind : {PASS_DAY, PASS_NIGHT, PASS_UNDER}) {
            if (kind == PASS_NIGHT && spot < 3) {
                continue;
            }
            SCOPED_TRACE(::testing::Message() << "spot " << spot << " pass " << kind);
            StageOuting outing;
            ASSERT_TRUE(StartForPass(outing, spot, kind));
            const CSpotProbe point(*dynamic_cast<CStagePoint*>(outing.Stage()));
            outing.Steps(3);
            const std::deque<NullGfxCall> calls = RenderPass(outing, kind, PHASE_BOAT_AND_AIM);
            IDirect3DDevice8* device = outing.App().m_Device;
            // Read back from the device once the pass is over: these are the states that whatever
            // draws next will inherit.
            EXPECT_EQ(State(device, D3DRS_LIGHTING), 1u);
            EXPECT_EQ(State(device, D3DRS_FOGENABLE), 1u);
            EXPECT_EQ(State(device, D3DRS_ZENABLE), 1u);
            EXPECT_EQ(State(device, D3DRS_ZWRITEENABLE), 1u);
            EXPECT_EQ(State(device, D3DRS_SRCBLEND), static_cast<uint32_t>(D3DBLEND_SRCALPHA));
            EXPECT_EQ(State(device, D3DRS_DESTBLEND), static_cast<uint32_t>(D3DBLEND_INVSRCALPHA));
            EXPECT_EQ(State(device, D3DRS_CULLMODE), static_cast<uint32_t>(D3DCULL_CCW));
            // Under water only spot 1 switches blending off at the end.
            const uint32_t blend = kind == PASS_UNDER && spot >= 2 ? 1u : 0u;
            EXPECT_EQ(State(device, D3DRS_ALPHABLENDENABLE), blend);

            std::vector<std::pair<uint32_t, uint32_t>> clears;
            for (const NullGfxCall& c : calls) {
                if (c.name == "Clear") {
                    // Arguments 1 and 2 of Clear are its flags and its colour; 0 is the rectangle
                    // count.
                    clears.emplace_back(c.args.at(1), c.args.at(2));
                }
            }
            const uint32_t both = D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER;
            using Clears = std::vector<std::pair<uint32_t, uint32_t>>;
            if (kind == PASS_UNDER) {
                // The whole list is compared, so the number and order of clears matter too. Under
                // water the pass opens with the full clear; above water a depth clear comes before
                // it. Both end on depth alone.
                EXPECT_EQ(clears, (Clears{{both, point.m_UnderwaterColour}, {D3DCLEAR_ZBUFFER, 0}}));
            } else {
                EXPECT_EQ(clears,
                          (Clears{{D3DCLEAR_ZBUFFER, 0}, {both, point.m_UnderwaterColour}, {D3DCLEAR_ZBUFFER, 0}}));
            }
        }
    }
}

TEST(StagePoint, WaterGridLineAndFlareDrawWithThePassStates)
{
    // One near and one far spot. Spot 2 has no night, which leaves three outings with two phases
    // each.
    for (int32_t spot : {2, 4}) {
        for (const PassKind kind : {PASS_DAY, PASS_NIGHT}) {
            if (kind == PASS_NIGHT && spot < 3) {
                continue;
            }
            StageOuting outing;
            ASSERT_TRUE(StartForPass(outing, spot, kind));
            CStageProbe s = outing.Probe();
            outing.Steps(3);
            for (const PlayPhase phase : {PHASE_BOAT_AND_AIM, PHASE_CATCH_SHOWN}) {
                SCOPED_TRACE(::testing::Message() << "spot " << spot << " pass " << kind << " phase " << phase);
                const std::deque<NullGfxCall> calls = RenderPass(outing, kind, phase);
                // -1 means not found. The index is raised before use and so starts at 1, which
                // makes any value above 0 a find. It counts every logged call, but only the order
                // matters.
                int gridAt = -1;
                int lineAt = -1;
                int lastLitDraw = -1;
                int flareDraws = 0;
                int index = 0;
                for (const NullGfxCall& c : calls) {
                    ++index;
                    if (!c.IsDraw() || !c.drawn) {
                        continue;
                    }
                    const auto& rs = c.renderStates;
                    // The water grid is known by the reflection texture on stage 0. The null test
                    // keeps untextured draws from matching if that texture is missing.
                    if (c.textures[0] && c.textures[0] == s.m_ReflectionTexture.Texture()) {
                        gridAt = index;
                        EXPECT_EQ(rs[D3DRS_ZENABLE], 0u);
                        EXPECT_EQ(rs[D3DRS_ALPHABLENDENABLE], 1u);
                        EXPECT_EQ(rs[D3DRS_CULLMODE], static_cast<uint32_t>(D3DCULL_CCW));
                        // By night the grid stays lit, as the night pass leaves lighting.
                        EXPECT_EQ(rs[D3DRS_LIGHTING], kind == PASS_NIGHT ? 1u : 0u);
                    }
                    // The fishing line is the line strip in its own vertex format.
                    if (c.vertexShader == LINE_FVF && c.args.at(0) == D3DPT_LINESTRIP) {
                        lineAt = index;
                        EXPECT_EQ(rs[D3DRS_ZENABLE], 0u);
                        EXPECT_EQ(rs[D3DRS_LIGHTING], 0u);
                        EXPECT_EQ(rs[D3DRS_FOGENABLE], 0u);
                    }
                    // Recognised by states alone: lit, depth tested and written, culled clockwise,
                    // and after the water grid. Each match overwrites the last, so the final one
                    // remains.
                    if (rs[D3DRS_LIGHTING] && rs[D3DRS_ZENABLE] && rs[D3DRS_ZWRITEENABLE] &&
                        rs[D3DRS_CULLMODE] == D3DCULL_CW && gridAt > 0) {
                        lastLitDraw = index; // the angler and the boat among them
                    }
                    // Additive blending is taken as the flare's mark. The count is checked by
                    // night only, when there must be none.
                    if (rs[D3DRS_SRCBLEND] == D3DBLEND_SRCALPHA && rs[D3DRS_DESTBLEND] == D3DBLEND_ONE) {
                        ++flareDraws;
                    }
                }
                EXPECT_GT(gridAt, 0);
                // Fatal, because a -1 left in either position would make the order test below
                // meaningless.
                ASSERT_GT(lineAt, 0);
                ASSERT_GT(lastLitDraw, 0);
                // Before the catch is shown the line comes ahead of the angler and
                // the boat; from then on after them.
                EXPECT_EQ(lineAt > lastLitDraw, phase >= PHASE_CATCH_SHOWN);
                if (kind == PASS_NIGHT) {
                    EXPECT_EQ(flareDraws, 0);
                }
            }
        }
    }
}

TEST(StagePoint, ReflectionRendersOnEverySecondFrameAboveWater)
{
    StageOuting outing;
    ASSERT_TRUE(outing.Start([](CPlayerProfile& p) { FreeFishingAt(2, p); }));
    NullDevice& device = Null(outing);
    outing.Steps(3);
    int reflections = 0;
    for (int frame = 0; frame < 10; ++frame) {
        // Opened and cleared for each frame, so the log holds the calls of a single step.
        device.SetLogLimit(100000);
        device.ClearCalls();
        outing.Step();
        int targets = 0;
        for (const NullGfxCall& c : device.Calls()) {
            targets += c.name == "SetRenderTarget";
        }
        // Counts frames, not calls: a frame that switches the target to the texture and back still
        // adds 1.
        reflections += targets > 0;
    }
    device.SetLogLimit(0);
    // Ten frames hold five reflections whichever frame the alternation starts on, so the three
    // steps above do not affect the count.
    EXPECT_EQ(reflections, 5);
}
