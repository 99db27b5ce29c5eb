#include "frontend/scenes/PlaceholderScene.h"

#include <cstring>

#include <gtest/gtest.h>

#include "engine/app/SharedResources.h"
#include "support/NullDeviceScope.h"

namespace {

// The scene's draws of one frame: the glyph triangles of the caption and the
// alpha of the fader quad (-1 when it drew none).
struct Frame {
    uint32_t glyphTriangles = 0;
    int fader = -1;
};

Frame RenderOnce(CPlaceholderScene& scene, NullDeviceScope& scope)
{
    scope.Null()->ClearCalls();
    scene.Render(scope.Device());
    Frame f;
    for (const NullGfxCall* d : scope.Null()->Draws()) {
        if (d->args[0] == D3DPT_TRIANGLELIST)
            f.glyphTriangles += d->args[2];
        else
            f.fader = static_cast<int>(NullDeviceScope::VerticesOf<SpriteVertex>(*d)[0].colour >> 24);
    }
    return f;
}

} // namespace

TEST(PlaceholderScene, CaptionFadesInAndOutAroundTheEnd)
{
    NullDeviceScope scope;
    CSharedResources shared;
    CPlaceholderScene scene("CTitleScene", 0, PLACEHOLDER_SILENT, 40);
    ASSERT_EQ(scene.Init(scope.Device(), nullptr, &shared, nullptr), 0);
    const uint32_t glyphs = static_cast<uint32_t>(std::strlen("CTitleScene"));

    Frame f = RenderOnce(scene, scope);
    EXPECT_EQ(f.glyphTriangles, 2 * glyphs);
    EXPECT_EQ(f.fader, 255);
    for (int i = 0; i < 16; ++i)
        scene.Update(nullptr);
    EXPECT_EQ(RenderOnce(scene, scope).fader, 127);
    for (int i = 0; i < 16; ++i)
        scene.Update(nullptr);
    f = RenderOnce(scene, scope);
    EXPECT_EQ(f.fader, -1); // faded in: the fader draws nothing
    EXPECT_EQ(f.glyphTriangles, 2 * glyphs);

    // The frame limit starts the fade out; the scene is done once it is dark.
    int frames = 32;
    while (!scene.m_Done && frames < 200) {
        scene.Update(nullptr);
        ++frames;
    }
    EXPECT_EQ(frames, 40 + 32);
    EXPECT_EQ(RenderOnce(scene, scope).fader, 255);
    scene.DeleteDeviceObjects();
    shared.DeleteDeviceObjects();
}
