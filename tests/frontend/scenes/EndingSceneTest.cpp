// The ending frame step by frame step on the null device and the null sound
// output on the virtual clock, with the generated data: the roll's and the
// sequence's checkpoints, the swimming bass, the music through activation
// changes, and the failures of Init.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/GameRandom.h"
#include "frontend/scenes/EndingScene.h"
#include "frontend/scenes/SceneTestSupport.h"
#include "support/AudioTestClock.h"
#include "support/NullDeviceScope.h"
#include "support/ScopedWorkDir.h"

namespace {

// Steps a scene by one frame and the clock with it.
void Step(CEndingScene& scene)
{
    // The clock moves before the update, so the scene sees the new time in the same frame; 17 ms
    // is roughly one frame at 60 per second.
    AudioTestClock::Advance(17);
    scene.Update(nullptr);
}

// Counts plays, not different sounds: a theme started again after a pause is counted a second
// time.
int32_t PlaysOfTheTheme(const std::vector<std::string>& played)
{
    int32_t n = 0;
    for (const std::string& name : played) {
        n += name == "data\\sound\\bgm12.wav";
    }
    return n;
}

} // namespace

TEST(EndingRollTest, PicturesStartRiseLeaveAndTheLastComesToRest)
{
    NullDeviceScope scope;
    CEndingRoll roll;
    ASSERT_EQ(roll.Load(scope.Device()), 1);
    // For each picture: the update in which it started, the updates it was
    // active, its last y while active, and the update in which it finished.
    int32_t started[ENDING_ROLL_PICTURES], activeFor[ENDING_ROLL_PICTURES] = {}, finishedAt[ENDING_ROLL_PICTURES];
    float lastY[ENDING_ROLL_PICTURES] = {};
    for (int32_t i = 0; i < ENDING_ROLL_PICTURES; ++i) {
        // -1 means not seen yet. Update 0 is a real answer, so zero could not serve for this.
        started[i] = finishedAt[i] = -1;
    }
    started[0] = 0;
    int32_t update = 0;
    // The limit of 9000 ends the loop for a roll that never finishes; the check on the update
    // count then fails instead of the test hanging.
    for (; update < 9000 && !roll.IsFinished(); ++update) {
        bool wasActive[ENDING_ROLL_PICTURES];
        for (int32_t i = 0; i < ENDING_ROLL_PICTURES; ++i) {
            // Taken before the update, because a picture that leaves during it is no longer active
            // afterwards, yet that update has to be counted for it.
            wasActive[i] = roll.Picture(i).active != 0;
        }
        roll.Update();
        for (int32_t i = 0; i < ENDING_ROLL_PICTURES; ++i) {
            const RollPicture& p = roll.Picture(i);
            if (started[i] < 0 && (p.active || p.finished)) {
                started[i] = update;
            }
            // The second condition adds the starting update, in which the picture was not active
            // beforehand. Both ends are therefore included: picture 1 runs from update 400 to
            // 1488, which is 1089 updates.
            if (wasActive[i] || (started[i] == update)) {
                ++activeFor[i];
            }
            // Skipped once the picture has gone, so the last place where it was shown is kept.
            if (p.active) {
                // Where the sprite was placed in this update (a sprite is
                // shifted by half a pixel; the viewport is 640 by 480).
                lastY[i] = p.sprite.Vertices()[0].y + 0.5f;
            }
            if (finishedAt[i] < 0 && p.finished) {
                finishedAt[i] = update;
            }
        }
    }
    struct Row {
        int32_t picture;
        int32_t start;
        int32_t updates; // in which it was updated, the finishing one included
        float lastDrawnY;
    };
    // Starts lie 400 updates apart, so picture 7 begins at 7 * 400 = 2800. A picture that rises
    // from 480 by half a unit is at 480 - 1087 * 0.5 = -63.5 when last shown; the next half unit
    // brings it to -64, and it is finished.
    const Row rows[] = {
        {0, 0, 1089, -63.5f},
        {1, 400, 1089, -63.5f},
        {7, 2800, 1089, -63.5f},
        {13, 5200, 1089, -63.5f},
        // The last rises from 820, rests at 224 after 1192 updates and
        // finishes in its 2401st update, still shown.
        {14, 5600, 2401, 224.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.picture);
        EXPECT_EQ(started[row.picture], row.start);
        EXPECT_EQ(activeFor[row.picture], row.updates);
        EXPECT_EQ(finishedAt[row.picture], row.start + row.updates - 1);
        EXPECT_FLOAT_EQ(lastY[row.picture], row.lastDrawnY);
    }
    // The last picture finishes in update 5600 + 2401 - 1 = 8000, and the loop counter moves on
    // once more before the loop ends.
    EXPECT_EQ(update, 8001) << "the roll finishes 8000 updates after its first";
    // Finished and active are separate flags: the last picture has both set, since it stays on
    // screen under the fade-out.
    EXPECT_EQ(roll.Picture(14).active, 1u);
    for (int32_t i = 0; i < 14; ++i) {
        EXPECT_EQ(roll.Picture(i).active, 0u) << i;
    }
}

