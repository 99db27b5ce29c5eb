// The movie texture renderer: plays one movie file into a texture of the
// video's size, which the logo scene draws as a full-screen sprite. The host's
// movie player decodes on its own thread; once per frame step, on the main
// thread, PollCompletion copies the picture that is due into the texture and
// reports the end of the movie. The movie's sound goes to the mixer.
//
// Pictures arrive bottom row first and are copied in that order: the drawer
// flips them (its sprite maps v from video height / texture height to 0).
#pragma once

#include <cstdint>
#include <vector>

#include "host/gfx/D3D8.h"
#include "host/os/HostTypes.h"
#include "host/video/MoviePlayer.h"

// The renderer refuses a texture in a format it cannot fill.
constexpr HRESULT VFW_E_TYPE_NOT_ACCEPTED = static_cast<HRESULT>(0x8004022Au);

class CTextureRenderer {
public:
    CTextureRenderer() = default;
    ~CTextureRenderer();
    CTextureRenderer(const CTextureRenderer&) = delete;
    CTextureRenderer& operator=(const CTextureRenderer&) = delete;

    // Keeps the device, opens the movie and connects it to the texture.
    // A movie that is missing or cannot be decoded, or a texture in a format
    // other than A8R8G8B8 or A1R5G5B5, fails with its code.
    HRESULT BuildGraph(IDirect3DDevice8* device, const char* fileName);
    // Starts playback (and the sound); fails when no movie is built.
    HRESULT Run();
    // 1 once the movie has ended (or broke off, which ends it too), then 0 again.
    int PollCompletion();
    // Stops the movie and releases the texture and the movie.
    void Teardown();

    // Connection: keeps the video size and row pitch (width x 3 rounded up to
    // a multiple of 4) and creates the texture.
    HRESULT SetMediaType(int width, int height);
    // Copies one picture (pitch x height bytes, rows of blue, green, red) into
    // the texture. E_FAIL when the texture cannot be locked or unlocked.
    HRESULT DoRenderSample(const uint8_t* data);

    IDirect3DTexture8* GetTexture() const { return m_Texture; }
    int GetVideoWidth() const { return m_VideoWidth; }
    int GetVideoHeight() const { return m_VideoHeight; }
    int GetVideoPitch() const { return m_VideoPitch; }
    uint32_t GetTextureWidth() const { return m_TextureWidth; }
    uint32_t GetTextureHeight() const { return m_TextureHeight; }
    D3DFORMAT GetTextureFormat() const { return m_TextureFormat; }

private:
    IDirect3DDevice8* m_Device = nullptr;
    IDirect3DTexture8* m_Texture = nullptr;
    D3DFORMAT m_TextureFormat = D3DFMT_UNKNOWN;
    MoviePlayer m_Movie;
    int m_VideoWidth = 0;
    int m_VideoHeight = 0;
    int m_VideoPitch = 0;
    uint32_t m_TextureWidth = 0;
    uint32_t m_TextureHeight = 0;
    std::vector<uint8_t> m_Sample; // the picture taken from the movie this step
};
