// Runs the game's application object with a script of inputs on the virtual
// clock, for a number of frame steps, on the null or the GL backend; writes
// screenshots of chosen frames and can trace the flow state per frame step.
//
//   driver [--backend null|gl] [--window virtual|real] [--frames N]
//          [--script FILE] [--at "FRAME ACTION ARGS"]... [--trace]
//
// The actions are those of DriverScript.h. After the last frame the driver
// asks the application to quit at once (command 40006) and waits for the
// loop to end. Exit status: 0 clean, 1 usage, 2 start-up failed, 3 a fatal
// error box was shown, 4 the application did not end.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "DriverScript.h"
#include "engine/app/GameApp.h"
#include "host/gfx/GfxCapture.h"
#include "host/input/HostInput.h"
#include "host/os/HostClock.h"
#include "host/os/HostMessageBox.h"

namespace {

const char* const FLOW_NAMES[FLOW_STATE_COUNT] = {
    "FLOW_LOGO_MOVIE",   "FLOW_TITLE",           "FLOW_DEMO_STAGE", "FLOW_MAIN_MENU",
    "FLOW_NAME_ENTRY",   "FLOW_DISPLAY_SETTINGS", "FLOW_PICTURE_MENU", "FLOW_CONDITIONS",
    "FLOW_RANK_SELECT",  "FLOW_SPOT_SELECT",     "FLOW_STAGE",      "FLOW_SAVE_THEN_MENU",
    "FLOW_SAVE_THEN_TITLE", "FLOW_LOAD",          "FLOW_ENDING",     "FLOW_CLOSING_PICTURE",
};

int g_FatalBoxes = 0;

void PrintBox(const char* caption, const char* text, uint32_t flags)
{
    if ((flags & MB_ICONWARNING) != MB_ICONWARNING) {
        ++g_FatalBoxes;
    }
    std::fprintf(stderr, "driver: box \"%s\": %s\n", caption, text);
}

// A picture as PNG, or as binary PPM when the name ends in ".ppm" (which a
// test script can read without a decoder).
bool WritePicture(const std::string& path, const std::vector<uint32_t>& argb, uint32_t width, uint32_t height)
{
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    for (size_t i = 0; i < argb.size() && i * 3 + 2 < rgb.size(); ++i) {
        rgb[i * 3 + 0] = static_cast<uint8_t>(argb[i] >> 16);
        rgb[i * 3 + 1] = static_cast<uint8_t>(argb[i] >> 8);
        rgb[i * 3 + 2] = static_cast<uint8_t>(argb[i]);
    }
    bool written = false;
    if (path.size() > 4 && path.compare(path.size() - 4, 4, ".ppm") == 0) {
        if (FILE* f = std::fopen(path.c_str(), "wb")) {
            written = std::fprintf(f, "P6\n%u %u\n255\n", width, height) > 0 &&
                      std::fwrite(rgb.data(), 1, rgb.size(), f) == rgb.size();
            written = std::fclose(f) == 0 && written;
        }
    } else {
        written = stbi_write_png(path.c_str(), static_cast<int>(width), static_cast<int>(height), 3, rgb.data(),
                                 static_cast<int>(width * 3)) != 0;
    }
    if (!written) {
        std::fprintf(stderr, "driver: cannot write %s\n", path.c_str());
    }
    return written;
}

// The back buffer, or with window set the picture the frame's present put
// into the window (asked for before the frame step).
bool WriteShot(const std::string& path, bool window)
{
    std::vector<uint32_t> argb;
    uint32_t width = 0;
    uint32_t height = 0;
    bool taken = g_GameApp.m_Device &&
                 (window ? GfxCapturePresented(g_GameApp.m_Device, &argb, &width, &height)
                         : GfxCaptureRenderTarget(g_GameApp.m_Device, &argb, &width, &height));
    if (!taken) {
        std::fprintf(stderr, "driver: no picture for %s\n", path.c_str());
        return false;
    }
    return WritePicture(path, argb, width, height);
}

void Apply(const DriverAction& act)
{
    HostWindow* window = g_GameApp.m_MainWindow;
    if (act.verb == "key") {
        HostInputSetKey(static_cast<uint8_t>(act.a), act.b != 0);
    } else if (act.verb == "button") {
        HostInputSetButton(act.a, act.b != 0);
    } else if (act.verb == "mouse") {
        HostInputMoveMouse(act.a, act.b);
    } else if (act.verb == "cursor") {
        HostInputSetCursor(act.a, act.b);
        HostInjectMouseMotion(window, act.a, act.b);
    } else if (act.verb == "wheel") {
        HostInputWheel(act.a);
    } else if (act.verb == "command") {
        HostPostMessage(window, WM_COMMAND, static_cast<uintptr_t>(act.a), 0);
    } else if (act.verb == "close") {
        HostInjectWindowEvent(window, HostWindowEvent::Close);
    } else if (act.verb == "altf4") {
        HostInjectWindowEvent(window, HostWindowEvent::AltF4);
    } else if (act.verb == "focus-lost") {
        HostInjectWindowEvent(window, HostWindowEvent::FocusLost);
    } else if (act.verb == "focus-gained") {
        HostInjectWindowEvent(window, HostWindowEvent::FocusGained);
    } else if (act.verb == "minimize") {
        HostInjectWindowEvent(window, HostWindowEvent::Minimized);
    } else if (act.verb == "restore") {
        HostInjectWindowEvent(window, HostWindowEvent::Restored);
    } else if (act.verb == "move") {
        HostInjectWindowEvent(window, HostWindowEvent::Moved);
    }
}

// Runs loop passes, one virtual millisecond apart, until one frame step has
// happened, the loop has ended, or a virtual second has gone by without a step.
bool RunOneFrame()
{
    uint64_t before = g_GameApp.m_FrameSteps;
    for (int pass = 0; pass < 1000; ++pass) {
        if (g_GameApp.RunPass(false)) {
            return false;
        }
        if (g_GameApp.m_FrameSteps != before) {
            return true;
        }
        HostClockAdvanceMicros(1000);
    }
    return true;
}

int Usage()
{
    std::fprintf(stderr,
                 "usage: driver [--backend null|gl] [--window virtual|real] [--frames N]\n"
                 "              [--script FILE] [--at \"FRAME ACTION ARGS\"]... [--trace]\n");
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    GfxBackend backend = GfxBackend::Null;
    bool virtualWindow = true;
    bool windowChosen = false;
    uint64_t frames = 600;
    bool trace = false;
    std::vector<DriverAction> script;
    std::string error;

    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (arg == "--backend" && hasValue) {
            std::string v = argv[++i];
            if (v != "null" && v != "gl") {
                return Usage();
            }
            backend = v == "gl" ? GfxBackend::OpenGL : GfxBackend::Null;
        } else if (arg == "--window" && hasValue) {
            std::string v = argv[++i];
            if (v != "virtual" && v != "real") {
                return Usage();
            }
            virtualWindow = v == "virtual";
            windowChosen = true;
        } else if (arg == "--frames" && hasValue) {
            frames = std::strtoull(argv[++i], nullptr, 10);
        } else if (arg == "--trace") {
            trace = true;
        } else if (arg == "--at" && hasValue) {
            if (!ParseDriverLine(argv[++i], &script, &error)) {
                std::fprintf(stderr, "driver: %s\n", error.c_str());
                return 1;
            }
        } else if (arg == "--script" && hasValue) {
            std::ifstream in(argv[++i]);
            if (!in) {
                std::fprintf(stderr, "driver: cannot read %s\n", argv[i]);
                return 1;
            }
            std::string line;
            int number = 0;
            while (std::getline(in, line)) {
                ++number;
                if (!ParseDriverLine(line, &script, &error)) {
                    std::fprintf(stderr, "driver: %s:%d: %s\n", argv[i], number, error.c_str());
                    return 1;
                }
            }
        } else {
            return Usage();
        }
    }
    if (!windowChosen) {
        // The GL backend draws into a real window; the null backend needs none.
        virtualWindow = backend == GfxBackend::Null;
    }

