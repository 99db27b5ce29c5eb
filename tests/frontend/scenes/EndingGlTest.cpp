// The ending on the GL backend: pictures of the roll over the swimming bass
// and its trail are left in the build folder, and sampled pixels check the
// lettering of the rising pictures and the lit fish.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/GameRandom.h"
#include "frontend/scenes/EndingScene.h"
#include "frontend/scenes/SceneTestSupport.h"
#include "support/GlSceneStates.h"
#include "support/GlTestDevice.h"
#include "support/PngWrite.h"
#include "support/ScopedWorkDir.h"
#include "support/TexelCount.h"

namespace {

struct Box {
    int x0, y0, x1, y1;
};

// The lettering's warm or white fills.
bool LetterTexel(uint32_t c) { return ((c >> 16) & 0xFF) > 180 && ((c >> 8) & 0xFF) > 150; }

} // namespace

TEST(EndingGl, TheRollRisesOverTheSwimmingBass)
{
    GlTestDevice gl;
    if (!gl.Create(640, 480)) {
        GTEST_SKIP() << "no headless GL";
    }
    ScopedWorkDir cwd{TARNWICK_DATA_ROOT};
    SceneSound sound;
    ASSERT_TRUE(sound.m_Ok);
    IDirect3DDevice8* device = gl.Device();
    const GlSceneStates states(device);
    GameSrand(11);
    {
        CEndingScene scene;
        ASSERT_EQ(scene.Init(device, &sound.m_Device, &sound.m_Shared, &sound.m_Profile), 1);
        struct Shot {
            const char* file;
            int32_t update; // the shot is taken after this many updates
            Box letters;    // where a rising picture's letters are then
            const char* what;
        };
        // Picture 0 (the name) rises from 480 at half a unit a step from
        // update 185 on; picture 1 starts 400 updates later; the last one
        // rests in the middle from about update 6977.
        const Shot shots[] = {
            {"ending_roll_name.png", 185 + 500, {264, 230, 624, 286}, "the name at y 230"},
            {"ending_roll_credits.png", 185 + 2300, {320, 110, 560, 150}, "a credit line"},
            {"ending_roll_end.png", 185 + 7200, {284, 224, 356, 256}, "the closing word"},
        };
        int32_t update = 0;
        for (const Shot& shot : shots) {
            SCOPED_TRACE(shot.what);
            // The trail builds up over the frames drawn before the shot.
            for (; update < shot.update; ++update) {
                scene.Update(nullptr);
                if (shot.update - update <= 240) {
                    device->BeginScene();
                    scene.Render(device);
                    device->EndScene();
                }
            }
            std::vector<uint32_t> argb;
            uint32_t w = 0, h = 0;
            ASSERT_TRUE(GfxCaptureRenderTarget(device, &argb, &w, &h));
            ASSERT_EQ(w, 640u);
            EXPECT_TRUE(WritePngPicture(shot.file, argb, w, h));
            const Box& b = shot.letters;
            EXPECT_GT(CountTexels(argb, w, b.x0, b.y0, b.x1, b.y1, LetterTexel), 150);
            EXPECT_GT(CountTexels(argb, w, 0, 0, 640, 480, FishBodyTexel), 300) << "the bass and its trail";
        }
        scene.DeleteDeviceObjects();
    }
    sound.m_Shared.DeleteDeviceObjects();
}