// Gives each test the virtual clock, a null device, the sound objects and a scene. Members are
// built in the order they are declared and destroyed in reverse, so the scene goes before the
// device and sound it was given.
class EndingSceneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Sound.m_Ok);
        HostAudioNullSetRecording(true);
        // A fixed seed makes the fish's random choices the same in each run, which the counts and
        // limits in these tests rely on.
        GameSrand(5);
    }
    void TearDown() override { HostAudioNullSetRecording(false); }

    void Init()
    {
        ASSERT_EQ(m_Scene.Init(m_Scope.Device(), &m_Sound.m_Device, &m_Sound.m_Shared, &m_Sound.m_Profile), 1);
    }

    AudioTestClock m_Clock;
    NullDeviceScope m_Scope;
    SceneSound m_Sound;
    CEndingScene m_Scene;
};

TEST_F(EndingSceneTest, SequenceRunsFromBlackThroughTheRollToTheEndWithOrWithoutMusic)
{
    for (int32_t musicSwitch : {1, 0}) {
        SCOPED_TRACE(musicSwitch);
        m_Sound.m_Profile.m_MusicSwitch = musicSwitch;
        CEndingScene scene;
        ASSERT_EQ(scene.Init(m_Scope.Device(), &m_Sound.m_Device, &m_Sound.m_Shared, &m_Sound.m_Profile), 1);
        // The result is dropped on purpose: this empties the record, so the count at the end
        // covers only plays after Init.
        HostAudioNullTakePlayed();
        const D3DXVECTOR3 start = scene.m_Fish.m_Fish.m_Transform.m_Position;
        // The update in which each state began, and the one that set the done flag.
        int32_t began[4] = {0, -1, -1, -1};
        int32_t done = -1;
        bool stillWhileBlack = true;
        for (int32_t update = 0; update < 9000 && done < 0; ++update) {
            const int32_t before = scene.m_State;
            Step(scene);
            if (scene.m_State != before) {
                // The state's value is the index here, so the states reached must stay within the
                // four entries.
                began[scene.m_State] = update;
            }
            // Relies on the states being numbered in the order they are passed through, with the
            // black wait and the fade-in before ROLLING.
            if (scene.m_State < CEndingScene::ROLLING && scene.m_Fish.m_Fish.m_Transform.m_Position != start) {
                stillWhileBlack = false;
            }
            if (scene.m_Done) {
                done = update;
            }
            // Drawing once in 500 updates is enough, since the expected timings count updates and
            // not frames drawn.
            if (update % 500 == 0) {
                scene.Render(m_Scope.Device());
            }
        }
        // 121 updates of black; a 64-update fade-in; the roll's 8001; a
        // 128-update fade-out and 121 more.
        EXPECT_EQ(began[CEndingScene::FADING_IN], 121);
        EXPECT_EQ(began[CEndingScene::ROLLING], 121 + 64);
        EXPECT_EQ(began[CEndingScene::FADING_OUT], 121 + 64 + 8001);
        // The fade-out begins at 8186 and takes 128 updates. The closing wait of 121 then runs
        // from 8314 to 8434, so its last update is 120 after its first.
        EXPECT_EQ(done, 121 + 64 + 8001 + 128 + 120);
        EXPECT_TRUE(stillWhileBlack) << "the fish waits for the roll";
        EXPECT_NE(scene.m_Fish.m_Fish.m_Transform.m_Position, start) << "then it swims";
        EXPECT_EQ(scene.GetResult(), 0);
        EXPECT_EQ(scene.AllowsQuitOverlay(), 0);
        // The switch value doubles as the expected count: one play with music on, none with it
        // off.
        EXPECT_EQ(PlaysOfTheTheme(HostAudioNullTakePlayed()), musicSwitch);
        scene.DeleteDeviceObjects();
    }
}

