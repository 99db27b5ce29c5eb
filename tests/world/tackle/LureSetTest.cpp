/*
 * Follows a lure from category number to drawn model: the factory picks the class, the set loads
 * the lure into a slot from the model and texture libraries, and the lure then updates its
 * attached parts and draws. The fixture tests load the generated data through a null device that
 * records calls and can be told to fail one. The broken-data tests build a small data folder of
 * their own instead. The draw test shows the working order: place the lure, reset its attached
 * parts, update them, select its slot, draw.
 */
#include "world/tackle/LureSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <typeinfo>

#include "engine/render/ModelLibrary.h"
#include "engine/render/TextureLibrary.h"
#include "support/NullDeviceScope.h"
#include "support/ScopedWorkDir.h"
#include "world/tackle/DivingLure.h"
#include "world/tackle/FloatingLure.h"
#include "world/tackle/SkirtLure.h"
#include "world/tackle/SoftLure.h"
#include "world/tackle/SpinnerLure.h"
#include "world/tackle/SurfaceLure.h"
#include "world/tackle/VibrationLure.h"

namespace {

TEST(LureFactoryTest, EachCategoryMakesItsClass)
{
    // Indexed by category. Categories 3 and 4 share a class, as do 8 and 9; the load test tells
    // them apart by values such as the dive factor and the tail kick.
    const std::type_info* want[LURE_CATEGORY_COUNT] = {
        &typeid(CSurfaceLure), &typeid(CFloatingLure),  &typeid(CShallowDivingLure), &typeid(CDivingLure),
        &typeid(CDivingLure),  &typeid(CVibrationLure), &typeid(CSpinnerLure),       &typeid(CSkirtLure),
        &typeid(CSoftLure),    &typeid(CSoftLure),
    };
    for (int32_t c = 0; c < LURE_CATEGORY_COUNT; ++c) {
        CLure* lure = CreateLure(c);
        ASSERT_NE(lure, nullptr) << c;
        // typeid gives the exact class of the object, so a subclass of the wanted class fails here
        // where a dynamic_cast would let it pass.
        EXPECT_EQ(typeid(*lure), *want[c]) << c;
        EXPECT_FLOAT_EQ(lure->m_EyeRadius, 0.03f);
        EXPECT_EQ(lure->m_InWater, 0);
        delete lure;
    }
    // Ten classes are listed, numbered 0 to 9, so 10 is the first number past the end.
    EXPECT_EQ(CreateLure(10), nullptr);
    EXPECT_EQ(CreateLure(-1), nullptr);
}

// Members are built from top to bottom and destroyed in reverse, so the set goes first, while the
// libraries and the device it loaded from still exist. Keep this order.
class LureSetLoadTest : public ::testing::Test {
protected:
    ScopedWorkDir m_Cwd{TARNWICK_DATA_ROOT};
    NullDeviceScope m_Null{NullDeviceScope::DeviceOnly{}};
    CModelLibrary m_Models;
    CTextureLibrary m_Textures;
    CLureSet m_Set;
};

// The outing's load: every category from the generated data, two divers on
// models 18 and 19, two soft baits on 10 and 24, each at the origin, the
// pack names cleared.
TEST_F(LureSetLoadTest, LoadsEveryCategoryFromTheGeneratedData)
{
    for (int32_t c = 0; c < LURE_CATEGORY_COUNT; ++c) {
        // The last two arguments are category, then slot. Both are c here, so one number serves
        // for both in the checks below.
        ASSERT_EQ(m_Set.LoadLure(m_Null.Device(), &m_Models, &m_Textures, c, c), 1) << c;
        CLure* lure = m_Set.GetLure(c);
        ASSERT_NE(lure, nullptr);
        EXPECT_EQ(lure->m_Transform.m_Position, D3DXVECTOR3(0, 0, 0));
        EXPECT_STREQ(m_Models.m_PackName, "");
        EXPECT_STREQ(m_Textures.m_PackName, "");
        EXPECT_STREQ(m_Models.m_Folder, "Data\\Lure\\");
        int32_t count = 0;
        const D3DXVECTOR3* points = GetLureAttachPoints(g_LureModelByCategory[c], &count);
        // The line eye is the first attach point of the category's model, so the order of a
        // model's points matters.
        EXPECT_EQ(lure->m_LineEye, points[0]) << c;
    }
    auto* d3 = dynamic_cast<CDivingLure*>(m_Set.GetLure(3));
    auto* d4 = dynamic_cast<CDivingLure*>(m_Set.GetLure(4));
    ASSERT_TRUE(d3 && d4);
    EXPECT_FLOAT_EQ(d3->m_DiveFactor, 1.7f);
    EXPECT_FLOAT_EQ(d4->m_DiveFactor, 1.5f);
    EXPECT_EQ(d3->m_HookCount, 2);
    auto* s8 = dynamic_cast<CSoftLure*>(m_Set.GetLure(8));
    auto* s9 = dynamic_cast<CSoftLure*>(m_Set.GetLure(9));
    ASSERT_TRUE(s8 && s9);
    EXPECT_EQ(s8->m_TailKick, 1);
    EXPECT_EQ(s9->m_TailKick, 0);
    EXPECT_EQ(s9->m_AppealStep, 3);
    EXPECT_FLOAT_EQ(s8->m_EyeRadius, 0.022f);
    EXPECT_GE(s8->m_SegmentCount, SOFT_LURE_MIN_SEGMENTS);

    m_Set.SelectSlot(3);
    EXPECT_EQ(m_Set.CurrentLure(), d3);
    // A restore straight after loading, with no invalidate before it, must succeed too; the next
    // two calls go through the full cycle.
    EXPECT_EQ(m_Set.RestoreDeviceObjects(m_Null.Device()), 0);
    EXPECT_EQ(m_Set.InvalidateDeviceObjects(), 0);
    EXPECT_EQ(m_Set.RestoreDeviceObjects(m_Null.Device()), 0);

    // Reloading a slot replaces its lure; releasing empties the set.
    ASSERT_EQ(m_Set.LoadLure(m_Null.Device(), &m_Models, &m_Textures, 2, 3), 1);
    // Category 2 went into slot 3, so the slot's class changes from diver to shallow diver.
    EXPECT_NE(dynamic_cast<CShallowDivingLure*>(m_Set.GetLure(3)), nullptr);
    // Slot 3 was the selected one. Replacing its lure leaves no current lure until a slot is
    // selected again.
    EXPECT_EQ(m_Set.CurrentLure(), nullptr);
    m_Set.Release();
    for (int32_t s = 0; s < LURE_CATEGORY_COUNT; ++s) {
        EXPECT_EQ(m_Set.GetLure(s), nullptr);
    }
}

TEST_F(LureSetLoadTest, FailedLoadsLeaveTheSlotEmptyAndThePacksCleared)
{
    // A category past the end with a good slot; the last check swaps this round, with a good
    // category and slot 10.
    EXPECT_EQ(m_Set.LoadLure(m_Null.Device(), &m_Models, &m_Textures, 10, 0), 0);
    EXPECT_EQ(m_Set.GetLure(0), nullptr);
    EXPECT_STREQ(m_Models.m_PackName, "");
    EXPECT_STREQ(m_Textures.m_PackName, "");
    EXPECT_EQ(m_Set.LoadLure(m_Null.Device(), &m_Models, &m_Textures, 0, 10), 0);
}

// A data folder without the spinner's blade: the spinner fails to load and
// its half-made lure is gone; the surface lure's tassel buffer failing also
// fails its load.
TEST(LureSetBrokenDataTest, MissingPartsAndBuffersFailTheLoad)
{
    ScopedWorkDir cwd;
    ASSERT_TRUE(cwd.Ok());
    std::filesystem::create_directories("data/lure");
    for (const char* name : {"lure.mpk", "lure.tpk", "ref.dds"}) {
        std::filesystem::copy_file(std::string(TARNWICK_DATA_ROOT) + "/data/lure/" + name,
                                   std::string("data/lure/") + name);
    }
    NullDeviceScope null(NullDeviceScope::DeviceOnly{});
    {
        CModelLibrary models;
        CTextureLibrary textures;
        CLureSet set;
        // The spinner loads from the three copied files, which shows that the folder works before
        // a fault is set.
        ASSERT_EQ(set.LoadLure(null.Device(), &models, &textures, 6, 6), 1);
        NullGfxFailCall("CreateVertexBuffer");
        EXPECT_EQ(set.LoadLure(null.Device(), &models, &textures, 0, 0), 0);
        EXPECT_EQ(set.GetLure(0), nullptr);
        // The fault is set through a free function, not on this device object, so it is cleared
        // before anything else creates a buffer.
        NullGfxClearFaults();
    }
    // Without the packs nothing loads.
    std::filesystem::remove("data/lure/lure.mpk");
    // New libraries, so nothing read by the ones in the block above can satisfy these loads.
    CModelLibrary models;
    CTextureLibrary textures;
    CLureSet set;
    for (int32_t c = 0; c < LURE_CATEGORY_COUNT; ++c) {
        EXPECT_EQ(set.LoadLure(null.Device(), &models, &textures, c, c), 0) << c;
        EXPECT_EQ(set.GetLure(c), nullptr);
    }
}

} // namespace

