// The game's entry point: chooses the GL backend and runs the application
// object. A failed start-up has shown its error box and ends with code 0.
#include "app/GameApp.h"

int main()
{
    GfxSelectBackend(GfxBackend::OpenGL);
    if (FAILED(g_GameApp.CreateApp())) {
        return 0;
    }
    return g_GameApp.RunLoop();
}
