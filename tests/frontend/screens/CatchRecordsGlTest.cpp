// The catch records screen on the GL backend, as the outing's pause menu
// shows it: a picture is left in the build folder, and sampled pixels check
// the lettering at its cells and the lit fish beside the read-outs.
#include <gtest/gtest.h>

#include "engine/app/SharedResources.h"
#include "frontend/scenes/MenuScenes.h"
#include "frontend/screens/MenuTestSupport.h"
#include "support/GlSceneStates.h"
#include "support/GlTestDevice.h"
#include "support/PngWrite.h"
#include "support/ScopedWorkDir.h"
#include "support/TexelCount.h"

namespace {

int32_t LightTexels(const std::vector<uint32_t>& argb, uint32_t w, int x0, int y0, int x1, int y1)
{
    return CountTexels(argb, w, x0, y0, x1, y1, LightTexel);
}

} // namespace

TEST(CatchRecordsGl, ShowsTheRecordsLettersAndTheFish)
{
    GlTestDevice gl;
    if (!gl.Create(640, 480)) {
        GTEST_SKIP() << "no headless GL";
    }
    ScopedWorkDir cwd{TARNWICK_DATA_ROOT};
    IDirect3DDevice8* device = gl.Device();
    const GlSceneStates states(device);

    MenuTestInput in;
    CSharedResources shared;
    CPlayerProfile profile;
    // A 62 cm bass of 2.34 kg: sizes of real catches lie below 0.1 and read in metres.
    profile.m_CatchRecords[0] = CatchRecord{7, 0.0625f, 2345.0f};
    {
        CCatchRecordsScene scene;
        ASSERT_EQ(scene.Init(device, nullptr, &shared, &profile), 0);
        for (int i = 0; i < 32 + 18 + 10; ++i) {
            scene.Update(in.Next());
        }
        device->BeginScene();
        scene.Render(device);
        device->EndScene();
        std::vector<uint32_t> argb;
        uint32_t w = 0, h = 0;
        ASSERT_TRUE(GfxCaptureRenderTarget(device, &argb, &w, &h));
        ASSERT_EQ(w, 640u);
        EXPECT_TRUE(WritePngPicture("menu_catch_records.png", argb, w, h));
        EXPECT_GT(LightTexels(argb, w, 213, 29, 581, 77), 200) << "the CATCH RECORDS caption";
        EXPECT_GT(LightTexels(argb, w, 28, 123, 196, 147), 60) << "the lit LARGEMOUTH row";
        EXPECT_GT(LightTexels(argb, w, 312, 280, 360, 304), 20) << "the COUNT caption";
        EXPECT_GT(LightTexels(argb, w, 336, 280, 472, 304), 20) << "the count read-out";
        // The fish: a band of body colours where it lies, none of the plain stripes' blue.
        EXPECT_GT(CountTexels(argb, w, 260, 150, 460, 260, FishBodyTexel), 500) << "the lit bass";
        scene.DeleteDeviceObjects();
    }
    shared.DeleteDeviceObjects();
}
