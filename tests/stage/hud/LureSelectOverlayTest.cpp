#include "stage/hud/LureSelectOverlay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <new>
#include <vector>

#include "engine/app/SharedResources.h"
#include "engine/render/MathHelpers.h"
#include "frontend/screens/MenuTestSupport.h"
#include "support/NullDeviceScope.h"
#include "support/ScopedWorkDir.h"
#include "world/tackle/Lure.h"
#include "world/tackle/LureSet.h"
#include "world/tackle/SoftLure.h"

namespace {

// A lure that loads nothing, as the ring's fixture.
CLure* MakePlainLure(int32_t) { return new (std::nothrow) CLure; }

class LureSelectOverlayTest : public ::testing::Test {
protected:
    NullDeviceScope m_Gfx;
    ScopedWorkDir m_Cwd{TARNWICK_DATA_ROOT};
    CSharedResources m_Shared;
    MenuTestInput m_Input;
    // The lure set's slots point at these; the set itself is never torn down
    // here, its lures being the test's own.
    alignas(CLureSet) unsigned char m_SetBytes[sizeof(CLureSet)];
    CLureSet* m_Set = new (m_SetBytes) CLureSet;
    CLure m_SlotLures[10];

    void SetUp() override
    {
        for (int i = 0; i < 10; ++i)
            m_Set->Hold(i, &m_SlotLures[i]);
    }
    void Open(CLureSelectOverlay& overlay, int32_t slot)
    {
        m_Set->SelectSlot(slot);
        overlay.SetLureSet(m_Set);
        overlay.SetLureFactory(MakePlainLure);
        ASSERT_EQ(overlay.Init(m_Gfx.Device(), nullptr, &m_Shared, nullptr), 1);
    }
    int RunTo(CLureSelectOverlay& overlay, LureOverlayState state)
    {
        int steps = 0;
        while (overlay.m_OverlayState < state && steps < 500) {
            overlay.Update(m_Input.Next());
            ++steps;
        }
        return steps;
    }
    // The lure at the front of the ring: the one whose line eye is straight
    // ahead of the camera.
    int32_t Front(CLureSelectOverlay& overlay)
    {
        for (int32_t i = 0; i < overlay.m_Carousel.m_LureCount; ++i) {
            const CLure* lure = overlay.m_Carousel.LureAt(i);
            const D3DXVECTOR3 eye = lure->m_Transform.m_Position + lure->m_LineEye;
            if (std::fabs(eye.x) < 1e-3f && std::fabs(eye.z + 0.45f) < 1e-3f) return i;
        }
        return -1;
    }
};

} // namespace

TEST_F(LureSelectOverlayTest, OpensWithTheCurrentCategoryTurningToTheFront)
{
    for (int32_t slot : {0, 3, 9}) {
        SCOPED_TRACE(slot);
        CLureSelectOverlay overlay;
        Open(overlay, slot);
        EXPECT_EQ(Front(overlay), slot == 0 ? 9 : slot - 1) << "one step short of the current one";
        const int in = RunTo(overlay, LURE_OVERLAY_OPENING_TURN);
        EXPECT_GE(in, 40);
        EXPECT_LE(in, 80);
        EXPECT_FLOAT_EQ(overlay.m_Sprites[CLureSelectOverlay::LABEL_NEW].Vertices()[0].x, 235.5f);
        EXPECT_FLOAT_EQ(overlay.m_Sprites[CLureSelectOverlay::UPPER_BAND].Vertices()[0].u, 504.0f / 512.0f)
            << "the upper band is the lower one mirrored";
        EXPECT_EQ(RunTo(overlay, LURE_OVERLAY_BROWSING), 21);
        EXPECT_EQ(Front(overlay), slot);
    }
}

