/*
 * Checks that a render-to-surface object redirects drawing into a surface between BeginScene and
 * EndScene and then gives the device its former target, depth surface and viewport back. The
 * fixture owns a null device and offers helpers that make a texture and peek at the current
 * bindings. Tests note the bindings before a scene, compare them inside and after it, and read
 * pixels only once the scene has ended. Refused calls must leave the device's target unchanged.
 */
#include "host/dx/D3DXRenderToSurface.h"

#include <gtest/gtest.h>

#include "host/gfx/null/NullGfxConfig.h"
#include "support/NullDeviceScope.h"

namespace {

class D3DXRenderToSurfaceTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running with a null device.
    void SetUp() override { ASSERT_NE(m_Device, nullptr); }

    // A one-level texture and its level 0.
    void MakeTexture(uint32_t w, uint32_t h, uint32_t usage, D3DFORMAT format, D3DPOOL pool,
                     IDirect3DTexture8** texture, IDirect3DSurface8** surface)
    {
        ASSERT_EQ(m_Device->CreateTexture(w, h, 1, usage, format, pool, texture), D3D_OK);
        ASSERT_EQ((*texture)->GetSurfaceLevel(0, surface), D3D_OK);
    }

    IDirect3DSurface8* CurrentTarget()
    {
        // The pointer returned is borrowed: it serves for comparing identities and for short use
        // while the surface stays bound, and callers must not release it.
        IDirect3DSurface8* s = nullptr;
        m_Device->GetRenderTarget(&s);
        if (s) {
            s->Release(); // the device keeps its own reference
        }
        return s;
    }
    IDirect3DSurface8* CurrentDepth()
    {
        IDirect3DSurface8* s = nullptr;
        // A device with no depth surface bound answers with a failure, which is turned into null
        // so that tests can compare it like any other binding.
        if (FAILED(m_Device->GetDepthStencilSurface(&s))) {
            return nullptr;
        }
        s->Release();
        return s;
    }

    // Must stay declared before m_Device, because members are initialised in declaration order and
    // m_Device is read from it.
    NullDeviceScope m_Gfx{NullDeviceScope::DeviceOnly{}};
    IDirect3DDevice8* m_Device = m_Gfx.Device();
};

} // namespace

TEST_F(D3DXRenderToSurfaceTest, SceneDrawsIntoTheSurfaceAndGivesTheDeviceBack)
{
    IDirect3DTexture8* texture = nullptr;
    IDirect3DSurface8* surface = nullptr;
    MakeTexture(256, 256, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, &texture, &surface);
    ID3DXRenderToSurface* rts = nullptr;
    ASSERT_EQ(D3DXCreateRenderToSurface(m_Device, 256, 256, D3DFMT_X8R8G8B8, 1, D3DFMT_D16, &rts), D3D_OK);
    // Noted before the scene, as these are the bindings that EndScene has to bring back.
    IDirect3DSurface8* backBuffer = CurrentTarget();
    IDirect3DSurface8* autoDepth = CurrentDepth();
    D3DVIEWPORT8 before;
    m_Device->GetViewport(&before);

    // With no viewport given, the scene covers the whole surface, as the 256 by 256 viewport below
    // confirms.
    ASSERT_EQ(rts->BeginScene(surface, nullptr), D3D_OK);
    EXPECT_EQ(CurrentTarget(), surface);
    IDirect3DSurface8* ownDepth = CurrentDepth();
    ASSERT_NE(ownDepth, nullptr);
    // The object was made with depth on, so it binds a depth surface of its own in place of the
    // device's.
    EXPECT_NE(ownDepth, autoDepth);
    D3DSURFACE_DESC depthDesc;
    ownDepth->GetDesc(&depthDesc);
    EXPECT_EQ(depthDesc.Format, D3DFMT_D16);
    EXPECT_EQ(depthDesc.Width, 256u);
    D3DVIEWPORT8 inside;
    m_Device->GetViewport(&inside);
    EXPECT_EQ(inside.Width, 256u);
    EXPECT_EQ(inside.Height, 256u);
    // The refusal must not disturb the open scene: the Clear and EndScene after it still have to
    // succeed.
    EXPECT_EQ(rts->BeginScene(surface, nullptr), D3DERR_INVALIDCALL) << "no scene inside a scene";
    ASSERT_EQ(m_Device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF2040A0u, 1.0f, 0), D3D_OK);
    ASSERT_EQ(rts->EndScene(), D3D_OK);
    // The first call closed the scene, so there is nothing left to end.
    EXPECT_EQ(rts->EndScene(), D3DERR_INVALIDCALL);

    EXPECT_EQ(CurrentTarget(), backBuffer);
    EXPECT_EQ(CurrentDepth(), autoDepth);
    D3DVIEWPORT8 after;
    m_Device->GetViewport(&after);
    EXPECT_EQ(after.Width, before.Width);
    EXPECT_EQ(after.Height, before.Height);

    D3DLOCKED_RECT locked;
    ASSERT_EQ(surface->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    // The format has no alpha, so the top byte is unspecified and is masked off before comparing.
    EXPECT_EQ(static_cast<const uint32_t*>(locked.pBits)[0] & 0xFFFFFF, 0x2040A0u);
    surface->UnlockRect();

    rts->Release();
    surface->Release();
    texture->Release();
}

