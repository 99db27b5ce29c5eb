// A null device of a given back-buffer size for the tests of 2D and 3D
// drawing code, with the screen metrics set to match; everything it changes
// is put back when it goes.
#pragma once

#include <cstring>
#include <vector>

#include "engine/app/ScreenMetrics.h"
#include "host/gfx/D3D8.h"
#include "host/gfx/null/NullDevice.h"
#include "host/gfx/null/NullGfxConfig.h"

class NullDeviceScope {
public:
    explicit NullDeviceScope(uint32_t width = 640, uint32_t height = 480)
        : m_SavedBackend(GfxSelectedBackend()), m_SavedViewport(g_ScreenViewport), m_SavedScaleX(g_ScreenScaleX),
          m_SavedScaleY(g_ScreenScaleY)
    {
        GfxSelectBackend(GfxBackend::Null);
        NullGfxResetConfig();
        m_D3D = Direct3DCreate8(D3D_SDK_VERSION);
        D3DPRESENT_PARAMETERS params;
        params.Windowed = 1;
        params.BackBufferWidth = width;
        params.BackBufferHeight = height;
        params.BackBufferFormat = D3DFMT_X8R8G8B8;
        params.EnableAutoDepthStencil = 1;
        params.AutoDepthStencilFormat = D3DFMT_D16;
        if (m_D3D)
            m_D3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &params, &m_Device);
        g_ScreenViewport = D3DVIEWPORT8{0, 0, width, height, 0.0f, 1.0f};
        g_ScreenScaleX = static_cast<float>(width) * 0.0015625f;
        g_ScreenScaleY = static_cast<float>(height) * 0.0020833334f;
        if (m_Device)
            m_Device->BeginScene();
    }
    ~NullDeviceScope()
    {
        if (m_Device)
            m_Device->EndScene();
        SafeRelease(m_Device);
        SafeRelease(m_D3D);
        NullGfxResetConfig();
        GfxSelectBackend(m_SavedBackend);
        g_ScreenViewport = m_SavedViewport;
        g_ScreenScaleX = m_SavedScaleX;
        g_ScreenScaleY = m_SavedScaleY;
    }
    NullDeviceScope(const NullDeviceScope&) = delete;
    NullDeviceScope& operator=(const NullDeviceScope&) = delete;

    IDirect3DDevice8* Device() const { return m_Device; }
    NullDevice* Null() const { return dynamic_cast<NullDevice*>(m_Device); }

    // The vertices of an issued draw, as records of type T.
    template <typename T>
    static std::vector<T> VerticesOf(const NullGfxCall& draw)
    {
        std::vector<T> out(draw.vertices.size() / sizeof(T));
        if (!out.empty())
            std::memcpy(out.data(), draw.vertices.data(), out.size() * sizeof(T));
        return out;
    }

private:
    GfxBackend m_SavedBackend;
    D3DVIEWPORT8 m_SavedViewport;
    float m_SavedScaleX, m_SavedScaleY;
    IDirect3D8* m_D3D = nullptr;
    IDirect3DDevice8* m_Device = nullptr;
};
