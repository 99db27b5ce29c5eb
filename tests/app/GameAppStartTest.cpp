/*
 * Starts CGameApp on a null graphics driver set up differently for each row, and checks the result
 * of CreateApp, the message box and what the app holds afterwards. A row's setup has to run before
 * CreateApp, which is where the driver's answers take effect.
 */
#include <gtest/gtest.h>

#include <functional>

#include "app/AppTestSupport.h"
#include "app/GameApp.h"

namespace {

struct StartRow {
    const char* what;
    std::function<void()> setup;
    HRESULT result;
    const char* box; // the box's text, null for none
    uint32_t flags;
};

TEST(GameAppStartTest, StartUpAndItsFailures)
{
    const std::string fatal = "\n\nこのプログラムは終了します。";
    // Kept in named strings because the rows store only c_str() pointers, which must stay valid
    // through the loop.
    const std::string noD3D = std::string(CAppShell::ErrorText(APPERR_NODIRECT3D)) + fatal;
    const std::string noDevice = std::string(CAppShell::ErrorText(APPERR_NOCOMPATIBLEDEVICES)) + fatal;
    const std::string noWindow = std::string(CAppShell::ErrorText(APPERR_NOWINDOWABLEDEVICES)) + fatal;
    // Without the closing sentence, as this text belongs to a warning after which the start goes
    // on.
    const std::string general = CAppShell::ErrorText(E_FAIL);
    const StartRow rows[] = {
        {"the host's adapter", [] {}, S_OK, nullptr, 0},
        {"no Direct3D object", [] { NullGfxFailCall("Direct3DCreate8"); }, APPERR_NODIRECT3D, noD3D.c_str(),
         MB_ICONERROR},
        {"no adapter",
         [] {
             NullGfxConfig config;
             NullGfxSetConfig(config);
         },
         APPERR_NOCOMPATIBLEDEVICES, noDevice.c_str(), MB_ICONERROR},
        {"an adapter that cannot render in a window",
         [] {
             NullGfxConfig config = NullGfxDefaultConfig();
             // Clears all the bits, including the one for rendering in a window.
             config.adapters[0].caps2 = 0;
             NullGfxSetConfig(config);
         },
         APPERR_NOWINDOWABLEDEVICES, noWindow.c_str(), MB_ICONERROR},
        {"a device without a null reference warns and goes on",
         [] {
             NullGfxConfig config = NullGfxDefaultConfig();
             // Adds one bit and keeps the adapter's other capabilities, so nothing else can cause
             // the warning.
             config.adapters[0].primitiveMiscCaps |= D3DPMISCCAPS_NULLREFERENCE;
             NullGfxSetConfig(config);
         },
         S_OK, general.c_str(), MB_ICONWARNING},
        {"device creation fails", [] { NullGfxFailCall("CreateDevice", 1, E_OUTOFMEMORY); }, E_OUTOFMEMORY,
         "メモリが足りません。\n\nこのプログラムは終了します。", MB_ICONERROR},
    };
    for (const StartRow& row : rows) {
        SCOPED_TRACE(row.what);
        HostForApp host;
        row.setup();
        auto app = std::make_unique<CGameApp>();
        app->m_VirtualWindow = true;
        EXPECT_EQ(app->CreateApp(), row.result);
        if (row.box) {
            ASSERT_EQ(TakenBoxes().size(), 1u);
            EXPECT_EQ(TakenBoxes()[0].text, row.box);
            EXPECT_EQ(TakenBoxes()[0].flags, row.flags);
        } else {
            EXPECT_TRUE(TakenBoxes().empty());
        }
        // Decided by the result and not by the box, since the null-reference row shows a box and
        // still starts.
        if (SUCCEEDED(row.result)) {
            EXPECT_EQ(app->m_Ready, 1);
            EXPECT_EQ(app->m_Active, 1);
            EXPECT_NE(app->m_Scene, nullptr);
        } else {
            // A failed start must have let go of both objects, even when the Direct3D object
            // existed and only the device failed.
            EXPECT_EQ(app->m_Device, nullptr);
            EXPECT_EQ(app->m_D3D, nullptr);
        }
        EndApp(*app);
    }
}

} // namespace