TEST_F(D3DXRenderToSurfaceTest, WithoutDepthTheSceneHasNone)
{
    IDirect3DTexture8* texture = nullptr;
    IDirect3DSurface8* surface = nullptr;
    MakeTexture(64, 32, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, &texture, &surface);
    ID3DXRenderToSurface* rts = nullptr;
    ASSERT_EQ(D3DXCreateRenderToSurface(m_Device, 64, 32, D3DFMT_X8R8G8B8, 0, D3DFMT_UNKNOWN, &rts), D3D_OK);
    ASSERT_EQ(rts->BeginScene(surface, nullptr), D3D_OK);
    // The device's own depth surface is unbound for the scene, not left in place, and returns at
    // the end.
    EXPECT_EQ(CurrentDepth(), nullptr);
    EXPECT_EQ(rts->EndScene(), D3D_OK);
    EXPECT_NE(CurrentDepth(), nullptr);
    rts->Release();
    surface->Release();
    texture->Release();
}

// A surface that cannot be a render target (a managed texture, like the
// lens flare's probe) is drawn through a target of the object's own and
// arrives in the surface when the scene ends.
TEST_F(D3DXRenderToSurfaceTest, PlainSurfaceReceivesTheSceneAtItsEnd)
{
    IDirect3DTexture8* texture = nullptr;
    IDirect3DSurface8* surface = nullptr;
    MakeTexture(16, 16, 0, D3DFMT_R5G6B5, D3DPOOL_MANAGED, &texture, &surface);
    ID3DXRenderToSurface* rts = nullptr;
    ASSERT_EQ(D3DXCreateRenderToSurface(m_Device, 16, 16, D3DFMT_R5G6B5, 0, D3DFMT_UNKNOWN, &rts), D3D_OK);
    ASSERT_EQ(rts->BeginScene(surface, nullptr), D3D_OK);
    EXPECT_NE(CurrentTarget(), surface);
    ASSERT_EQ(m_Device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFF0000u, 1.0f, 0), D3D_OK);
    ASSERT_EQ(rts->EndScene(), D3D_OK);
    D3DLOCKED_RECT locked;
    ASSERT_EQ(surface->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    // With tightly packed rows of 16 pixels, index 17 is the second pixel of the second row, so
    // more than the first row must have arrived. Full red is 31 << 11, or 0xF800.
    EXPECT_EQ(static_cast<const uint16_t*>(locked.pBits)[17], 0xF800u); // red in 5-6-5
    surface->UnlockRect();
    rts->Release();
    surface->Release();
    texture->Release();
}

TEST_F(D3DXRenderToSurfaceTest, RefusesWhatItCannotDo)
{
    // Non-null at first, so that the null check shows the failed call cleared it.
    ID3DXRenderToSurface* rts = reinterpret_cast<ID3DXRenderToSurface*>(1);
    EXPECT_EQ(D3DXCreateRenderToSurface(nullptr, 16, 16, D3DFMT_X8R8G8B8, 0, D3DFMT_UNKNOWN, &rts), D3DERR_INVALIDCALL);
    EXPECT_EQ(rts, nullptr);
    EXPECT_EQ(D3DXCreateRenderToSurface(m_Device, 0, 16, D3DFMT_X8R8G8B8, 0, D3DFMT_UNKNOWN, &rts), D3DERR_INVALIDCALL);
    // Depth is asked for in the next call so that creation gets as far as this failing step; the
    // device's error code is passed on unchanged.
    NullGfxFailCall("CreateDepthStencilSurface", 1, E_OUTOFMEMORY);
    EXPECT_EQ(D3DXCreateRenderToSurface(m_Device, 16, 16, D3DFMT_X8R8G8B8, 1, D3DFMT_D16, &rts), E_OUTOFMEMORY);
    EXPECT_EQ(rts, nullptr);

    // A surface of another size or format than the object's.
    IDirect3DTexture8* texture = nullptr;
    IDirect3DSurface8* surface = nullptr;
    // 32 by 32 against an object made for 16 by 16, with the format equal, so the size alone
    // causes the refusal.
    MakeTexture(32, 32, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, &texture, &surface);
    ASSERT_EQ(D3DXCreateRenderToSurface(m_Device, 16, 16, D3DFMT_X8R8G8B8, 0, D3DFMT_UNKNOWN, &rts), D3D_OK);
    IDirect3DSurface8* backBuffer = CurrentTarget();
    EXPECT_EQ(rts->BeginScene(surface, nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(rts->BeginScene(nullptr, nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(CurrentTarget(), backBuffer);
    rts->Release();

    // A device that cannot begin the scene leaves its target as it was.
    ASSERT_EQ(D3DXCreateRenderToSurface(m_Device, 32, 32, D3DFMT_X8R8G8B8, 0, D3DFMT_UNKNOWN, &rts), D3D_OK);
    // The object now fits the surface, so BeginScene gets past its own checks and fails at the
    // device. Any switch of target made by then has to be undone.
    NullGfxFailCall("BeginScene", 1, D3DERR_INVALIDCALL);
    EXPECT_EQ(rts->BeginScene(surface, nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(CurrentTarget(), backBuffer);
    // A failed BeginScene does not count as an open scene.
    EXPECT_EQ(rts->EndScene(), D3DERR_INVALIDCALL);
    rts->Release();
    surface->Release();
    texture->Release();
}
