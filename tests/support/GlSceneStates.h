// What the game application sets up after every device reset, for the GL
// tests that draw a front-end scene as the game does: the screen metrics of
// a 640 by 480 viewport, the usual light, the alpha test's reference and
// source-alpha blending. The metrics come back when the object goes.
#pragma once

#include "engine/app/ScreenMetrics.h"
#include "engine/render/Light.h"
#include "host/gfx/D3D8.h"

class GlSceneStates {
public:
    explicit GlSceneStates(IDirect3DDevice8* device)
        : m_Viewport(g_ScreenViewport), m_ScaleX(g_ScreenScaleX), m_ScaleY(g_ScreenScaleY)
    {
        g_ScreenViewport = D3DVIEWPORT8{0, 0, 640, 480, 0.0f, 1.0f};
        g_ScreenScaleX = g_ScreenScaleY = 1.0f;
        CLight light;
        light.Init();
        device->SetLight(0, &light);
        device->LightEnable(0, 1);
        device->SetRenderState(D3DRS_ALPHAREF, 8);
        device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    }
    ~GlSceneStates()
    {
        g_ScreenViewport = m_Viewport;
        g_ScreenScaleX = m_ScaleX;
        g_ScreenScaleY = m_ScaleY;
    }
    GlSceneStates(const GlSceneStates&) = delete;
    GlSceneStates& operator=(const GlSceneStates&) = delete;

private:
    D3DVIEWPORT8 m_Viewport;
    float m_ScaleX;
    float m_ScaleY;
};
