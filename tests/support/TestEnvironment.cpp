// The environment every unit test runs in: no display and no sound card
// needed, the CPU renderer, and the sanitizer told about leaks inside
// system libraries it cannot see into. Values already set win.
#include <cstdlib>

#include "host/gfx/null/NullGfxConfig.h"

namespace {

struct TestEnvironment {
    TestEnvironment()
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        setenv("LP_NUM_THREADS", "4", 0);
        // Tests read what the null device was asked to do.
        NullGfxSetCallLog(true);
    }
};

const TestEnvironment g_TestEnvironment;

} // namespace

// The sanitizer runtime misreads the GL driver's thread-local blocks when it
// intercepts __tls_get_addr: see TARNWICK_ASAN in tests/CMakeLists.txt.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1.so\n"
           "leak:libX11.so\n"
           "leak:swrast_dri.so\n"
           "leak:libgallium\n"
           "leak:libLLVM\n"
           "leak:libEGL_mesa.so\n"
           "leak:libGLX_mesa.so\n";
}
