/*
 * Keeps one registered window pointer and substitutes a do-nothing window while it is null, so
 * callers need no null check.
 */
#include "engine/app/AppWindow.h"

namespace {

class CNoWindow : public CAppWindow {
public:
    int32_t Windowed() override { return 0; }
    int32_t SizeFits(int32_t) override { return 0; }
    int32_t SizeAvailable(int32_t) override { return 0; }
    void SelectWindowSize(int32_t, int32_t) override {}
    void PostCommand(uint32_t) override {}
    void PostClose() override {}
};

CNoWindow g_NoWindow;
CAppWindow* g_AppWindow = nullptr;

} // namespace

CAppWindow* AppWindow() { return g_AppWindow ? g_AppWindow : &g_NoWindow; }

// Null brings the fallback back; the previous window is not deleted.
void SetAppWindow(CAppWindow* window) { g_AppWindow = window; }
