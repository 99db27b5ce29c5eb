/*
 * Loads the cursor picture from its pack and hands it to a null device, checking the recorded
 * calls and the error codes. The working directory decides which pack is found, so each test sets
 * it before Load.
 */
#include "engine/app/DeviceCursor.h"

#include <gtest/gtest.h>

#include "sampledata/DdsWrite.h"
#include "sampledata/PackWrite.h"
#include "support/NullDeviceScope.h"
#include "support/ScopedWorkDir.h"

TEST(DeviceCursor, LoadsTheGeneratedPackAndHandsItsSurfaceToTheDevice)
{
    NullDeviceScope gfx{NullDeviceScope::DeviceOnly{}};
    ScopedWorkDir cwd(TARNWICK_DATA_ROOT);
    CDeviceCursor cursor;
    ASSERT_EQ(cursor.Load(gfx.Device()), S_OK);
    // Leaves only the calls that Apply makes.
    gfx.Null()->ClearCalls();
    ASSERT_EQ(cursor.Apply(), S_OK);
    auto calls = gfx.Null()->CallsNamed("SetCursorProperties");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0]->args[0], 0u); // hot spot at the top left
    EXPECT_EQ(calls[0]->args[1], 0u);
    EXPECT_EQ(cursor.Release(), S_OK);
    // A second release has nothing left to free and still succeeds.
    EXPECT_EQ(cursor.Release(), S_OK);
}

TEST(DeviceCursor, FailsWithoutThePictureAndPassesDeviceFailuresUp)
{
    NullDeviceScope gfx{NullDeviceScope::DeviceOnly{}};
    ScopedWorkDir cwd;
    CDeviceCursor missing;
    EXPECT_EQ(missing.Load(gfx.Device()), E_FAIL);

    // A pack without "cursor.dds" gives no cursor either.
    Bytes pack;
    ASSERT_TRUE(BuildPackFile({{"arrow.dds", EncodeDds(SampleImage(32, 32, 0xFFFFFFFF), D3DFMT_A8R8G8B8)}}, pack));
    // The path is relative to the temporary directory, and the later write replaces this pack.
    cwd.Write("data/shuhen/cursor.tpk", pack);
    CDeviceCursor wrongName;
    EXPECT_EQ(wrongName.Load(gfx.Device()), E_FAIL);

    ASSERT_TRUE(BuildPackFile({{"cursor.dds", EncodeDds(SampleImage(32, 32, 0xFFFFFFFF), D3DFMT_A8R8G8B8)}}, pack));
    cwd.Write("data/shuhen/cursor.tpk", pack);
    CDeviceCursor cursor;
    ASSERT_EQ(cursor.Load(gfx.Device()), S_OK);
    // Only the next call fails. The second Apply succeeds without another Load, so a failure does
    // not cost the cursor its picture.
    NullGfxFailCall("SetCursorProperties", 1, D3DERR_INVALIDCALL);
    EXPECT_EQ(cursor.Apply(), D3DERR_INVALIDCALL);
    EXPECT_EQ(cursor.Apply(), S_OK);
}
