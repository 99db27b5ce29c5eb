// The picture of a scene that looks like a menu screen without being one
// (the name entry, the save and load scenes): laid out in 640 by 480 units
// into a 1024 by 512 target with no depth surface, over the menu background
// "bg01.dds", with the turning emblem and a fader drawn last, and shown over
// the viewport by a quad. The scene keeps its own sprites (the background's
// among them) and the order in which it restores and releases them; the
// canvas holds what every such scene draws the same way.
#pragma once

#include <cstdint>
#include <span>

#include "engine/render/RenderTarget.h"
#include "engine/render/RenderTargetScope.h"
#include "engine/render/Sprite2D.h"
#include "engine/ui/ScreenFader.h"
#include "frontend/screens/MenuEmblem.h"
#include "frontend/screens/ScreenQuad.h"
#include "host/gfx/D3D8.h"

class CSharedResources;

class CMenuCanvas {
public:
    // The viewport's layout scale, into m_ScaleX and m_ScaleY.
    void ReadScale(IDirect3DDevice8* device);
    // The emblem through the shared libraries, then the background and the
    // sheets named from "pbm.tpk", each into the slot of sheets at its place.
    void Load(IDirect3DDevice8* device, CSharedResources& shared, std::span<const char* const> names,
              std::span<IDirect3DTexture8*> sheets);
    // The target and the quad that shows it; E_FAIL when either cannot be
    // made, so that nothing draws through objects that were never made.
    HRESULT CreateTarget(IDirect3DDevice8* device);
    // After a device reset: the target again, then each of the scene's
    // sprites that was made. Returns 0, or the first failure.
    HRESULT RestoreTarget(IDirect3DDevice8* device, std::span<CSprite2D> sprites);
    // After a device reset, once the target is back: the quad again and the
    // new viewport's scale. Returns 0, or the quad's failure.
    HRESULT RestoreView(IDirect3DDevice8* device);
    // One step of the fade from black; true on the step it ends, the fader
    // then cleared.
    bool FadeIn();
    // One step of the fade to black; true once it is black.
    bool FadeOut();

    // Draws the scene into the target and shows it: the device cleared, the
    // 2-D render states, the target cleared, the background sprite with the
    // background, then drawScene(device), the emblem and the fader. Draws
    // nothing but the clear while the quad or the target is missing.
    template <typename DrawScene>
    HRESULT Render(IDirect3DDevice8* device, CSprite2D& background, DrawScene&& drawScene)
    {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
        if (!m_ScreenQuad.m_Buffer || !m_RenderTarget.m_Surface) {
            return 0;
        }
        SetRenderStates(device);
        CRenderTargetScope target(device, m_RenderTarget.m_Surface, nullptr);
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
        device->SetTexture(0, m_Background);
        background.Draw(device);
        drawScene(device);
        // The target has no depth surface, so the emblem draws with z off.
        m_Emblem.Draw(device);
        m_Fader.Draw(device);
        m_ScreenQuad.EndTarget(device, target, m_RenderTarget.m_Texture, true);
        return 0;
    }

    CMenuEmblem m_Emblem;
    IDirect3DTexture8* m_Background = nullptr; // the shared texture library's
    CScreenFader m_Fader;
    CScreenQuad m_ScreenQuad;
    CRenderTarget m_RenderTarget;
    float m_ScaleX = 1.0f;
    float m_ScaleY = 1.0f;

private:
    static void SetRenderStates(IDirect3DDevice8* device);
};