TEST_F(EndingSceneTest, TheBassStaysInFrontOfTheCameraAndSwimsSkinned)
{
    Init();
    // 121 updates of black and 64 of fade-in bring the scene to the start of the roll, where the
    // fish begins to swim.
    for (int32_t i = 0; i < 185; ++i) {
        Step(m_Scene);
    }
    // Over the roll: the fish keeps coming back into view and keeps moving.
    int32_t inView = 0, moves = 0, glideSteps = 0;
    D3DXVECTOR3 last = m_Scene.m_Fish.m_Fish.m_Transform.m_Position;
    const uint32_t bone = 1;
    float bendMin = 1e9f, bendMax = -1e9f;
    for (int32_t i = 0; i < 6000; ++i) {
        // The action is read before the step that carries it out, and only in the first 200
        // updates, so that later glides do not add to the count of the first.
        glideSteps += m_Scene.m_Fish.m_Fish.m_Action == SWIM_GLIDE && i < 200;
        Step(m_Scene);
        const CFish& f = m_Scene.m_Fish.m_Fish;
        D3DXVECTOR3 p;
        D3DXVec3TransformCoord(&p, &f.m_Transform.m_Position, &m_Scene.m_Camera.m_View);
        // In view space z points away from the camera, so a point counts as in view when it is in
        // front, within about 31 degrees to either side and nearer than 60.
        inView += p.z > 0 && std::fabs(std::atan2(p.x, p.z)) < 0.55f && p.z < 60.0f;
        moves += f.m_Transform.m_Position != last;
        last = f.m_Transform.m_Position;
        const D3DXMATRIX* bones = f.m_Body.m_Animator.SkinMatrices();
        if (bones && f.m_Body.m_Animator.SkinMatrixCount() > bone) {
            // This element is the share of a bone's z axis that goes into x, so it changes as the
            // bone turns sideways. If no matrices ever came, the extremes would keep their
            // starting values and the final difference would be negative, which fails the test.
            bendMin = std::min(bendMin, bones[bone]._31);
            bendMax = std::max(bendMax, bones[bone]._31);
        }
        EXPECT_LT(f.m_Transform.m_Position.y, 4.5f) << "a leap ends a little above 3";
    }
    EXPECT_EQ(glideSteps, 120) << "the first glide";
    EXPECT_GT(inView, 6000 * 3 / 4);
    EXPECT_GT(moves, 5900);
    EXPECT_GT(bendMax - bendMin, 0.05f) << "the body bends as it swims";
}

