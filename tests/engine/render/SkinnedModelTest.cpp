#include "engine/render/SkinnedModel.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/KeyframeModel.h"
#include "support/NullDeviceScope.h"

namespace {

// The start keys of the angler's 29 motions.
const uint32_t kMotionStarts[29] = {23700, 38100, 300,   2100,   3900,   5400,  5400,  7500,  37500, 10800,
                                    11100, 12600, 12900, 14400,  14700,  23700, 30900, 38100, 45300, 52500,
                                    69300, 84300, 99000, 112500, 141000, 14700, 14700, 14700, 14700};

bool Finite(const D3DXMATRIX& m)
{
    for (int i = 0; i < 16; ++i) {
        if (!std::isfinite((&m._11)[i])) {
            return false;
        }
    }
    return true;
}

} // namespace

TEST(SkinnedModelTest, AttachFrameLooksFromTheFirstPointToTheThird)
{
    CSkinnedModel model;
    model.m_Attach[0] = D3DXVECTOR3(1, 0, 0); // A0
    model.m_Attach[1] = D3DXVECTOR3(1, 1, 0); // A1: up
    model.m_Attach[2] = D3DXVECTOR3(1, 0, 1); // A2: forward
    D3DXMATRIX out;
    EXPECT_EQ(model.GetAttachMatrixA(&out), &out);
    D3DXMATRIX expected;
    D3DXMatrixTranslation(&expected, 1, 0, 0);
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR((&out._11)[i], (&expected._11)[i], 1e-6f) << i;
    }
    // B looks down x from (0, 2, 0) with z up.
    model.m_Attach[3] = D3DXVECTOR3(0, 2, 0);
    model.m_Attach[4] = D3DXVECTOR3(0, 2, 1);
    model.m_Attach[5] = D3DXVECTOR3(3, 2, 0);
    model.GetAttachMatrixB(&out);
    EXPECT_NEAR(out._31, 1.0f, 1e-6f); // forward row along x
    EXPECT_NEAR(out._23, 1.0f, 1e-6f); // up row along z
    EXPECT_NEAR(out._42, 2.0f, 1e-6f);
}

// The generated skeleton follows every motion; its hand frames move with
// the cast.
TEST(SkinnedModelTest, GeneratedSkeletonPosesEveryMotion)
{
    NullDeviceScope scope;
    CTextureLibrary textures;
    CSkinnedModel model;
    ASSERT_EQ(model.LoadWithMotion(scope.Device(), "data\\human\\man_h.x", "data\\human\\Motion.xak", &textures), 1);
    ASSERT_EQ(model.PrepareSkin(), 1);
    EXPECT_EQ(model.SkinnedPart()->DrawMesh()->GetFVF(), 0x152u);
    model.BuildMotionIndex(kMotionStarts, 29);
    for (CXFrame* f : model.Frames()) {
        if (f->m_KeyCount > 0) {
            EXPECT_EQ(f->m_MotionIndex.size(), 29u) << f->m_Name;
        }
    }
    for (uint32_t m = 0; m < 29; ++m) {
        model.m_KeyTime = kMotionStarts[m];
        model.Animate(m);
        model.UpdatePose();
        D3DXMATRIX a, b;
        model.GetAttachMatrixA(&a);
        model.GetAttachMatrixB(&b);
        EXPECT_TRUE(Finite(a) && Finite(b)) << m;
        // The hand stays within reach of the figure.
        EXPECT_LT(std::fabs(a._41), 1.2f) << m;
        EXPECT_GT(a._42, 0.0f) << m;
        EXPECT_LT(a._42, 2.6f) << m;
    }
    // Ready stance: the rod points forward and up out of the right hand.
    model.m_KeyTime = 14700;
    model.Animate(25);
    model.UpdatePose();
    D3DXMATRIX ready;
    model.GetAttachMatrixA(&ready);
    EXPECT_GT(ready._41, 0.0f);
    EXPECT_GT(ready._23, 0.5f); // the up row runs along the rod
    EXPECT_GT(ready._22, 0.1f);
    // Wound back for the cast, the hand is up above the shoulder.
    model.m_KeyTime = 30900 + 1500;
    model.Animate(16);
    model.UpdatePose();
    D3DXMATRIX back;
    model.GetAttachMatrixA(&back);
    EXPECT_GT(back._42, ready._42 + 0.4f);
}

TEST(SkinnedModelTest, GeneratedFigureAnimatesAndDraws)
{
    NullDeviceScope scope;
    CTextureLibrary textures;
    CKeyframeModel figure;
    ASSERT_EQ(figure.LoadWithMotion(scope.Device(), "data\\human\\woman.x", "data\\human\\Motion.xak", &textures), 1);
    ASSERT_EQ(figure.FindSkinnedContainer(), 1);
    figure.Reset(1, 2);
    figure.BuildMotionIndex(kMotionStarts, 29);
    EXPECT_EQ(figure.m_CapMaterialIndex, 3u); // the cap is drawn in its colour
    figure.m_KeyTime = 30900 + 2000;
    figure.Animate(16);
    figure.UpdateSkin();
    scope.Null()->ClearCalls();
    figure.Draw(scope.Device());
    // Faces keep their order in the skeleton's meshes (no attribute sort):
    // each subset draws its runs, and every face is drawn once.
    auto draws = scope.Null()->Draws();
    uint32_t faces = 0;
    for (const auto* d : draws) {
        faces += d->args[4];
    }
    EXPECT_GE(draws.size(), figure.SkinnedPart()->m_MaterialCount);
    EXPECT_EQ(faces, figure.SkinnedPart()->DrawMesh()->GetNumFaces());
}

// PrepareSkin refuses a skeleton whose vertices cannot hold the markers.
TEST(SkinnedModelTest, PrepareSkinNeedsTheMarkerLayout)
{
    NullDeviceScope scope;
    CTextureLibrary textures;
    CSkinnedModel figure;
    ASSERT_EQ(figure.LoadWithMotion(scope.Device(), "data\\human\\woman.x", "data\\human\\Motion.xak", &textures), 1);
    EXPECT_EQ(figure.PrepareSkin(), 0); // no vertex colours: 32-byte vertices
    figure.UpdatePose();                // does nothing
    CSkinnedModel empty;
    EXPECT_EQ(empty.PrepareSkin(), 0);
}
