// A null device for the tests, made from the default null config (which is
// put back when the scope goes, with the backend that was selected).
// By default it is set up for drawing: a back buffer of the given size, the
// screen metrics set to match and a scene begun; DeviceOnly gives the bare
// 640 by 480 device, no scene begun and the metrics left as they are.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/app/ScreenMetrics.h"
#include "host/gfx/D3D8.h"
#include "host/gfx/null/NullDevice.h"
#include "host/gfx/null/NullGfxConfig.h"
#include "support/TestPresentParams.h"

class NullDeviceScope {
public:
    struct DeviceOnly {};

    explicit NullDeviceScope(uint32_t width = 640, uint32_t height = 480) : NullDeviceScope(width, height, true) {}
    explicit NullDeviceScope(DeviceOnly) : NullDeviceScope(640, 480, false) {}
    ~NullDeviceScope()
    {
        if (m_Drawing && m_Device) m_Device->EndScene();
        SafeRelease(m_Device);
        SafeRelease(m_D3D);
        NullGfxResetConfig();
        GfxSelectBackend(m_SavedBackend);
        if (m_Drawing) {
            g_ScreenViewport = m_SavedViewport;
            g_ScreenScaleX = m_SavedScaleX;
            g_ScreenScaleY = m_SavedScaleY;
        }
    }
    NullDeviceScope(const NullDeviceScope&) = delete;
    NullDeviceScope& operator=(const NullDeviceScope&) = delete;

    IDirect3DDevice8* Device() const { return m_Device; }
    NullDevice* Null() const { return dynamic_cast<NullDevice*>(m_Device); }
    // The device's presentation, as a reset takes it again.
    D3DPRESENT_PARAMETERS Params() const { return m_Params; }

    // The vertices of an issued draw, as records of type T.
    template <typename T>
    static std::vector<T> VerticesOf(const NullGfxCall& draw)
    {
        std::vector<T> out(draw.vertices.size() / sizeof(T));
        if (!out.empty()) std::memcpy(out.data(), draw.vertices.data(), out.size() * sizeof(T));
        return out;
    }

private:
    NullDeviceScope(uint32_t width, uint32_t height, bool drawing)
        : m_Drawing(drawing), m_SavedBackend(GfxSelectedBackend()), m_SavedViewport(g_ScreenViewport),
          m_SavedScaleX(g_ScreenScaleX), m_SavedScaleY(g_ScreenScaleY), m_Params(TestPresentParams(width, height))
    {
        GfxSelectBackend(GfxBackend::Null);
        NullGfxResetConfig();
        m_D3D = Direct3DCreate8(D3D_SDK_VERSION);
        EXPECT_NE(m_D3D, nullptr);
        if (m_D3D) {
            D3DPRESENT_PARAMETERS params = m_Params;
            EXPECT_EQ(m_D3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &params,
                                          &m_Device),
                      D3D_OK);
        }
        if (!m_Drawing) return;
        g_ScreenViewport = D3DVIEWPORT8{0, 0, width, height, 0.0f, 1.0f};
        g_ScreenScaleX = LayoutScaleX(width);
        g_ScreenScaleY = LayoutScaleY(height);
        if (m_Device) m_Device->BeginScene();
    }

    bool m_Drawing;
    GfxBackend m_SavedBackend;
    D3DVIEWPORT8 m_SavedViewport;
    float m_SavedScaleX, m_SavedScaleY;
    D3DPRESENT_PARAMETERS m_Params;
    IDirect3D8* m_D3D = nullptr;
    IDirect3DDevice8* m_Device = nullptr;
};
