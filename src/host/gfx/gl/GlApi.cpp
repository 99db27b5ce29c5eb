/*
 * Fills each pointer of the GL function table by name through the caller's loader, and reports
 * whether none came back null.
 */
#include "host/gfx/gl/GlApi.h"

bool GlApi::Load(void* (*loader)(const char* name))
{
    bool ok = true;
#define TARNWICK_GL_LOAD(type, name)                                                                                   \
    name = reinterpret_cast<type>(loader("gl" #name));                                                                 \
    ok = ok && name != nullptr;
    TARNWICK_GL_FUNCTIONS(TARNWICK_GL_LOAD)
#undef TARNWICK_GL_LOAD
    return ok;
}
