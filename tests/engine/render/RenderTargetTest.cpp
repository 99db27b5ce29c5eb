/*
 * Exercises the off-screen drawing targets on the null device, which records calls and can be told
 * to fail them. The tests follow a target through its life: creation with or without depth,
 * failure part way, release, and being made again around a device reset. Results are read from
 * surface descriptions and from the recorded calls. Reset doubles as a leak check, because
 * Direct3D refuses it while default-pool objects are alive.
 */
#include "engine/render/RenderTarget.h"

#include <gtest/gtest.h>

#include "engine/render/RenderTexture.h"
#include "host/dx/D3DXRenderToSurface.h"
#include "host/gfx/null/NullDevice.h"
#include "host/gfx/null/NullGfxConfig.h"
#include "support/NullDeviceScope.h"

namespace {

// Gives each test a fresh null device and the format of its display mode, which the targets are
// expected to take over. A failed assertion in SetUp keeps the test body from running with a null
// device.
class RenderTargetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(m_Device, nullptr);
        D3DDISPLAYMODE mode;
        ASSERT_EQ(m_Device->GetDisplayMode(&mode), D3D_OK);
        m_DisplayFormat = mode.Format;
    }
    NullDevice* Null() { return dynamic_cast<NullDevice*>(m_Device); }

    static D3DSURFACE_DESC Desc(IDirect3DSurface8* s)
    {
        D3DSURFACE_DESC d;
        s->GetDesc(&d);
        return d;
    }
    // The surface a render texture draws into: its texture's first level.
    static D3DSURFACE_DESC Desc(CRenderTexture& texture)
    {
        D3DSURFACE_DESC d;
        texture.Texture()->GetLevelDesc(0, &d);
        return d;
    }

    // Must stay declared before m_Device: members are initialised in declaration order, and
    // m_Device is fetched from this scope.
    NullDeviceScope m_Gfx{NullDeviceScope::DeviceOnly{}};
    IDirect3DDevice8* m_Device = m_Gfx.Device();
    D3DFORMAT m_DisplayFormat = D3DFMT_UNKNOWN;
};

} // namespace

TEST_F(RenderTargetTest, TargetWithDepthInTheDisplayFormat)
{
    CRenderTarget target;
    // The last argument asks for a depth surface, and 0 is success.
    ASSERT_EQ(target.Create(m_Device, 1024, 512, 1), 0);
    ASSERT_NE(target.m_Texture, nullptr);
    ASSERT_NE(target.m_Surface, nullptr);
    ASSERT_NE(target.m_RenderToSurface, nullptr);
    ASSERT_NE(target.m_DepthSurface, nullptr);
    D3DSURFACE_DESC d = Desc(target.m_Surface);
    EXPECT_EQ(d.Width, 1024u);
    EXPECT_EQ(d.Height, 512u);
    EXPECT_EQ(d.Format, m_DisplayFormat);
    EXPECT_TRUE(d.Usage & D3DUSAGE_RENDERTARGET);
    EXPECT_EQ(d.Pool, D3DPOOL_DEFAULT);
    EXPECT_EQ(target.m_Texture->GetLevelCount(), 1u);
    D3DSURFACE_DESC z = Desc(target.m_DepthSurface);
    EXPECT_EQ(z.Format, D3DFMT_D16);
    EXPECT_EQ(z.Width, 1024u);
    EXPECT_EQ(z.Height, 512u);
    // The owner points the device at the surface and its depth.
    EXPECT_EQ(m_Device->SetRenderTarget(target.m_Surface, target.m_DepthSurface), D3D_OK);
    EXPECT_EQ(target.Release(), 0);
    EXPECT_EQ(target.m_Texture, nullptr);
    EXPECT_EQ(target.m_Surface, nullptr);
    EXPECT_EQ(target.m_DepthSurface, nullptr);
    EXPECT_EQ(target.m_RenderToSurface, nullptr);
}

TEST_F(RenderTargetTest, TargetWithoutDepth)
{
    CRenderTarget target;
    ASSERT_EQ(target.Create(m_Device, 640, 480, 0), 0);
    EXPECT_EQ(target.m_DepthSurface, nullptr);
    ASSERT_NE(target.m_RenderToSurface, nullptr);
    // The log has not been cleared, so this covers the whole life of the device: without depth,
    // Create asks for no depth surface at all, not even for its render-to-surface object.
    EXPECT_EQ(Null()->CallsNamed("CreateDepthStencilSurface").size(), 0u);
}

