/*
 * Plays the logo movie against a virtual host clock, so that its length is counted in fixed steps
 * rather than waited for. Each test first makes the clock, then a device, either the null one or
 * headless GL, and within their lifetime a scene that is started with Init and, where the movie
 * plays, moved on with Update. The end is read from the scene's done flag, the picture from a
 * capture of the GL render target.
 */
#include "frontend/scenes/LogoMovieScene.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "host/os/HostClock.h"
#include "sampledata/Movie.h"
#include "support/GlTestDevice.h"
#include "support/NullDeviceScope.h"
#include "support/ScopedWorkDir.h"

namespace {

// The virtual clock is a switch outside this object: the constructor turns it on and starts it at
// 0 for each test, and the destructor turns it off even when an ASSERT leaves the test early.
class VirtualClock {
public:
    VirtualClock()
    {
        HostClockUseVirtual(true);
        HostClockSetMicros(0);
    }
    ~VirtualClock() { HostClockUseVirtual(false); }
};

// Frame steps of 10 ms until the scene is done; the steps it took.
int StepsUntilDone(CLogoMovieScene& scene, int limit)
{
    for (int step = 1; step <= limit; ++step) {
        HostClockAdvanceMicros(10000);
        scene.Update(nullptr);
        if (scene.m_Done) {
            return step;
        }
    }
    return -1;
}

} // namespace

TEST(LogoMovieSceneTest, PlaysTheMovieAndIsDoneWhenItEnds)
{
    VirtualClock clock;
    NullDeviceScope gfx;
    CLogoMovieScene scene;
    ASSERT_EQ(scene.Init(gfx.Device(), nullptr, nullptr, nullptr), 0);
    EXPECT_NE(scene.m_Renderer.GetTexture(), nullptr);
    EXPECT_EQ(scene.m_Done, 0);
    EXPECT_EQ(scene.AllowsQuitOverlay(), 0);
    // Three seconds of movie, its last picture shown for its time.
    int steps = StepsUntilDone(scene, 1000);
    // Three seconds in steps of 10 ms are 300; the six more allow 60 ms for the last picture.
    EXPECT_GE(steps, 300);
    EXPECT_LE(steps, 306);
    EXPECT_EQ(scene.DeleteDeviceObjects(), 0);
    EXPECT_EQ(scene.m_Renderer.GetTexture(), nullptr);
}

// A missing or unreadable movie fails the scene's start, which ends the
// program with the error box.
TEST(LogoMovieSceneTest, AMovieThatCannotPlayFailsTheScene)
{
    VirtualClock clock;
    NullDeviceScope gfx;
    ScopedWorkDir dir;
    ASSERT_TRUE(dir.Ok());
    // Missing goes first, while the fresh folder has no movie; the second pass then writes 3000
    // equal bytes, which hold no MPEG start code.
    for (bool broken : {false, true}) {
        SCOPED_TRACE(broken ? "broken" : "missing");
        if (broken) {
            ASSERT_TRUE(ScopedWorkDir::Write("data/mov/Vorthe_Logo_OP.mpg", std::vector<uint8_t>(3000, 0x11)));
        }
        CLogoMovieScene scene;
        EXPECT_TRUE(FAILED(scene.Init(gfx.Device(), nullptr, nullptr, nullptr)));
        EXPECT_EQ(scene.m_Done, 0);
    }
}

// On the GL backend the movie fills the screen the right way up.
TEST(LogoMovieSceneTest, ShowsThePictureUprightFullScreen)
{
    VirtualClock clock;
    GlTestDevice gl;
    if (!gl.Create(640, 480)) {
        GTEST_SKIP() << "no headless GL here";
    }
    IDirect3DDevice8* device = gl.Device();
    {
        CLogoMovieScene scene;
        ASSERT_EQ(scene.Init(device, nullptr, nullptr, nullptr), 0);
        // Jumps to the middle of the three seconds, so one Update has to bring up the picture of
        // that moment.
        HostClockSetMicros(1500000);
        scene.Update(nullptr);
        device->BeginScene();
        scene.Render(device);
        device->EndScene();
        std::vector<uint32_t> argb;
        uint32_t w = 0, h = 0;
        ASSERT_TRUE(GfxCaptureRenderTarget(device, &argb, &w, &h));
        ASSERT_EQ(w, 640u);
        using namespace logo_movie;
        // The movie's boxes, scaled by two to the screen.
        auto share = [&](Box box, bool (*kind)(int, int, int)) {
            int n = 0;
            for (int y = 2 * box.top; y < 2 * box.bottom; ++y) {
                for (int x = 2 * box.left; x < 2 * box.right; ++x) {
                    uint32_t px = argb[size_t(y) * w + size_t(x)];
                    n += kind(int((px >> 16) & 0xFF), int((px >> 8) & 0xFF), int(px & 0xFF));
                }
            }
            // A percentage, rounded down. A box of 200 by 10 covers 400 by 20 = 8000 screen
            // pixels, so a limit of 0 still lets 79 of them match.
            return 100 * n / (4 * (box.right - box.left) * (box.bottom - box.top));
        };
        struct Case {
            const char* what;
            Box box;
            bool (*kind)(int, int, int);
            int least, most;
        } cases[] = {
            {"the sky at the top of the screen", {0, 0, kWidth, 10}, IsSky, 90, 100},
            {"the deep water at the bottom", {0, kHeight - 10, 200, kHeight}, IsDeepWater, 90, 100},
            {"no sky at the bottom", {0, kHeight - 10, 200, kHeight}, IsSky, 0, 0},
            {"the name's gold", kNameBox, IsGold, 7, 40},
            {"the subtitle", kSubtitleBox, IsLight, 6, 40},
        };
        for (const Case& c : cases) {
            int got = share(c.box, c.kind);
            EXPECT_GE(got, c.least) << c.what;
            EXPECT_LE(got, c.most) << c.what;
        }
        // The device objects go while the GL device still exists; the inner block ends the scene
        // before the device too.
        scene.DeleteDeviceObjects();
    }
}
