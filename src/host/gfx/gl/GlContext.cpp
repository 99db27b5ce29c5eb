/*
 * Makes a GL context, on an SDL window or headless through EGL, and loads the function table
 * through whichever of the two made it. Create picks the path by the window pointer, and the
 * handles kept from it later tell MakeCurrent and the destructor which library to call. Once the
 * functions are loaded it makes one framebuffer, which ReadTexture uses to read textures back
 * without touching the framebuffers of the device. Work on the context's objects needs it current
 * first, so ReadTexture and the destructor call MakeCurrent themselves.
 */
#include "host/gfx/gl/GlContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <SDL.h>

#include <cstdio>

namespace {

void* SdlLoader(const char* name) { return SDL_GL_GetProcAddress(name); }
void* EglLoader(const char* name) { return reinterpret_cast<void*>(eglGetProcAddress(name)); }

} // namespace

std::shared_ptr<GlContext> GlContext::Create(SDL_Window* window)
{
    // The constructor is private, so make_shared could not reach it. On failure the shared pointer
    // drops the half-made object, and the destructor frees whatever handles were stored by then.
    std::shared_ptr<GlContext> context(new GlContext());
    bool ok = window ? context->CreateSdl(window) : context->CreateEgl();
    if (!ok) {
        return nullptr;
    }
    context->m_Api.GenFramebuffers(1, &context->m_ReadFbo);
    return context;
}

bool GlContext::CreateSdl(SDL_Window* window)
{
    // SDL reads these attributes when it creates the context, so they have to be set before
    // SDL_GL_CreateContext.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        std::fprintf(stderr, "gl: cannot create a context: %s\n", SDL_GetError());
        return false;
    }
    // Stored before the functions load, so that the destructor deletes the context when Load
    // fails.
    m_Window = window;
    m_SdlContext = context;
    SDL_GL_MakeCurrent(window, context);
    // An interval of 0 makes a swap return without waiting for the vertical retrace.
    SDL_GL_SetSwapInterval(0);
    return m_Api.Load(SdlLoader);
}

bool GlContext::CreateEgl()
{
    // The surfaceless display comes from an extension, so its entry point is looked up at run
    // time; a null pointer falls through to the error below.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    EGLDisplay display = getPlatformDisplay
                             ? getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr)
                             : EGL_NO_DISPLAY;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr) || !eglBindAPI(EGL_OPENGL_API)) {
        std::fprintf(stderr, "gl: no EGL surfaceless display\n");
        return false;
    }
    const EGLint configAttribs[] = {EGL_RED_SIZE,
                                    8,
                                    EGL_GREEN_SIZE,
                                    8,
                                    EGL_BLUE_SIZE,
                                    8,
                                    EGL_ALPHA_SIZE,
                                    8,
                                    EGL_RENDERABLE_TYPE,
                                    EGL_OPENGL_BIT,
                                    EGL_SURFACE_TYPE,
                                    EGL_PBUFFER_BIT,
                                    EGL_NONE};
    EGLConfig configs[64];
    EGLint count = 0;
    eglChooseConfig(display, configAttribs, configs, 64, &count);
    EGLConfig chosen = nullptr;
    // The sizes asked for are minimums, so configs with deeper channels match as well. The loop
    // takes the first one with exactly 8 bits in each channel.
    for (EGLint i = 0; i < count && !chosen; ++i) {
        EGLint r, g, b, a;
        eglGetConfigAttrib(display, configs[i], EGL_RED_SIZE, &r);
        eglGetConfigAttrib(display, configs[i], EGL_GREEN_SIZE, &g);
        eglGetConfigAttrib(display, configs[i], EGL_BLUE_SIZE, &b);
        eglGetConfigAttrib(display, configs[i], EGL_ALPHA_SIZE, &a);
        if (r == 8 && g == 8 && b == 8 && a == 8) chosen = configs[i];
    }
    const EGLint contextAttribs[] = {
        EGL_CONTEXT_MAJOR_VERSION,           3,       EGL_CONTEXT_MINOR_VERSION, 3, EGL_CONTEXT_OPENGL_PROFILE_MASK,
        EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    EGLContext context = eglCreateContext(display, chosen, EGL_NO_CONTEXT, contextAttribs);
    // No surface is bound for drawing or reading, so there is no default framebuffer to render
    // into and the drawing has to go to framebuffer objects.
    if (context == EGL_NO_CONTEXT || !eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        std::fprintf(stderr, "gl: cannot create an EGL context\n");
        return false;
    }
    m_EglDisplay = display;
    m_EglContext = context;
    return m_Api.Load(EglLoader);
}

GlContext::~GlContext()
{
    // A context whose creation failed has no framebuffer here, so no GL function is called through
    // a table that may be incomplete.
    if (m_ReadFbo) {
        MakeCurrent();
        m_Api.DeleteFramebuffers(1, &m_ReadFbo);
    }
    if (m_SdlContext) {
        SDL_GL_MakeCurrent(nullptr, nullptr); // the window may be gone already
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_SdlContext));
    }
    if (m_EglContext) {
        eglMakeCurrent(m_EglDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(m_EglDisplay, m_EglContext);
    }
}

void GlContext::MakeCurrent()
{
    // Asks which context is current first, so that repeated calls on the same thread cost no
    // switch.
    if (m_SdlContext) {
        if (SDL_GL_GetCurrentContext() != m_SdlContext) SDL_GL_MakeCurrent(m_Window, m_SdlContext);
    } else if (m_EglContext) {
        if (eglGetCurrentContext() != m_EglContext) {
            eglMakeCurrent(m_EglDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, m_EglContext);
        }
    }
}

void GlContext::Swap()
{
    if (m_Window) SDL_GL_SwapWindow(m_Window);
}

void GlContext::DrawableSize(int* width, int* height) const
{
    *width = 0;
    *height = 0;
    if (m_Window) SDL_GL_GetDrawableSize(m_Window, width, height);
}

uint32_t* GlContext::Scratch(size_t pixels)
{
    // Grows and never shrinks. A growing call may move the storage, so a pointer from an earlier
    // call does not outlive the next one, and both calls hand out the same memory.
    if (m_Scratch.size() < pixels) m_Scratch.resize(pixels);
    return m_Scratch.data();
}

void GlContext::ReadTexture(GLuint texture, uint32_t width, uint32_t height, uint32_t* argb, uint32_t level)
{
    MakeCurrent();
    // Both bindings are saved and put back at the end, because the device skips rebinding its
    // target while it believes it is still bound.
    GLint drawFbo = 0, readFbo = 0;
    m_Api.GetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFbo);
    m_Api.GetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFbo);
    m_Api.BindFramebuffer(GL_READ_FRAMEBUFFER, m_ReadFbo);
    m_Api.FramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture,
                               static_cast<GLint>(level));
    m_Api.ReadBuffer(GL_COLOR_ATTACHMENT0);
    m_Api.PixelStorei(GL_PACK_ALIGNMENT, 4);
    // Rows are stored top down (the device renders upside down in GL terms).
    m_Api.ReadPixels(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_BGRA,
                     GL_UNSIGNED_INT_8_8_8_8_REV, argb);
    // Detaches the texture, so the framebuffer does not go on referring to it after the read.
    m_Api.FramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    m_Api.BindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readFbo));
    m_Api.BindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawFbo));
}
