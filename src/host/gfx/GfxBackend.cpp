// Chooses the backend that Direct3DCreate8 makes objects of.
#include "host/gfx/D3D8.h"
#include "host/gfx/gl/GlDirect3D.h"
#include "host/gfx/null/NullDirect3D.h"
#include "host/gfx/null/NullGfxConfig.h"

namespace {
GfxBackend g_Backend = GfxBackend::OpenGL;
}

// Takes effect at the next Direct3DCreate8; objects already made keep their backend.
void GfxSelectBackend(GfxBackend backend) { g_Backend = backend; }

GfxBackend GfxSelectedBackend() { return g_Backend; }

IDirect3D8* Direct3DCreate8(uint32_t sdkVersion)
{
    if (sdkVersion != D3D_SDK_VERSION) {
        return nullptr;
    }
    if (g_Backend == GfxBackend::Null) {
        HRESULT result;
        // The null backend can be told to fail here; the result code is dropped because the caller
        // gets a pointer alone.
        if (NullGfxShouldFail("Direct3DCreate8", &result)) {
            return nullptr;
        }
        return new NullDirect3D();
    }
    return GlCreateDirect3D();
}