namespace {

// Laid over the raw vertex bytes of a recorded draw, so the field order and the 16-byte size must
// match the tassel's vertices.
struct LineVertex {
    float x, y, z;
    uint32_t colour;
};

// The reflection draw adds ref.dds on stage 1 through the lure texture
// matrix and resets the stage afterwards; the popper then draws its 24
// tassel lines unlit, in the faded alpha when faded.
TEST_F(LureSetLoadTest, DrawsAddTheShineAndResetTheStage)
{
    for (int32_t c = 0; c < LURE_CATEGORY_COUNT; ++c) {
        ASSERT_EQ(m_Set.LoadLure(m_Null.Device(), &m_Models, &m_Textures, c, c), 1) << c;
    }
    IDirect3DDevice8* device = m_Null.Device();
    NullDevice* null = m_Null.Null();
    for (int32_t c = 0; c < LURE_CATEGORY_COUNT; ++c) {
        SCOPED_TRACE(c);
        CLure* lure = m_Set.GetLure(c);
        lure->m_Transform.m_Position = D3DXVECTOR3(0, -0.5f, 2);
        lure->ResetAttachments();
        lure->UpdateAttachments();
        // Clearing after the updates leaves just this lure's draw calls in the record.
        null->ClearCalls();
        m_Set.SelectSlot(c);
        device->BeginScene();
        m_Set.Draw(device);
        device->EndScene();
        auto draws = null->Draws();
        ASSERT_FALSE(draws.empty());
        bool shone = false;
        for (const NullGfxCall* d : draws) {
            shone = shone || d->textures[1] != nullptr;
        }
        EXPECT_TRUE(shone);
        uint32_t op = 0;
        // D3DTOP_DISABLE is 1, so the starting 0 cannot pass by itself if the device writes
        // nothing.
        device->GetTextureStageState(1, D3DTSS_COLOROP, &op);
        EXPECT_EQ(op, static_cast<uint32_t>(D3DTOP_DISABLE));
    }

    auto* popper = m_Set.GetLure(0);
    null->ClearCalls();
    device->BeginScene();
    popper->DrawFaded(device, 0.5f);
    device->EndScene();
    const NullGfxCall* lines = nullptr;
    for (const NullGfxCall* d : null->Draws()) {
        if (d->name == "DrawPrimitive") {
            // Keeps the last DrawPrimitive call, since the tassel is drawn after the body.
            lines = d;
        }
    }
    ASSERT_NE(lines, nullptr);
    auto v = NullDeviceScope::VerticesOf<LineVertex>(*lines);
    // 24 lines of two vertices each.
    ASSERT_EQ(v.size(), 48u);
    // Half of 255 is 127.5, cut to 127 or 0x7F in the alpha byte; the grey 0x808080 is not faded.
    EXPECT_EQ(v[0].colour, 0x7F808080u);
    EXPECT_EQ(lines->renderStates[D3DRS_LIGHTING], 0u);
    // Starts at 9 so that the 0 expected below has to come from the device.
    uint32_t index = 9;
    device->GetTextureStageState(1, D3DTSS_TEXCOORDINDEX, &index);
    EXPECT_EQ(index, 0u);

    // Across a device reset the tassel's default-pool buffer goes and comes back.
    EXPECT_EQ(m_Set.InvalidateDeviceObjects(), 0);
    // The fault covers one call. The first restore passes the error code on, and the second, with
    // nothing cleared between, succeeds: a failed restore can be tried again.
    NullGfxFailCall("CreateVertexBuffer", 1, E_OUTOFMEMORY);
    EXPECT_EQ(m_Set.RestoreDeviceObjects(device), E_OUTOFMEMORY);
    EXPECT_EQ(m_Set.RestoreDeviceObjects(device), 0);
}

// The soft bait's body chain: in the water each segment bends at most 40
// degrees against the one before it, in the air 20; only every fourth
// segment is pushed out of the obstacle mesh.
TEST_F(LureSetLoadTest, SoftBaitChainKeepsItsBendLimits)
{
    ASSERT_EQ(m_Set.LoadLure(m_Null.Device(), &m_Models, &m_Textures, 8, 8), 1);
    auto* soft = dynamic_cast<CSoftLure*>(m_Set.GetLure(8));
    ASSERT_NE(soft, nullptr);
    // Largest angle, in radians, between neighbouring segments. It starts at 2 because a bend
    // needs three points: a straight chain has cosine 1 and gives 0, a right angle has cosine 0
    // and gives 1.5708.
    auto maxBend = [&] {
        float worst = 0;
        for (int32_t i = 2; i < soft->m_SegmentCount; ++i) {
            D3DXVECTOR3 a = soft->Segment(i - 1).position - soft->Segment(i - 2).position;
            D3DXVECTOR3 b = soft->Segment(i).position - soft->Segment(i - 1).position;
            float c = (a.x * b.x + a.y * b.y + a.z * b.z) /
                      std::sqrt((a.x * a.x + a.y * a.y + a.z * a.z) * (b.x * b.x + b.y * b.y + b.z * b.z));
            // Rounding can push the cosine just past 1, where acos gives NaN. std::max would then
            // keep the old worst value and hide that segment, hence the clamp.
            worst = std::max(worst, std::acos(std::clamp(c, -1.0f, 1.0f)));
        }
        return worst;
    };
    soft->m_Transform.m_Position = D3DXVECTOR3(0, 1, 0);
    soft->ResetAttachments();
    for (int t = 0; t < 100; ++t) {
        soft->m_Transform.m_Position.x += 0.01f * std::sin(0.2f * static_cast<float>(t));
        soft->UpdateAttachments();
        // 20 degrees in radians, the limit in air, plus a small margin for float error.
        EXPECT_LE(maxBend(), 0.3490659f + 1e-3f);
    }
    // The chain is not reset after this jump into the water, so the limit must hold from the first
    // tick even with the shape carried over from the air.
    soft->m_Transform.m_Position = D3DXVECTOR3(0, -1, 0);
    soft->m_Wriggling = 1;
    for (int t = 0; t < 200; ++t) {
        // Over 200 ticks the head moves 2 units along +z, which the trailing check at the end
        // relies on.
        soft->m_Transform.m_Position.z += 0.01f;
        soft->m_WigglePhase += 0.3f;
        // With all three arguments null there is no obstacle mesh, so this covers the bend limit
        // alone.
        soft->UpdateAttachmentsInScene(nullptr, nullptr, nullptr);
        EXPECT_LE(maxBend(), 0.6981317f + 1e-3f);
    }
    // The body trails behind the head.
    EXPECT_LT(soft->Segment(soft->m_SegmentCount - 1).position.z, soft->Segment(0).position.z);
}

} // namespace