TEST_F(LureSelectOverlayTest, BrowsesBothWaysAroundTheRing)
{
    CLureSelectOverlay overlay;
    Open(overlay, 0);
    RunTo(overlay, LURE_OVERLAY_BROWSING);
    // Keypad 4 goes with the right arrow: one category back, 0 to 9.
    overlay.Update(m_Input.Next({DIK_NUMPAD4}));
    EXPECT_EQ(overlay.m_BrowsedSlot, 9);
    // An arrow clicked while the ring still turns does nothing.
    const CIntRect& left = overlay.m_LeftRect;
    m_Input.CursorAt(left.m_Left + 2, left.m_Top + 2);
    overlay.Update(m_Input.Next({}, true));
    EXPECT_EQ(overlay.m_BrowsedSlot, 9);
    // The labels cross-fade in 16 ticks, the flash grows over the turn.
    for (int i = 0; i < 20; ++i)
        overlay.Update(m_Input.Next());
    EXPECT_EQ(overlay.m_FadeAlpha, 255);
    const SpriteVertex* flash = overlay.m_Sprites[CLureSelectOverlay::ARROW_FLASH].Vertices();
    EXPECT_NEAR(flash[1].x - flash[0].x, 40.0f * 2.9f, 1e-3f) << "the flash has grown from 1 to 2.9";
    EXPECT_EQ(Front(overlay), 9);
    // The left arrow button: 9 to 0.
    overlay.Update(m_Input.Next({}, true));
    EXPECT_EQ(overlay.m_BrowsedSlot, 0);
    for (int i = 0; i < 21; ++i)
        overlay.Update(m_Input.Next());
    EXPECT_EQ(Front(overlay), 0);
    float v0, v1;
    CLureSelectOverlay::LabelCell(0, &v0, &v1);
    EXPECT_FLOAT_EQ(overlay.m_Sprites[CLureSelectOverlay::LABEL_NEW].Vertices()[0].v, (120.0f + 24 * 8) / 512.0f);
    EXPECT_FLOAT_EQ(v0, (120.0f + 24 * 8) / 512.0f);
}