    HostClockUseVirtual(true);
    HostClockSetMicros(1000000);
    HostSetMessageBoxHook(PrintBox);
    GfxSelectBackend(backend);
    g_GameApp.m_VirtualWindow = virtualWindow;

    if (FAILED(g_GameApp.CreateApp())) {
        std::fprintf(stderr, "driver: start-up failed\n");
        return 2;
    }

    bool ended = false;
    uint64_t frame = 0;
    for (; frame < frames && !ended; ++frame) {
        std::vector<const DriverAction*> shots;
        for (const DriverAction& act : script) {
            if (act.frame != frame) {
                continue;
            }
            if (act.verb == "shot" || act.verb == "shot-window") {
                shots.push_back(&act);
            } else {
                Apply(act);
            }
        }
        for (const DriverAction* shot : shots) {
            if (shot->verb == "shot-window" && !GfxRequestPresentedCapture(g_GameApp.m_Device)) {
                std::fprintf(stderr, "driver: no window to take %s from\n", shot->text.c_str());
            }
        }
        ended = !RunOneFrame();
        if (trace && !ended) {
            std::printf("frame %llu flow %s\n", static_cast<unsigned long long>(frame),
                        FLOW_NAMES[g_GameApp.m_FlowState]);
        }
        for (const DriverAction* shot : shots) {
            if (!ended && WriteShot(shot->text, shot->verb == "shot-window")) {
                std::printf("shot %s\n", shot->text.c_str());
            }
        }
    }

    if (!ended) {
        HostPostMessage(g_GameApp.m_MainWindow, WM_COMMAND, APP_COMMAND_QUIT_AT_ONCE, 0);
        for (int pass = 0; pass < 1000 && !ended; ++pass) {
            ended = g_GameApp.RunPass(false);
        }
    }
    std::printf("driver: %llu frame steps, %s\n", static_cast<unsigned long long>(g_GameApp.m_FrameSteps),
                ended ? "ended" : "still running");
    if (g_FatalBoxes > 0) {
        return 3;
    }
    return ended ? 0 : 4;
}