#include "sampledata/LzWrite.h"
#include "sampledata/XWrite.h"

namespace {

// A soft bait of five bones (four segments) along -z.
Bytes ShortSoftBait()
{
    using xwrite::Node;
    std::vector<float> xyz;
    for (int b = 0; b < 5; ++b) {
        xyz.insert(xyz.end(), {0, 0, -0.01f * static_cast<float>(b + 1)});
    }
    Node mesh = xwrite::Mesh("Body", xyz, {{0, 1, 2}, {2, 3, 4}});
    for (int b = 0; b < 5; ++b) {
        // Undoes the bone's rest position: vertex 2 lies at z = -0.03 and its offset adds 0.03,
        // bringing it to the bone's origin.
        float offset[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0.01f * static_cast<float>(b + 1), 1};
        mesh.Add(xwrite::SkinWeights("J" + std::to_string(b), {static_cast<uint32_t>(b)}, {1}, offset));
    }
    Node chain;
    // Built from the tail inwards, so each frame is complete before its parent takes it in. Each
    // adds -0.01, which puts J4 at z = -0.05, level with vertex 4.
    for (int b = 4; b >= 0; --b) {
        float local[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -0.01f, 1};
        Node frame = xwrite::Frame("J" + std::to_string(b), local);
        if (b < 4) {
            frame.Add(chain);
        }
        chain = frame;
    }
    chain.Add(mesh);
    return LzPack(xwrite::WriteBinary({chain}));
}

// The tail's kick works on segments 3 and 4: a shorter body fails the load.
TEST(LureSetBrokenDataTest, SoftBaitWithTooFewSegmentsFailsItsLoad)
{
    ScopedWorkDir cwd;
    ASSERT_TRUE(cwd.Ok());
    std::filesystem::create_directories("data/lure");
    std::filesystem::copy_file(std::string(TARNWICK_DATA_ROOT) + "/data/lure/lure.tpk", "data/lure/lure.tpk");
    // No model pack is copied here, so the mesh has to come from this loose file.
    ScopedWorkDir::Write("data/lure/lur_24.x", ShortSoftBait());
    NullDeviceScope null(NullDeviceScope::DeviceOnly{});
    CModelLibrary models;
    CTextureLibrary textures;
    // The file itself is a good lure mesh.
    models.SetFolder("Data\\Lure\\");
    // Getting the mesh directly shows that the file parses, so the failure below comes from the
    // body's length: its four segments are numbered 0 to 3, and segment 4 does not exist.
    ASSERT_NE(models.GetLureMesh(null.Device(), "lur_24.x", &textures), nullptr);
    CLureSet set;
    // Category 9 has its tail kick off in the load test, yet the minimum length applies to it as
    // well.
    EXPECT_EQ(set.LoadLure(null.Device(), &models, &textures, 9, 9), 0);
    EXPECT_EQ(set.GetLure(9), nullptr);
}

} // namespace