// Each call of OnActivate flips between away and back. The rows check that a flip before the theme
// has started plays nothing, and that later flips pause and resume it.
TEST_F(EndingSceneTest, MusicFollowsActivationChangesOnlyOnceItHasStarted)
{
    struct Row {
        const char* what;
        int32_t musicSwitch;
        int32_t activationsDuringWait;
        bool playingAfterWait;
    };
    const Row rows[] = {
        {"switch on: the wait ends with the theme", 1, 0, true},
        {"changes during the wait start nothing", 1, 2, true},
        {"switch off: silent whatever the window does", 0, 2, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        m_Sound.m_Profile.m_MusicSwitch = row.musicSwitch;
        CEndingScene scene;
        ASSERT_EQ(scene.Init(m_Scope.Device(), &m_Sound.m_Device, &m_Sound.m_Shared, &m_Sound.m_Profile), 1);
        HostAudioNullTakePlayed();
        // Two changes are one trip away and back, so the window counts as active again when the
        // wait ends and the theme can start as usual.
        for (int32_t i = 0; i < row.activationsDuringWait; ++i) {
            scene.OnActivate();
            Step(scene);
            EXPECT_FALSE(scene.m_Music->IsPlaying());
        }
        while (scene.m_State == CEndingScene::WAITING) {
            Step(scene);
        }
        EXPECT_EQ(scene.m_Music->IsPlaying() != 0, row.playingAfterWait);
        // 20 frames of 17 ms let the theme play for 340 ms, so that the position at the stop is
        // above zero and a restart from the beginning would show.
        for (int32_t i = 0; i < 20; ++i) {
            Step(scene);
        }
        uint32_t atStop = 0, afterPause = 0, atResume = 0;
        IDirectSoundBuffer* buffer = scene.m_Music->GetBuffer(0);
        // Away from the window: the theme stops where it is.
        buffer->GetCurrentPosition(&atStop, nullptr);
        scene.OnActivate();
        EXPECT_FALSE(scene.m_Music->IsPlaying());
        // Half a second passes while the window is away; a buffer still playing would have moved
        // on by then.
        AudioTestClock::Advance(500);
        buffer->GetCurrentPosition(&afterPause, nullptr);
        // Back: it goes on from there, not from the start.
        scene.OnActivate();
        buffer->GetCurrentPosition(&atResume, nullptr);
        EXPECT_EQ(scene.m_Music->IsPlaying() != 0, row.playingAfterWait);
        EXPECT_EQ(afterPause, atStop);
        EXPECT_EQ(atResume, atStop);
        if (row.playingAfterWait) {
            EXPECT_GT(atStop, 0u);
        }
        // The start after the wait and the resume are recorded as one play each, hence two.
        EXPECT_EQ(PlaysOfTheTheme(HostAudioNullTakePlayed()), row.playingAfterWait ? 2 : 0);
        scene.DeleteDeviceObjects();
    }
}

TEST_F(EndingSceneTest, LeavingPutsTheDevicesLightBack)
{
    IDirect3DDevice8* device = m_Scope.Device();
    D3DLIGHT8 usual{};
    usual.Type = D3DLIGHT_DIRECTIONAL;
    usual.Diffuse = D3DCOLORVALUE{0.7f, 0.7f, 0.7f, 1.0f};
    usual.Direction = D3DVECTOR{-0.57735f, -0.57735f, -0.57735f};
    // Set before Init, because this is the light the scene has to find and bring back when it
    // leaves.
    device->SetLight(0, &usual);
    Init();
    D3DLIGHT8 light{};
    device->GetLight(0, &light);
    // Shows that the scene really put its own light in place; otherwise the last check would pass
    // without anything having been restored.
    EXPECT_FLOAT_EQ(light.Diffuse.r, 2.0f);
    m_Scene.DeleteDeviceObjects();
    device->GetLight(0, &light);
    EXPECT_FLOAT_EQ(light.Diffuse.r, 0.7f);
}

TEST_F(EndingSceneTest, ASurvivedResetClearsTheTrailAndDrawsOn)
{
    Init();
    for (int32_t i = 0; i < 300; ++i) {
        Step(m_Scene);
    }
    EXPECT_EQ(m_Scene.InvalidateDeviceObjects(), 0);
    EXPECT_EQ(m_Scene.m_ScreenQuad.m_Buffer, nullptr);
    EXPECT_EQ(m_Scene.RestoreDeviceObjects(m_Scope.Device()), 0);
    EXPECT_NE(m_Scene.m_ScreenQuad.m_Buffer, nullptr);
    EXPECT_NE(m_Scene.m_TrailTarget.m_Surface, nullptr);
    // A reset that cannot make the quad again leaves the scene without its
    // trail, still drawing the fish, the roll and the fader.
    m_Scene.InvalidateDeviceObjects();
    NullGfxFailCall("CreateVertexBuffer", 1, E_OUTOFMEMORY, 0);
    EXPECT_EQ(m_Scene.RestoreDeviceObjects(m_Scope.Device()), E_OUTOFMEMORY) << "the roll's sprites fail first";
    // The fault has to be cleared before the next round, which needs its first 17 buffers to be
    // made.
    NullGfxClearFaults();
    m_Scene.InvalidateDeviceObjects();
    // The number depends on the order in which the scene restores its buffers: one more buffer
    // ahead of the quad would move the failure to a different object.
    NullGfxFailCall("CreateVertexBuffer", 18, E_OUTOFMEMORY,
                    1); // 15 pictures, the fader, the trail's shade, then the quad
    // A lost trail is not an error on restore, so the scene reports success here, whereas Init
    // fails when the trail's depth surface cannot be made.
    EXPECT_EQ(m_Scene.RestoreDeviceObjects(m_Scope.Device()), 0);
    NullGfxClearFaults();
    EXPECT_EQ(m_Scene.m_ScreenQuad.m_Buffer, nullptr);
    // The target goes together with the quad, so the trail is either complete or off.
    EXPECT_EQ(m_Scene.m_TrailTarget.m_Surface, nullptr);
    Step(m_Scene);
    EXPECT_EQ(m_Scene.Render(m_Scope.Device()), 0);
}

// A folder with the generated files the ending reads, less one.
class EndingInitFailureTest : public ::testing::Test {
protected:
    // Makes the folder in the current directory and links the data files into it one by one, apart
    // from the excepted one. A ScopedWorkDir must already be in force, since the link names are
    // relative.
    static void LinkFolder(const std::string& folder, const std::string& except)
    {
        ASSERT_TRUE(ScopedWorkDir::MakeDir(folder));
        for (const auto& entry : std::filesystem::directory_iterator(std::string(TARNWICK_DATA_ROOT) + "/" + folder)) {
            const std::string name = folder + "/" + entry.path().filename().string();
            // The excepted name has to be written with its folder and forward slashes, as in the
            // table; an empty name matches nothing, so the folder is then complete.
            if (name != except) {
                std::filesystem::create_symlink(entry.path(), name);
            }
        }
    }
    static void LinkData(const std::string& except)
    {
        for (const char* folder : {"data/shuhen", "data/fish/lmbs", "data/sound", "data/shader"}) {
            LinkFolder(folder, except);
        }
    }
    NullDeviceScope m_Scope;
    SceneSound m_Sound;
};

TEST_F(EndingInitFailureTest, MissingFilesAndDeviceObjectsFailTheScene)
{
    ASSERT_TRUE(m_Sound.m_Ok);
    struct Row {
        const char* what;
        const char* missing; // a file left out, or nothing
        const char* failingCall;
        HRESULT result;
    };
    const Row rows[] = {
        {"everything there", "", nullptr, 1},
        {"no picture sheet", "data/shuhen/end.dds", nullptr, E_FAIL},
        {"no open-mouthed head", "data/fish/lmbs/head_t.xop", nullptr, E_FAIL},
        {"no fins", "data/fish/lmbs/bfin_r.xop", nullptr, E_FAIL},
        {"no theme", "data/sound/bgm12.wav", nullptr, E_FAIL},
        {"no depth for the trail", "", "CreateDepthStencilSurface", E_OUTOFMEMORY},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A new folder for each row, so a file linked for one row cannot turn up in another where
        // it should be missing.
        ScopedWorkDir dir;
        ASSERT_TRUE(dir.Ok());
        LinkData(row.missing);
        // New for each row as well, so nothing loaded for an earlier row can stand in for a file
        // that is now missing.
        CSharedResources shared;
        // Pack names an earlier scene left set are not searched.
        shared.m_TextureLibrary.SetPackName("lmbs.tpk");
        shared.m_ModelLibrary.SetPackName("lmbs.mpk");
        if (row.failingCall) {
            NullGfxFailCall(row.failingCall, 1, row.result, 0);
        }
        {
            CEndingScene scene;
            const HRESULT hr = scene.Init(m_Scope.Device(), &m_Sound.m_Device, &shared, &m_Sound.m_Profile);
            // Cleared straight after Init, so a fault that is still set does not reach the cleanup
            // or the next row.
            NullGfxClearFaults();
            if (row.result == 1) {
                EXPECT_EQ(hr, 1);
            } else {
                // For a missing file any failure code will do; the exact code is compared only
                // where the table makes a device call fail.
                EXPECT_TRUE(FAILED(hr));
                if (row.failingCall) {
                    EXPECT_EQ(hr, row.result);
                }
            }
            // Also called after a failed Init, so it has to cope with a scene that is only partly
            // built. The scene is then destroyed at the end of this block, before the shared
            // resources it points to are released.
            scene.DeleteDeviceObjects();
        }
        shared.DeleteDeviceObjects();
    }
}
