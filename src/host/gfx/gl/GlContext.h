// A GL 3.3 core context: on the SDL window of the device (SDL_GL), or, with
// no window, headless through EGL surfaceless. Resources hold it shared and
// free their GL objects only while it lives.
#pragma once

#include <memory>
#include <vector>

#include "host/gfx/gl/GlApi.h"

struct SDL_Window;

class GlContext {
public:
    ~GlContext();
    // Null when no context can be made.
    static std::shared_ptr<GlContext> Create(SDL_Window* window);

    const GlApi& Api() const { return m_Api; }
    SDL_Window* Window() const { return m_Window; }
    void MakeCurrent();
    void Swap();
    // The window's drawable size; 0 by 0 when headless.
    void DrawableSize(int* width, int* height) const;

    // A framebuffer for reading a colour texture's level back (of that
    // level's size); ARGB out, rows top down.
    void ReadTexture(GLuint texture, uint32_t width, uint32_t height, uint32_t* argb, uint32_t level = 0);

    // Room for this many ARGB pixels, shared by the uploads of the context
    // so that they allocate only when a level is larger than any before.
    uint32_t* Scratch(size_t pixels);

private:
    GlContext() = default;
    bool CreateSdl(SDL_Window* window);
    bool CreateEgl();

    GlApi m_Api;
    SDL_Window* m_Window = nullptr;
    void* m_SdlContext = nullptr;
    void* m_EglDisplay = nullptr;
    void* m_EglContext = nullptr;
    GLuint m_ReadFbo = 0;
    std::vector<uint32_t> m_Scratch;
};
