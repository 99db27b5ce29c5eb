#include <gtest/gtest.h>

#include <cstring>

#include "engine/render/TextureLibrary.h"
#include "frontend/screens/RecordPanel.h"
#include "support/NullDeviceScope.h"
#include "support/ScopedWorkDir.h"

TEST(RecordPanel, LaysASlotOutBoundsItsNameAndShowsReadoutsOnlyWhenFilled)
{
    NullDeviceScope scope;
    ScopedWorkDir cwd{TARNWICK_DATA_ROOT};
    CTextureLibrary library;
    library.SetFolder("data\\shuhen\\");
    CRecordPanel panel;
    ASSERT_EQ(panel.Load(scope.Device(), &library, 2), 0);
    // Slot 2 lies 176 below slot 0; the right piece is as wide as laid out.
    EXPECT_EQ(panel.m_Tab.Vertices()[0].y, 117.0f + 176.0f - 0.5f);
    EXPECT_EQ(panel.m_FrameRight.Vertices()[1].x - panel.m_FrameRight.Vertices()[0].x, 298.0f);

    // A name longer than a slot holds is cut to 8 characters.
    char longName[32];
    std::memset(longName, 'W', sizeof longName - 1);
    longName[sizeof longName - 1] = '\0';
    panel.SetSlot(longName, 1234, 1205);
    EXPECT_STREQ(panel.m_Name, "WWWWWWWW");

    auto draws = [&] {
        scope.Null()->ClearCalls();
        panel.Render(scope.Device());
        return scope.Null()->Draws().size();
    };
    const size_t empty = draws();
    panel.m_Filled = 1;
    EXPECT_EQ(draws(), empty + 2); // the two read-outs
    panel.Delete();
    library.ReleaseAll();
}
