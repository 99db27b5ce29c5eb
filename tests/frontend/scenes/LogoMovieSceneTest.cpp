#include "frontend/scenes/LogoMovieScene.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "host/os/HostClock.h"
#include "sampledata/Movie.h"
#include "support/GlTestDevice.h"
#include "support/NullDeviceScope.h"
#include "support/ScopedWorkDir.h"

namespace {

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
        struct Case {
            int x, y;
            Rgb expected;
        } cases[] = {
            {320, kBandRows, kTopBand},                    // the top band at the top of the screen
            {100, 480 - kBandRows, kBottomBand},           // the bottom band at the bottom
            {2 * kTStemX, 2 * kTStemY, kText},             // the T's stem, scaled by two
        };
        for (const Case& c : cases) {
            uint32_t px = argb[size_t(c.y) * w + c.x];
            SCOPED_TRACE(::testing::Message() << c.x << "," << c.y << " is " << std::hex << px);
            EXPECT_NEAR(int((px >> 16) & 0xFF), c.expected.r, 16);
            EXPECT_NEAR(int((px >> 8) & 0xFF), c.expected.g, 16);
            EXPECT_NEAR(int(px & 0xFF), c.expected.b, 16);
        }
        scene.DeleteDeviceObjects();
    }
}