TEST_F(LureSelectOverlayTest, OkTakesTheBrowsedLureAndCancelKeepsTheOpeningOne)
{
    struct Case {
        const char* name;
        uint8_t closeKey;
        int32_t slot;
    };
    const Case cases[] = {{"OK", DIK_Z, 5}, {"cancel", DIK_ESCAPE, 3}, {"Backspace", DIK_BACK, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLureSelectOverlay overlay;
        Open(overlay, 3);
        RunTo(overlay, LURE_OVERLAY_BROWSING);
        overlay.Update(m_Input.Next({DIK_NUMPAD6}));
        for (int i = 0; i < 21; ++i)
            overlay.Update(m_Input.Next());
        overlay.Update(m_Input.Next({DIK_NUMPAD6}));
        EXPECT_EQ(overlay.m_BrowsedSlot, 5);
        for (int i = 0; i < 21; ++i)
            overlay.Update(m_Input.Next());
        overlay.Update(m_Input.Next({c.closeKey}));
        EXPECT_EQ(overlay.m_OverlayState, LURE_OVERLAY_CLOSING_TURN);
        EXPECT_EQ(m_Set->CurrentSlot(), c.slot);
        EXPECT_EQ(m_Set->CurrentLure(), &m_SlotLures[c.slot]);
        const int out = RunTo(overlay, LURE_OVERLAY_SLIDING_OUT) + [&] {
            int n = 0;
            while (!overlay.m_Done && n < 100) {
                overlay.Update(m_Input.Next());
                ++n;
            }
            return n;
        }();
        EXPECT_TRUE(overlay.m_Done);
        EXPECT_LE(out, 21 + 17);
    }
}

TEST_F(LureSelectOverlayTest, GuardsAndHotRectangles)
{
    NullDeviceScope wide(1280, 960);
    CLureSelectOverlay overlay;
    m_Set->SelectSlot(2);
    overlay.SetLureSet(m_Set);
    overlay.SetLureFactory(MakePlainLure);
    ASSERT_EQ(overlay.Init(wide.Device(), nullptr, &m_Shared, nullptr), 1);
    EXPECT_EQ(overlay.m_CancelRect.m_Left, 128);
    EXPECT_EQ(overlay.m_CancelRect.m_Top, 664);
    EXPECT_EQ(overlay.m_CancelRect.m_Right, 224);
    EXPECT_EQ(overlay.m_CancelRect.m_Bottom, 760);
    RunTo(overlay, LURE_OVERLAY_BROWSING);
    overlay.Update(m_Input.Next({DIK_NUMPAD6}));
    EXPECT_EQ(overlay.m_BrowsedSlot, 3);
    // A right-button press within 150 ms of the key does not cancel ...
    m_Input.m_Input.m_MouseState.rgbButtons[1] = 0x80;
    overlay.Update(m_Input.Next());
    EXPECT_EQ(overlay.m_OverlayState, LURE_OVERLAY_BROWSING);
    // ... Escape cancels at once, even while the ring turns.
    overlay.Update(m_Input.Next({DIK_ESCAPE}));
    EXPECT_EQ(overlay.m_OverlayState, LURE_OVERLAY_CLOSING_TURN);
    EXPECT_EQ(m_Set->CurrentSlot(), 2);
}

TEST_F(LureSelectOverlayTest, PutsTheSharedLibrariesBack)
{
    m_Shared.m_ModelLibrary.SetFolder("data\\shuhen\\");
    m_Shared.m_ModelLibrary.SetPackName("");
    m_Shared.m_TextureLibrary.SetFolder("data\\shuhen\\");
    CLureSelectOverlay overlay;
    Open(overlay, 0);
    EXPECT_STREQ(m_Shared.m_ModelLibrary.m_Folder, "data\\shuhen\\");
    EXPECT_STREQ(m_Shared.m_ModelLibrary.m_PackName, "");
    EXPECT_STREQ(m_Shared.m_TextureLibrary.m_Folder, "data\\shuhen\\");
    EXPECT_NE(overlay.PanelTexture(0), nullptr);
    EXPECT_NE(overlay.PanelTexture(1), nullptr);
}

// Every lure of the ring with its real model, browsed round to the front
// one after the other from the first: its line eye, its body's place and,
// for the soft lures that hang from the eye, every vertex of the body as
// skinned for its bend lie inside the screen, so that no lure runs off it.
TEST_F(LureSelectOverlayTest, EachLureAtTheFrontStaysOnTheScreen)
{
    CLureSelectOverlay overlay;
    m_Set->SelectSlot(0);
    overlay.SetLureSet(m_Set);
    overlay.SetLureFactory(CreateLure);
    ASSERT_EQ(overlay.Init(m_Gfx.Device(), nullptr, &m_Shared, nullptr), 1);
    RunTo(overlay, LURE_OVERLAY_BROWSING);
    // Twice round the ring, a second at each lure once it has turned to the
    // front: the lures spin slowly about their eyes and the soft ones swing.
    for (int step = 0; step < 2 * LURE_CATEGORY_COUNT; ++step) {
        for (int i = 0; i < 20; ++i)
            overlay.Update(m_Input.Next()); // the turn's end
        for (int tick = 0; tick < 60; ++tick) {
            overlay.Update(m_Input.Next());
            const int32_t slot = overlay.m_BrowsedSlot;
            SCOPED_TRACE(testing::Message() << "slot " << slot << " tick " << tick);
            const CLure* lure = overlay.m_Carousel.LureAt(slot);
            ASSERT_NE(lure, nullptr);
            D3DXVECTOR3 eye;
            TransformCoord(&eye, lure->m_LineEye, lure->m_Transform.WorldMatrix());
            ASSERT_LT(std::fabs(eye.x) + std::fabs(eye.z + 0.45f), 1e-3f) << "the lure in front";
            std::vector<D3DXVECTOR3> points = {eye};
            if (const CSoftLure* soft = dynamic_cast<const CSoftLure*>(lure)) {
                // The body as skinned for its bend, where it is drawn.
                ASSERT_NE(soft->Body(), nullptr);
                ASSERT_NE(soft->Body()->SkinnedPart(), nullptr);
                const ID3DXMesh* mesh = soft->Body()->SkinnedPart()->DrawMesh();
                const uint8_t* bytes = nullptr;
                ASSERT_TRUE(mesh && SUCCEEDED(mesh->LockVertexBuffer(&bytes)));
                for (uint32_t v = 0; v < mesh->GetNumVertices(); ++v) {
                    D3DXVECTOR3 at;
                    TransformCoord(
                        &at, *reinterpret_cast<const D3DXVECTOR3*>(bytes + size_t(v) * mesh->GetNumBytesPerVertex()),
                        lure->m_Transform.WorldMatrix());
                    points.push_back(at);
                }
                mesh->UnlockVertexBuffer();
            }
            D3DXMATRIX viewProjection;
            D3DXMatrixMultiply(&viewProjection, &overlay.m_Camera.m_View, &overlay.m_Camera.m_Projection);
            for (const D3DXVECTOR3& p : points) {
                D3DXVECTOR3 ndc;
                D3DXVec3TransformCoord(&ndc, &p, &viewProjection);
                ASSERT_LT(std::fabs(ndc.x), 0.95f) << "off the side at " << p.x << " " << p.y << " " << p.z;
                ASSERT_LT(std::fabs(ndc.y), 0.95f) << "off the top or bottom at " << p.x << " " << p.y << " " << p.z;
            }
        }
        overlay.Update(m_Input.Next({DIK_NUMPAD4})); // on to the next
    }
}