// A device that refuses a render-target texture of the display format
// still gives a plain texture; when that fails too, its code comes back and
// nothing is left over.
TEST_F(RenderTargetTest, RefusedRenderTargetFallsBackToAPlainTexture)
{
    CRenderTarget target;
    // Clears the log so that the two CreateTexture calls counted below both come from this Create.
    Null()->ClearCalls();
    // Fails the first CreateTexture from here on; the next one goes through.
    NullGfxFailCall("CreateTexture", 1, D3DERR_NOTAVAILABLE);
    ASSERT_EQ(target.Create(m_Device, 1024, 512, 1), 0);
    auto creates = Null()->CallsNamed("CreateTexture");
    ASSERT_EQ(creates.size(), 2u);
    // Argument 3 of CreateTexture is the usage. The refused call is recorded too, so creates[0] is
    // the failed attempt and creates[1] the plain retry.
    EXPECT_EQ(creates[0]->args[3], D3DUSAGE_RENDERTARGET);
    EXPECT_EQ(creates[1]->args[3], 0u);
    EXPECT_FALSE(Desc(target.m_Surface).Usage & D3DUSAGE_RENDERTARGET);

    // The final 2 fails two calls in a row, the render-target attempt and the plain one. The
    // target still holds the objects of the Create above, so the null checks also show that those
    // are gone.
    NullGfxFailCall("CreateTexture", 1, D3DERR_OUTOFVIDEOMEMORY, 2);
    EXPECT_EQ(target.Create(m_Device, 1024, 512, 1), D3DERR_OUTOFVIDEOMEMORY);
    EXPECT_EQ(target.m_Texture, nullptr);
    EXPECT_EQ(target.m_RenderToSurface, nullptr);

    // Lets the first depth surface through and fails the second, so Create stops when its texture
    // already exists. Expecting the error here relies on Create with depth asking for at least two
    // depth surfaces; with one, the failure would never be reached.
    NullGfxFailCall("CreateDepthStencilSurface", 2, E_OUTOFMEMORY);
    EXPECT_EQ(target.Create(m_Device, 1024, 512, 1), E_OUTOFMEMORY);
    EXPECT_EQ(target.m_Texture, nullptr);
    EXPECT_EQ(target.m_Surface, nullptr);
    EXPECT_EQ(target.m_RenderToSurface, nullptr);
    EXPECT_EQ(target.m_DepthSurface, nullptr);
}

TEST_F(RenderTargetTest, RenderTextureIsSquareWithItsOwnDepth)
{
    CRenderTexture texture;
    ASSERT_EQ(texture.Create(m_Device), 0);
    EXPECT_TRUE(texture.IsMade());
    D3DSURFACE_DESC d = Desc(texture);
    EXPECT_EQ(d.Width, 256u);
    EXPECT_EQ(d.Height, 256u);
    EXPECT_EQ(d.Format, m_DisplayFormat);
    // Between BeginScene and EndScene the device's current depth surface is the texture's own,
    // which is how the test gets to see it.
    ASSERT_EQ(texture.BeginScene(), D3D_OK);
    IDirect3DSurface8* depth = nullptr;
    ASSERT_EQ(m_Device->GetDepthStencilSurface(&depth), D3D_OK);
    EXPECT_EQ(Desc(depth).Format, D3DFMT_D16);
    EXPECT_EQ(Desc(depth).Width, 256u);
    // GetDepthStencilSurface added a reference. Left unreleased, it would keep a default-pool
    // surface alive.
    depth->Release();
    EXPECT_EQ(texture.EndScene(), D3D_OK);
    EXPECT_EQ(texture.InvalidateDeviceObjects(), 0);
    EXPECT_EQ(texture.Texture(), nullptr);
    EXPECT_FALSE(texture.IsMade());
    // Released, it draws nothing and says so.
    EXPECT_EQ(texture.BeginScene(), E_FAIL);
    EXPECT_EQ(texture.EndScene(), E_FAIL);
}

// Default-pool objects hold up a device reset until they are released;
// after it they are made again with the same size.
TEST_F(RenderTargetTest, InvalidateAndRestoreAroundAReset)
{
    CRenderTarget menu, names;
    CRenderTexture reflection;
    ASSERT_EQ(menu.Create(m_Device, 1024, 512, 1), 0);
    ASSERT_EQ(names.Create(m_Device, 640, 480, 0), 0);
    ASSERT_EQ(reflection.Create(m_Device), 0);
    // Reset takes a non-const pointer and may write to the structure, so a fresh copy is fetched
    // before each call.
    D3DPRESENT_PARAMETERS params = m_Gfx.Params();
    EXPECT_EQ(m_Device->Reset(&params), D3DERR_INVALIDCALL);

    EXPECT_EQ(menu.Release(), 0);
    EXPECT_EQ(names.Release(), 0);
    EXPECT_EQ(reflection.InvalidateDeviceObjects(), 0);
    params = m_Gfx.Params();
    ASSERT_EQ(m_Device->Reset(&params), D3D_OK);

    // Restore is given no size: 1024x512 with depth and 640x480 without must come from what each
    // target kept from its Create, through Release. The render texture has a fixed size, so a
    // plain Create is enough for it.
    ASSERT_EQ(menu.Restore(m_Device), 0);
    ASSERT_EQ(names.Restore(m_Device), 0);
    ASSERT_EQ(reflection.Create(m_Device), 0);
    EXPECT_EQ(Desc(menu.m_Surface).Width, 1024u);
    EXPECT_EQ(Desc(menu.m_Surface).Height, 512u);
    EXPECT_NE(menu.m_DepthSurface, nullptr);
    EXPECT_EQ(Desc(names.m_Surface).Width, 640u);
    EXPECT_EQ(names.m_DepthSurface, nullptr);
    EXPECT_EQ(Desc(reflection).Width, 256u);

    // Creating again without releasing first leaves nothing behind either.
    ASSERT_EQ(reflection.Create(m_Device), 0);
    menu.Release();
    names.Release();
    reflection.Release();
    params = m_Gfx.Params();
    // One object left over from the doubled Create would make this return D3DERR_INVALIDCALL, as
    // the first Reset did.
    EXPECT_EQ(m_Device->Reset(&params), D3D_OK);
}
