// A posed skinned model on the GL backend: an arm of two boxes whose upper
// box turns with its bone.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/render/ShaderModel.h"
#include "sampledata/LzWrite.h"
#include "sampledata/XWrite.h"
#include "support/GlTestDevice.h"
#include "support/ScopedWorkDir.h"

namespace {

using xwrite::Node;

constexpr uint32_t kSize = 64;

void Box(std::vector<float>& xyz, std::vector<std::vector<uint32_t>>& faces, float y0, float y1)
{
    uint32_t base = static_cast<uint32_t>(xyz.size() / 3);
    const float x0 = -0.3f, x1 = 0.3f, z = 0.0f;
    xyz.insert(xyz.end(), {x0, y0, z, x0, y1, z, x1, y1, z, x1, y0, z});
    faces.push_back({base, base + 1, base + 2, base + 3});
}

// Root at the origin carries the lower box (y 0 to 2), Tip at (0, 2, 0) the
// upper one (y 2 to 4); every vertex red.
Bytes ArmFile()
{
    std::vector<float> xyz;
    std::vector<std::vector<uint32_t>> faces;
    Box(xyz, faces, 0, 2);
    Box(xyz, faces, 2, 4);
    Node mesh = xwrite::Mesh("Arm", xyz, faces);
    std::vector<float> red;
    for (int v = 0; v < 8; ++v) {
        red.insert(red.end(), {1, 0, 0, 1});
    }
    mesh.Add(xwrite::MeshVertexColors(red));
    float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float tip[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 2, 0, 1};
    float tipOffset[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -2, 0, 1};
    mesh.Add(xwrite::SkinWeights("Root", {0, 1, 2, 3}, {1, 1, 1, 1}, identity));
    mesh.Add(xwrite::SkinWeights("Tip", {4, 5, 6, 7}, {1, 1, 1, 1}, tipOffset));
    Node root = xwrite::Frame("Root", identity);
    root.Add(xwrite::Frame("Tip", tip));
    root.Add(mesh);
    return LzPack(xwrite::WriteBinary({root}));
}

// World point to pixel under the test's projection (x and y times 0.2).
uint32_t At(const std::vector<uint32_t>& argb, float x, float y)
{
    uint32_t px = static_cast<uint32_t>((0.2f * x + 1.0f) * 0.5f * kSize);
    uint32_t py = static_cast<uint32_t>((1.0f - 0.2f * y) * 0.5f * kSize);
    return argb[py * kSize + px] & 0xFFFFFF;
}

} // namespace

TEST(XModelGlPixelTest, PosedArmBendsOnScreen)
{
    ScopedWorkDir folder;
    ScopedWorkDir::Write("arm.x", ArmFile());
    GlTestDevice gl;
    if (!gl.Create(kSize, kSize)) {
        GTEST_SKIP() << "no GL device here";
    }
    IDirect3DDevice8* device = gl.Device();

    {
        CShaderModel arm;
        ASSERT_EQ(arm.Load(device, "arm.x", nullptr), 1);
        D3DMATRIX identity{}, projection{};
        identity._11 = identity._22 = identity._33 = identity._44 = 1;
        projection = identity;
        projection._11 = projection._22 = 0.2f;
        projection._33 = 0.1f;
        projection._43 = 0.5f;
        device->SetTransform(D3DTS_WORLD, &identity);
        device->SetTransform(D3DTS_VIEW, &identity);
        device->SetTransform(D3DTS_PROJECTION, &projection);
        device->SetRenderState(D3DRS_LIGHTING, 0);
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);

        auto frame = [&](bool bend) {
            if (bend) {
                // The tip turns a quarter clockwise: the upper box points along +x.
                D3DXMATRIX turn, place;
                D3DXMatrixRotationZ(&turn, -D3DX_PI / 2);
                D3DXMatrixTranslation(&place, 0, 2, 0);
                arm.Frames()[1]->m_Local = turn * place;
            }
            arm.Animate(0);
            arm.UpdateSkin();
            device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
            device->BeginScene();
            arm.Draw(device);
            device->EndScene();
            std::vector<uint32_t> argb;
            uint32_t w = 0, h = 0;
            EXPECT_TRUE(GfxCaptureRenderTarget(device, &argb, &w, &h));
            EXPECT_EQ(w, kSize);
            return argb;
        };
        std::vector<uint32_t> rest = frame(false);
        ASSERT_EQ(rest.size(), kSize * kSize);
        EXPECT_EQ(At(rest, 0.0f, 1.0f), 0xFF0000u); // lower box
        EXPECT_EQ(At(rest, 0.0f, 3.0f), 0xFF0000u); // upper box, upright
        EXPECT_EQ(At(rest, 1.5f, 2.0f), 0x000000u);

        std::vector<uint32_t> bent = frame(true);
        ASSERT_EQ(bent.size(), kSize * kSize);
        EXPECT_EQ(At(bent, 0.0f, 1.0f), 0xFF0000u);
        EXPECT_EQ(At(bent, 0.0f, 3.0f), 0x000000u); // the box has left
        EXPECT_EQ(At(bent, 1.5f, 2.0f), 0xFF0000u); // and lies along +x
    }
}
