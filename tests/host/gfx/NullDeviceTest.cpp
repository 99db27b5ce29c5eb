/*
 * Drives the Direct3D 8 interfaces over the null backend and checks the result codes, states,
 * pixels and logged calls that come back. The fixture selects the backend and resets its
 * configuration, then Create makes the D3D object and a 640 by 480 device from it. Backend,
 * configuration, call log switch and injected faults are set through free functions, outside any
 * device, so a test sets them before the call they should affect. Null() reaches what the public
 * interface does not show, such as the log and the cursor. Both objects must be released before
 * Create runs again, because it overwrites their pointers.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "host/gfx/D3D8.h"
#include "host/gfx/GfxCapture.h"
#include "host/gfx/null/NullDevice.h"
#include "host/gfx/null/NullGfxConfig.h"

namespace {

class NullDeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Read before the selection changes, so that TearDown can hand the earlier backend back to
        // whatever runs next in this process.
        m_Saved = GfxSelectedBackend();
        GfxSelectBackend(GfxBackend::Null);
        NullGfxResetConfig();
    }
    void TearDown() override
    {
        // Runs after a failed assertion too, so either pointer may be null or released already;
        // tests that release early rely on SafeRelease leaving null behind. The device goes before
        // the D3D object that made it.
        SafeRelease(m_Device);
        SafeRelease(m_D3D);
        NullGfxResetConfig();
        GfxSelectBackend(m_Saved);
    }
    // Leaves m_D3D set even when the device is refused, so a caller that tries again has to
    // release it first. A missing D3D object gives E_FAIL, which sets it apart from the D3DERR
    // codes of CreateDevice.
    HRESULT Create(bool windowed = true, uint32_t flags = D3DCREATE_HARDWARE_VERTEXPROCESSING)
    {
        m_D3D = Direct3DCreate8(D3D_SDK_VERSION);
        if (!m_D3D) return E_FAIL;
        m_Params = D3DPRESENT_PARAMETERS();
        m_Params.Windowed = windowed;
        m_Params.BackBufferWidth = 640;
        m_Params.BackBufferHeight = 480;
        // Full screen asks for a 16-bit mode, so it depends on the adapter listing 640x480 in
        // R5G6B5; a window takes the format the default desktop has.
        m_Params.BackBufferFormat = windowed ? D3DFMT_X8R8G8B8 : D3DFMT_R5G6B5;
        m_Params.EnableAutoDepthStencil = 1;
        m_Params.AutoDepthStencilFormat = D3DFMT_D16;
        return m_D3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, flags, &m_Params, &m_Device);
    }
    // Null when there is no device or when the device is of another backend, so a test that needs
    // it must have created one first.
    NullDevice* Null() { return dynamic_cast<NullDevice*>(m_Device); }

    GfxBackend m_Saved = GfxBackend::OpenGL;
    IDirect3D8* m_D3D = nullptr;
    IDirect3DDevice8* m_Device = nullptr;
    // Kept after creation because the reset test changes the size in it and passes it to Reset
    // again.
    D3DPRESENT_PARAMETERS m_Params;
};

TEST_F(NullDeviceTest, DefaultAdapterListsWindowSizesAndDesktopInBothFormats)
{
    m_D3D = Direct3DCreate8(D3D_SDK_VERSION);
    ASSERT_NE(m_D3D, nullptr);
    ASSERT_EQ(m_D3D->GetAdapterCount(), 1u);
    D3DDISPLAYMODE desktop;
    ASSERT_EQ(m_D3D->GetAdapterDisplayMode(0, &desktop), D3D_OK);
    EXPECT_EQ(desktop.Format, D3DFMT_X8R8G8B8);
    // A set, so the order of the modes does not matter; the total is checked on the raw count,
    // which would include duplicates.
    std::set<std::tuple<uint32_t, uint32_t, uint32_t>> modes;
    uint32_t count = m_D3D->GetAdapterModeCount(0);
    for (uint32_t i = 0; i < count; ++i) {
        D3DDISPLAYMODE m;
        ASSERT_EQ(m_D3D->EnumAdapterModes(0, i, &m), D3D_OK);
        modes.insert({m.Width, m.Height, m.Format});
    }
    EXPECT_EQ(count, 20u);
    for (D3DFORMAT f : {D3DFMT_R5G6B5, D3DFMT_X8R8G8B8}) {
        EXPECT_TRUE(modes.count({640u, 480u, static_cast<uint32_t>(f)}));
        EXPECT_TRUE(modes.count({1280u, 1024u, static_cast<uint32_t>(f)}));
        EXPECT_TRUE(modes.count({desktop.Width, desktop.Height, static_cast<uint32_t>(f)}));
    }
    D3DDISPLAYMODE m;
    // Valid indices end at count - 1, so count itself is the first one refused.
    EXPECT_EQ(m_D3D->EnumAdapterModes(0, count, &m), D3DERR_INVALIDCALL);
    D3DCAPS8 caps;
    ASSERT_EQ(m_D3D->GetDeviceCaps(0, D3DDEVTYPE_HAL, &caps), D3D_OK);
    EXPECT_TRUE(caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT);
    EXPECT_TRUE(caps.Caps2 & D3DCAPS2_CANRENDERWINDOWED);
    EXPECT_EQ(caps.VertexShaderVersion, D3DVS_VERSION(1, 1));
    EXPECT_EQ(m_D3D->CheckDepthStencilMatch(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_D16), D3D_OK);
    EXPECT_EQ(m_D3D->CheckDeviceType(0, D3DDEVTYPE_REF, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, 1), D3DERR_NOTAVAILABLE);
}

TEST_F(NullDeviceTest, ConfiguredAdapterWithoutWindowedCapOrTnl)
{
    NullGfxConfig config = NullGfxDefaultConfig();
    config.adapters[0].caps2 = 0;
    config.adapters[0].devCaps = 0;
    // Drops the first half of the 20 default modes. The 16-bit 640x480 mode is among them, which
    // the last expectation of this test depends on.
    config.adapters[0].modes.erase(config.adapters[0].modes.begin(), config.adapters[0].modes.begin() + 10);
    // Set before Direct3DCreate8, so that the object made next works from this adapter.
    NullGfxSetConfig(config);
    m_D3D = Direct3DCreate8(D3D_SDK_VERSION);
    ASSERT_NE(m_D3D, nullptr);
    EXPECT_EQ(m_D3D->GetAdapterModeCount(0), 10u);
    // The last argument asks for a windowed device, which the cleared caps2 no longer allows.
    EXPECT_EQ(m_D3D->CheckDeviceType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, 1), D3DERR_NOTAVAILABLE);
    SafeRelease(m_D3D);
    // Two things stand against this device, no hardware transform and no matching mode, so only
    // failure is expected and not a certain code.
    EXPECT_NE(Create(false, D3DCREATE_HARDWARE_VERTEXPROCESSING), D3D_OK);
    SafeRelease(m_D3D);
    // Software processing takes the transform capability out of the question and leaves the
    // missing mode as the one reason to refuse.
    EXPECT_EQ(Create(false, D3DCREATE_SOFTWARE_VERTEXPROCESSING), D3DERR_INVALIDCALL) << "no 16-bit 640x480 mode";
}

TEST_F(NullDeviceTest, CreationFlagsAndParameters)
{
    // Exactly one kind of vertex processing has to be named, so flags of 0 fail, and a pure device
    // goes with hardware processing but not with software.
    struct Case {
        bool windowed;
        uint32_t flags;
        HRESULT expected;
    } cases[] = {
        {true, D3DCREATE_HARDWARE_VERTEXPROCESSING, D3D_OK},
        {true, D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_PUREDEVICE, D3D_OK},
        {true, D3DCREATE_SOFTWARE_VERTEXPROCESSING, D3D_OK},
        {true, D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_PUREDEVICE, D3DERR_INVALIDCALL},
        {true, 0, D3DERR_INVALIDCALL},
        {false, D3DCREATE_MIXED_VERTEXPROCESSING, D3D_OK},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Create(c.windowed, c.flags), c.expected) << c.flags;
        // Both are released in each round, refused or not, since the next Create writes over the
        // pointers.
        SafeRelease(m_Device);
        SafeRelease(m_D3D);
    }
}

TEST_F(NullDeviceTest, FaultInjectionFailsTheNthCallOnly)
{
    // Calls are counted from here: the first CreateDevice passes, the second fails with the given
    // code and the third passes again, so a fault fires once and is then spent.
    NullGfxFailCall("CreateDevice", 2, D3DERR_NOTAVAILABLE);
    ASSERT_EQ(Create(), D3D_OK);
    SafeRelease(m_Device);
    SafeRelease(m_D3D);
    EXPECT_EQ(Create(), D3DERR_NOTAVAILABLE);
    SafeRelease(m_D3D);
    EXPECT_EQ(Create(), D3D_OK);

    // Armed only now, with the device alive from the last Create; a count of 1 hits the very next
    // call.
    NullGfxFailCall("CreateTexture", 1, D3DERR_OUTOFVIDEOMEMORY);
    IDirect3DTexture8* texture = nullptr;
    EXPECT_EQ(m_Device->CreateTexture(16, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture),
              D3DERR_OUTOFVIDEOMEMORY);
    EXPECT_EQ(texture, nullptr);
    EXPECT_EQ(m_Device->CreateTexture(16, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3D_OK);
    SafeRelease(texture);

    IDirect3DVertexBuffer8* vb = nullptr;
    ASSERT_EQ(m_Device->CreateVertexBuffer(64, 0, 0x002, D3DPOOL_MANAGED, &vb), D3D_OK);
    // Methods of a resource are named with their interface in front, and the count starts here, so
    // the first Lock below still works.
    NullGfxFailCall("IDirect3DVertexBuffer8::Lock", 2, D3DERR_INVALIDCALL);
    uint8_t* bytes = nullptr;
    EXPECT_EQ(vb->Lock(0, 0, &bytes, 0), D3D_OK);
    vb->Unlock();
    EXPECT_EQ(vb->Lock(0, 0, &bytes, 0), D3DERR_INVALIDCALL);
    // bytes still held the address from the first lock, so null here means that the failing call
    // clears the caller's pointer.
    EXPECT_EQ(bytes, nullptr);
    SafeRelease(vb);

    // Without further arguments the next call fails. The call after it fails for a reason of its
    // own, the wrong SDK version, as the fault is used up by then.
    NullGfxFailCall("Direct3DCreate8");
    EXPECT_EQ(Direct3DCreate8(D3D_SDK_VERSION), nullptr);
    EXPECT_EQ(Direct3DCreate8(D3D_SDK_VERSION + 1), nullptr);
}

TEST_F(NullDeviceTest, ResetNeedsDefaultPoolReleasedAndFollowsLostStates)
{
    ASSERT_EQ(Create(), D3D_OK);
    NullDevice* dev = Null();
    ASSERT_NE(dev, nullptr);
    EXPECT_EQ(NullGfxLastDevice(), dev);
    IDirect3DVertexBuffer8* vb = nullptr;
    // Room for four vertices of 28 bytes. What matters is the default pool: such a resource has to
    // be gone before a reset, while the managed texture below may stay alive through it.
    ASSERT_EQ(m_Device->CreateVertexBuffer(112, D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC, 0x144, D3DPOOL_DEFAULT, &vb),
              D3D_OK);
    IDirect3DTexture8* managed = nullptr;
    ASSERT_EQ(m_Device->CreateTexture(8, 8, 1, 0, D3DFMT_R5G6B5, D3DPOOL_MANAGED, &managed), D3D_OK);
    ASSERT_EQ(m_Device->SetStreamSource(0, vb, 28), D3D_OK);

    // While the device is lost even Reset is refused; the state has to move on to
    // D3DERR_DEVICENOTRESET before a reset can be tried.
    dev->SetCooperativeState(D3DERR_DEVICELOST);
    EXPECT_EQ(m_Device->TestCooperativeLevel(), D3DERR_DEVICELOST);
    EXPECT_EQ(m_Device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    EXPECT_EQ(m_Device->Reset(&m_Params), D3DERR_DEVICELOST);

    dev->SetCooperativeState(D3DERR_DEVICENOTRESET);
    EXPECT_EQ(m_Device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    EXPECT_EQ(m_Device->Reset(&m_Params), D3DERR_INVALIDCALL) << "a default-pool buffer is alive";
    // The refused reset must leave the device waiting, so that the caller can release what is in
    // the way and try again.
    EXPECT_EQ(m_Device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);

    SafeRelease(vb); // the device's stream binding does not hold it across a reset
    // Moves lighting away from its default of 1, so that the value read after the reset shows
    // whether the states were restored.
    m_Device->SetRenderState(D3DRS_LIGHTING, 0);
    // A new size, so that the viewport read below can only come from the reset and not from the
    // old 640 by 480.
    m_Params.BackBufferWidth = 800;
    m_Params.BackBufferHeight = 600;
    EXPECT_EQ(m_Device->Reset(&m_Params), D3D_OK);
    EXPECT_EQ(m_Device->TestCooperativeLevel(), D3D_OK);
    uint32_t lighting = 0;
    m_Device->GetRenderState(D3DRS_LIGHTING, &lighting);
    EXPECT_EQ(lighting, 1u) << "a reset restores the default states";
    D3DVIEWPORT8 vp;
    m_Device->GetViewport(&vp);
    EXPECT_EQ(vp.Width, 800u);
    EXPECT_EQ(vp.Height, 600u);
    SafeRelease(managed);
}

TEST_F(NullDeviceTest, CallLogKeepsArgumentsAndDrawnVertices)
{
    ASSERT_EQ(Create(), D3D_OK);
    NullDevice* dev = Null();
    // Empties the log of what creation put there, so the counts below cover this test's calls
    // alone.
    dev->ClearCalls();
    // 28 bytes, the stride set below: position with rhw, colour and one texture coordinate pair.
    // The half pixel offset is the usual Direct3D 8 one that lines texels up with pixel centres.
    struct V {
        float x, y, z, rhw;
        uint32_t c;
        float u, v;
    } quad[4] = {{-0.5f, -0.5f, 0, 1, 0xFFFFFFFF, 0, 0},
                 {639.5f, -0.5f, 0, 1, 0xFFFFFFFF, 1, 0},
                 {-0.5f, 479.5f, 0, 1, 0xFFFFFFFF, 0, 1},
                 {639.5f, 479.5f, 0, 1, 0xFFFFFFFF, 1, 1}};
    IDirect3DVertexBuffer8* vb = nullptr;
    ASSERT_EQ(m_Device->CreateVertexBuffer(sizeof quad, D3DUSAGE_WRITEONLY, 0x144, D3DPOOL_MANAGED, &vb), D3D_OK);
    uint8_t* p = nullptr;
    ASSERT_EQ(vb->Lock(0, 0, &p, D3DLOCK_DISCARD), D3D_OK);
    std::memcpy(p, quad, sizeof quad);
    vb->Unlock();
    EXPECT_EQ(m_Device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE), D3D_OK);
    EXPECT_EQ(m_Device->SetVertexShader(0x144), D3D_OK);
    EXPECT_EQ(m_Device->SetStreamSource(0, vb, 28), D3D_OK);
    EXPECT_EQ(m_Device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3DERR_INVALIDCALL) << "outside a scene";
    ASSERT_EQ(m_Device->BeginScene(), D3D_OK);
    EXPECT_EQ(m_Device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
    // Two triangles of a strip take four vertices, here 1 to 4, and the buffer ends with vertex 3.
    EXPECT_EQ(m_Device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 1, 2), D3DERR_INVALIDCALL) << "past the buffer's end";
    m_Device->EndScene();

    // The log keeps raw arguments in order and can also write them as text, with the state's name
    // in place of its number.
    auto states = dev->CallsNamed("SetRenderState");
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0]->args, (std::vector<uint32_t>{D3DRS_CULLMODE, D3DCULL_NONE}));
    EXPECT_EQ(states[0]->Text(), "SetRenderState(CULLMODE, 1)");
    auto draws = dev->Draws();
    // Three draws were tried and one was accepted; the refused ones must not show up here.
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0]->vertexShader, 0x144u);
    EXPECT_EQ(draws[0]->stride, 28u);
    // The draw's entry carries the vertex bytes it used, 4 * 28 = 112, together with the states in
    // force, so a test can look at them after the scene has ended.
    ASSERT_EQ(draws[0]->vertices.size(), sizeof quad);
    EXPECT_EQ(std::memcmp(draws[0]->vertices.data(), quad, sizeof quad), 0);
    EXPECT_EQ(draws[0]->renderStates[D3DRS_CULLMODE], static_cast<uint32_t>(D3DCULL_NONE));
    SafeRelease(vb);
}

TEST_F(NullDeviceTest, DrawStartsThatWrapPastTheBufferAreRefused)
{
    ASSERT_EQ(Create(), D3D_OK);
    IDirect3DVertexBuffer8* vb = nullptr;
    ASSERT_EQ(m_Device->CreateVertexBuffer(3 * 16, 0, 0x002, D3DPOOL_MANAGED, &vb), D3D_OK);
    m_Device->SetVertexShader(0x002);
    m_Device->SetStreamSource(0, vb, 16);
    ASSERT_EQ(m_Device->BeginScene(), D3D_OK);
    EXPECT_EQ(m_Device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3D_OK);
    // Each start looks valid once 32-bit arithmetic wraps: 0xFFFFFFFE + 3 gives 1, 0xFFFFFFFD + 3
    // gives 0, and (0x80000000 + 3) * 16 gives 48, exactly the buffer's size. The range check has
    // to hold without such a wrap.
    for (uint32_t start : {0xFFFFFFFEu, 0xFFFFFFFDu, 0x80000000u}) {
        EXPECT_EQ(m_Device->DrawPrimitive(D3DPT_TRIANGLELIST, start, 1), D3DERR_INVALIDCALL) << start;
    }
    m_Device->EndScene();
    // Unbound before the release, so the device is not left pointing at a buffer that is gone.
    m_Device->SetStreamSource(0, nullptr, 0);
    SafeRelease(vb);
}

// An indexed draw reaches as far into the vertex buffer as its largest index,
// which the device works out again once the indices are written: a range
// drawn before, then rewritten past the four vertices (or back), is judged
// by its new indices, locked and unlocked, in several ranges of one buffer.
TEST_F(NullDeviceTest, IndexedDrawsAreJudgedByTheIndicesAsTheyAreNow)
{
    ASSERT_EQ(Create(), D3D_OK);
    IDirect3DVertexBuffer8* vb = nullptr;
    IDirect3DIndexBuffer8* ib = nullptr;
    ASSERT_EQ(m_Device->CreateVertexBuffer(4 * 12, 0, 0x002, D3DPOOL_MANAGED, &vb), D3D_OK);
    ASSERT_EQ(m_Device->CreateIndexBuffer(6 * 2, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &ib), D3D_OK);
    // Locks just the two bytes of one index, so the device learns of a change to part of the
    // buffer. The assertion inside leaves only the lambda, not the test.
    auto write = [&](uint32_t at, uint16_t index) {
        uint8_t* p = nullptr;
        ASSERT_EQ(ib->Lock(at * 2, 2, &p, 0), D3D_OK);
        std::memcpy(p, &index, 2);
        ib->Unlock();
    };
    // Fills in 0 1 2 3 0 1, all within the four vertices; a draw from 0 uses the first three and a
    // draw from 3 the rest.
    for (uint32_t i = 0; i < 6; ++i)
        write(i, static_cast<uint16_t>(i % 4));
    m_Device->SetVertexShader(0x002);
    m_Device->SetStreamSource(0, vb, 12);
    m_Device->SetIndices(ib, 0);
    ASSERT_EQ(m_Device->BeginScene(), D3D_OK);
    struct Step {
        uint32_t at;    // the index rewritten, or 6 for none
        uint16_t index; // its new value
        uint32_t start; // the draw's first index
        HRESULT expected;
    };
    // Index 1 = 4 turns the first range into 0 4 2, which reaches past vertex 3, while 3 0 1 stays
    // good. Index 1 = 3 repairs it. Then index 4 = 9 makes the second range 3 9 1 and leaves the
    // first alone, until a 2 puts it right. The repeated draws in between are there to catch a
    // result kept from before a write.
    const Step steps[] = {
        {6, 0, 0, D3D_OK},
        {6, 0, 3, D3D_OK},
        {6, 0, 0, D3D_OK},
        {1, 4, 0, D3DERR_INVALIDCALL},
        {6, 0, 3, D3D_OK},
        {1, 3, 0, D3D_OK},
        {4, 9, 3, D3DERR_INVALIDCALL},
        {6, 0, 0, D3D_OK},
        {4, 2, 3, D3D_OK},
    };
    for (const Step& step : steps) {
        if (step.at < 6) write(step.at, step.index);
        EXPECT_EQ(m_Device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, step.start, 1), step.expected)
            << "index " << step.at << " = " << step.index << ", draw from " << step.start;
    }
    // A buffer held locked may be written under the draw: its indices count as they are.
    uint8_t* p = nullptr;
    // The first draw under the lock is accepted, and the second differs from it only by the write
    // through p, with no Lock or Unlock in between to announce the change. A largest index
    // remembered from the first draw would be wrong.
    ASSERT_EQ(ib->Lock(0, 0, &p, 0), D3D_OK);
    EXPECT_EQ(m_Device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 0, 1), D3D_OK);
    const uint16_t far = 7;
    // p counts bytes, so p + 2 is index 1 and the range becomes 0 7 2.
    std::memcpy(p + 2, &far, 2);
    EXPECT_EQ(m_Device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 0, 1), D3DERR_INVALIDCALL);
    ib->Unlock();
    m_Device->EndScene();
    m_Device->SetIndices(nullptr, 0);
    m_Device->SetStreamSource(0, nullptr, 0);
    SafeRelease(ib);
    SafeRelease(vb);
}

TEST_F(NullDeviceTest, DeviceReleasedWhileRecordingDropsTheBlocksReferences)
{
    ASSERT_EQ(Create(), D3D_OK);
    IDirect3DTexture8* texture = nullptr;
    ASSERT_EQ(m_Device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3D_OK);
    ASSERT_EQ(m_Device->BeginStateBlock(), D3D_OK);
    // Goes into the block being recorded, which may take a reference of its own on the texture; no
    // EndStateBlock follows to close it.
    ASSERT_EQ(m_Device->SetTexture(0, texture), D3D_OK);
    SafeRelease(m_Device);
    // Release returns the references left. Zero means the test held the last one, so the
    // unfinished block let go of its own along with the device.
    EXPECT_EQ(texture->Release(), 0u);
}

TEST_F(NullDeviceTest, StatesOutsideTheHandledSetAreRefused)
{
    ASSERT_EQ(Create(), D3D_OK);
    // Accepted and refused values of the same state stand side by side, which shows that the value
    // is judged and not just the state's number.
    struct Case {
        uint32_t state;
        uint32_t value;
        HRESULT expected;
    } cases[] = {
        {D3DRS_ZENABLE, 1, D3D_OK},
        {D3DRS_ZENABLE, 2, D3DERR_INVALIDCALL}, // w-buffer
        {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA, D3D_OK},
        {D3DRS_SRCBLEND, 13, D3DERR_INVALIDCALL},
        {D3DRS_STENCILENABLE, 0, D3D_OK},
        {D3DRS_STENCILENABLE, 1, D3DERR_INVALIDCALL},
        {D3DRS_DITHERENABLE, 1, D3D_OK},
        {57, 0, D3DERR_INVALIDCALL}, // a state the device has no use for
    };
    for (const Case& c : cases) {
        // The cast lets the table hold a number such as 57 beside the named states.
        EXPECT_EQ(m_Device->SetRenderState(static_cast<D3DRENDERSTATETYPE>(c.state), c.value), c.expected)
            << c.state << "=" << c.value;
    }
    // Texture stages follow the same rule as render states: a known operation passes, while an
    // unlisted one or an argument with an extra bit is refused.
    EXPECT_EQ(m_Device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_ADD), D3D_OK);
    EXPECT_EQ(m_Device->SetTextureStageState(1, D3DTSS_COLOROP, 26), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_Device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE | 0x10), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_Device->SetVertexShader(0x1FFF), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_Device->SetVertexShader(D3DFVF_XYZ | D3DFVF_PSIZE), D3DERR_INVALIDCALL) << "sized points";
    IDirect3DIndexBuffer8* ib = nullptr;
    // Only the index format differs from what other tests create with success: 32-bit indices are
    // not taken.
    EXPECT_EQ(m_Device->CreateIndexBuffer(64, 0, D3DFMT_INDEX32, D3DPOOL_MANAGED, &ib), D3DERR_INVALIDCALL);
}

TEST_F(NullDeviceTest, StateBlocksRecordCaptureAndApply)
{
    ASSERT_EQ(Create(), D3D_OK);
    uint32_t block = 0;
    // From here to EndStateBlock the Set calls go into the block and not to the device, so
    // blending still reads 0 afterwards.
    ASSERT_EQ(m_Device->BeginStateBlock(), D3D_OK);
    m_Device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    m_Device->SetRenderState(D3DRS_ZENABLE, 0);
    ASSERT_EQ(m_Device->EndStateBlock(&block), D3D_OK);
    uint32_t v = 0;
    m_Device->GetRenderState(D3DRS_ALPHABLENDENABLE, &v);
    EXPECT_EQ(v, 0u) << "recording does not change the device";
    ASSERT_EQ(m_Device->ApplyStateBlock(block), D3D_OK);
    m_Device->GetRenderState(D3DRS_ALPHABLENDENABLE, &v);
    EXPECT_EQ(v, 1u);
    m_Device->SetRenderState(D3DRS_ZENABLE, 1);
    m_Device->SetRenderState(D3DRS_LIGHTING, 0);
    // Capture reads again only the states the block was recorded with, blending and depth. It
    // takes depth as 1; lighting, 0 at this moment, is not among them.
    ASSERT_EQ(m_Device->CaptureStateBlock(block), D3D_OK);
    m_Device->SetRenderState(D3DRS_ZENABLE, 0);
    // Set to 1 after the capture: had the block taken lighting in as 0, applying it would bring
    // that 0 back.
    m_Device->SetRenderState(D3DRS_LIGHTING, 1);
    ASSERT_EQ(m_Device->ApplyStateBlock(block), D3D_OK);
    m_Device->GetRenderState(D3DRS_ZENABLE, &v);
    EXPECT_EQ(v, 1u) << "captured value comes back";
    m_Device->GetRenderState(D3DRS_LIGHTING, &v);
    EXPECT_EQ(v, 1u) << "a state outside the block is untouched";
    EXPECT_EQ(m_Device->DeleteStateBlock(block), D3D_OK);
    // A deleted block's number is refused from then on.
    EXPECT_EQ(m_Device->ApplyStateBlock(block), D3DERR_INVALIDCALL);
}

TEST_F(NullDeviceTest, BuffersAndTexturesStayReadable)
{
    ASSERT_EQ(Create(), D3D_OK);
    IDirect3DIndexBuffer8* ib = nullptr;
    // Created write-only, and still the read-only lock below has to give back what was written.
    ASSERT_EQ(m_Device->CreateIndexBuffer(12, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED, &ib), D3D_OK);
    uint8_t* p = nullptr;
    ASSERT_EQ(ib->Lock(0, 12, &p, 0), D3D_OK);
    const uint16_t idx[6] = {0, 1, 2, 2, 1, 3};
    std::memcpy(p, idx, 12);
    ib->Unlock();
    // Offset and size are in bytes, so this covers indices 2 and 3, both of them 2 in the list
    // above.
    ASSERT_EQ(ib->Lock(4, 4, &p, D3DLOCK_READONLY), D3D_OK);
    uint16_t got[2];
    std::memcpy(got, p, 4);
    ib->Unlock();
    EXPECT_EQ(got[0], 2);
    EXPECT_EQ(got[1], 2);
    // 8 + 8 is 16, past the 12 bytes of the buffer.
    EXPECT_EQ(ib->Lock(8, 8, &p, 0), D3DERR_INVALIDCALL);
    SafeRelease(ib);

    IDirect3DTexture8* tex = nullptr;
    // A level count of 0 asks for the whole chain: 16x8, 8x4, 4x2, 2x1 and 1x1, five levels.
    ASSERT_EQ(m_Device->CreateTexture(16, 8, 0, 0, D3DFMT_R5G6B5, D3DPOOL_MANAGED, &tex), D3D_OK);
    EXPECT_EQ(tex->GetLevelCount(), 5u);
    D3DLOCKED_RECT lr;
    RECT r{2, 3, 4, 4};
    ASSERT_EQ(tex->LockRect(0, &lr, &r, 0), D3D_OK);
    // The pitch is that of the whole level, 16 pixels of 2 bytes, even though the locked rectangle
    // is two pixels wide.
    EXPECT_EQ(lr.Pitch, 32);
    *static_cast<uint16_t*>(lr.pBits) = 0xF800;
    EXPECT_EQ(tex->LockRect(0, &lr, nullptr, 0), D3DERR_INVALIDCALL) << "already locked";
    tex->UnlockRect(0);
    ASSERT_EQ(tex->LockRect(0, &lr, nullptr, D3DLOCK_READONLY), D3D_OK);
    // pBits of the partial lock pointed at the rectangle's corner, so the value written there
    // turns up at column 2 of row 3, element 50 of the level.
    EXPECT_EQ(static_cast<uint16_t*>(lr.pBits)[3 * 16 + 2], 0xF800);
    tex->UnlockRect(0);
    // One pixel wider than the level; the rectangle is refused instead of being cut to fit.
    RECT outside{0, 0, 17, 1};
    EXPECT_EQ(tex->LockRect(0, &lr, &outside, 0), D3DERR_INVALIDCALL);
    SafeRelease(tex);
}

TEST_F(NullDeviceTest, ClearShowsInCapture)
{
    ASSERT_EQ(Create(), D3D_OK);
    // Right and bottom are exclusive: columns 10 and 11, rows 20 to 22, six pixels in all.
    D3DRECT rect{10, 20, 12, 23};
    ASSERT_EQ(m_Device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF102030, 1.0f, 0), D3D_OK);
    ASSERT_EQ(m_Device->Clear(1, &rect, D3DCLEAR_TARGET, 0xFFFFFFFF, 1.0f, 0), D3D_OK);
    std::vector<uint32_t> pixels;
    uint32_t w = 0, h = 0;
    ASSERT_TRUE(GfxCaptureRenderTarget(m_Device, &pixels, &w, &h));
    ASSERT_EQ(w, 640u);
    ASSERT_EQ(h, 480u);
    EXPECT_EQ(pixels[0], 0xFF102030u);
    EXPECT_EQ(pixels[479 * 640 + 639], 0xFF102030u);
    // Takes in one row and column on every side of the rectangle, so an edge that is off by one
    // shows up.
    for (uint32_t y = 19; y <= 23; ++y) {
        for (uint32_t x = 9; x <= 12; ++x) {
            const bool inside = x >= 10 && x < 12 && y >= 20 && y < 23;
            EXPECT_EQ(pixels[y * 640 + x], inside ? 0xFFFFFFFFu : 0xFF102030u) << x << "," << y;
        }
    }
}

TEST_F(NullDeviceTest, CallLogIsOffUnlessAskedAndKeepsTheNewestCalls)
{
    // Off for devices made while the log is off (the tests turn it on).
    NullGfxSetCallLog(false);
    ASSERT_EQ(Create(), D3D_OK);
    // Switched on again at once for the tests that follow. The device made above stays without a
    // log, as the switch counts at creation.
    NullGfxSetCallLog(true);
    m_Device->SetRenderState(D3DRS_LIGHTING, 0);
    EXPECT_TRUE(Null()->Calls().empty());

    // Bounded: the oldest calls give way one at a time.
    Null()->SetLogLimit(3);
    // Giving a limit makes this device log after all. Values 0 to 4 go in, and with room for three
    // the entries left are 2, 3 and 4, oldest first.
    for (uint32_t i = 0; i < 5; ++i) {
        m_Device->SetRenderState(D3DRS_ALPHAREF, i);
    }
    ASSERT_EQ(Null()->Calls().size(), 3u);
    for (uint32_t i = 0; i < 3; ++i) {
        ASSERT_EQ(Null()->Calls()[i].args.size(), 2u);
        EXPECT_EQ(Null()->Calls()[i].args[1], i + 2);
    }
    // Lowering the limit cuts the log straight away, without waiting for another call, and keeps
    // the newest entry.
    Null()->SetLogLimit(1);
    ASSERT_EQ(Null()->Calls().size(), 1u);
    EXPECT_EQ(Null()->Calls()[0].args[1], 4u);
}

TEST_F(NullDeviceTest, ClearStaysInsideATargetSmallerThanAnAppliedViewport)
{
    ASSERT_EQ(Create(), D3D_OK);
    // The viewport goes through a state block because setting a render target fits the viewport to
    // it; applying the block afterwards brings 640 by 480 back over a 16 by 8 target.
    D3DVIEWPORT8 full{0, 0, 640, 480, 0.0f, 1.0f};
    uint32_t block = 0;
    ASSERT_EQ(m_Device->BeginStateBlock(), D3D_OK);
    ASSERT_EQ(m_Device->SetViewport(&full), D3D_OK);
    ASSERT_EQ(m_Device->EndStateBlock(&block), D3D_OK);
    IDirect3DTexture8* target = nullptr;
    ASSERT_EQ(m_Device->CreateTexture(16, 8, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, &target),
              D3D_OK);
    IDirect3DSurface8* surface = nullptr;
    ASSERT_EQ(target->GetSurfaceLevel(0, &surface), D3D_OK);
    ASSERT_EQ(m_Device->SetRenderTarget(surface, nullptr), D3D_OK);
    ASSERT_EQ(m_Device->ApplyStateBlock(block), D3D_OK);
    // Has to be cut to the target's 128 pixels; following the viewport alone would write far past
    // them. First and last pixel show that the target is still covered in full.
    ASSERT_EQ(m_Device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF405060, 1.0f, 0), D3D_OK);
    std::vector<uint32_t> pixels;
    uint32_t w = 0, h = 0;
    ASSERT_TRUE(GfxCaptureRenderTarget(m_Device, &pixels, &w, &h));
    ASSERT_EQ(pixels.size(), 16u * 8u);
    EXPECT_EQ(pixels[0], 0xFF405060u);
    EXPECT_EQ(pixels[16 * 8 - 1], 0xFF405060u);
    IDirect3DSurface8* back = nullptr;
    ASSERT_EQ(m_Device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
    // The back buffer takes the target's place before the texture and its surface are released.
    m_Device->SetRenderTarget(back, nullptr);
    SafeRelease(back);
    SafeRelease(surface);
    SafeRelease(target);
}

TEST_F(NullDeviceTest, RenderTargetsAndCopies)
{
    ASSERT_EQ(Create(), D3D_OK);
    IDirect3DTexture8* managed = nullptr;
    IDirect3DTexture8* target = nullptr;
    ASSERT_EQ(m_Device->CreateTexture(16, 16, 1, 0, D3DFMT_R5G6B5, D3DPOOL_MANAGED, &managed), D3D_OK);
    // The same request passes below with the default pool, so the managed pool is the reason for
    // the refusal.
    EXPECT_EQ(m_Device->CreateTexture(16, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_R5G6B5, D3DPOOL_MANAGED, &target),
              D3DERR_INVALIDCALL);
    ASSERT_EQ(m_Device->CreateTexture(16, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_R5G6B5, D3DPOOL_DEFAULT, &target),
              D3D_OK);
    IDirect3DSurface8* managedSurface = nullptr;
    IDirect3DSurface8* targetSurface = nullptr;
    managed->GetSurfaceLevel(0, &managedSurface);
    target->GetSurfaceLevel(0, &targetSurface);
    EXPECT_EQ(m_Device->SetRenderTarget(managedSurface, nullptr), D3DERR_INVALIDCALL) << "not a render target";
    // Null for the depth surface leaves none bound, which is why the depth clear further down
    // fails.
    ASSERT_EQ(m_Device->SetRenderTarget(targetSurface, nullptr), D3D_OK);
    D3DVIEWPORT8 vp;
    m_Device->GetViewport(&vp);
    // The viewport has shrunk from 640 to the target's width without a SetViewport call.
    EXPECT_EQ(vp.Width, 16u);
    EXPECT_EQ(m_Device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3DERR_INVALIDCALL) << "no depth surface";
    ASSERT_EQ(m_Device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFF0000, 1.0f, 0), D3D_OK);
    RECT r{4, 4, 8, 8};
    POINT at{0, 0};
    ASSERT_EQ(m_Device->CopyRects(targetSurface, &r, 1, managedSurface, &at), D3D_OK);
    D3DLOCKED_RECT lr;
    ASSERT_EQ(managed->LockRect(0, &lr, nullptr, D3DLOCK_READONLY), D3D_OK);
    EXPECT_EQ(static_cast<uint16_t*>(lr.pBits)[0], 0xF800);
    // The copy is four pixels wide and starts at column 0, so column 4 is the first one it must
    // leave alone. Column 0 holds red in 5-6-5 form, 31 << 11 = 0xF800.
    EXPECT_EQ(static_cast<uint16_t*>(lr.pBits)[4], 0);
    managed->UnlockRect(0);
    RECT outside{12, 12, 20, 20};
    EXPECT_EQ(m_Device->CopyRects(targetSurface, &outside, 1, managedSurface, &at), D3DERR_INVALIDCALL);
    // Adding the rectangle's 4 pixels to this position overflows a signed 32-bit value and turns
    // negative, which a plain comparison with the surface's size would let through.
    POINT far{0x7FFFFFFE, 0x7FFFFFFE};
    EXPECT_EQ(m_Device->CopyRects(targetSurface, &r, 1, managedSurface, &far), D3DERR_INVALIDCALL);
    SafeRelease(managedSurface);
    SafeRelease(targetSurface);
    SafeRelease(managed);
    SafeRelease(target);
}

TEST_F(NullDeviceTest, LimitsOfStagesLightsAndCursor)
{
    ASSERT_EQ(Create(), D3D_OK);
    EXPECT_EQ(m_Device->SetTextureStageState(2, D3DTSS_COLOROP, D3DTOP_MODULATE), D3DERR_INVALIDCALL);
    // Beyond stages 0 and 1 an operation cannot be used, but switching the stage off is still
    // accepted.
    EXPECT_EQ(m_Device->SetTextureStageState(2, D3DTSS_COLOROP, D3DTOP_DISABLE), D3D_OK);
    for (uint32_t i = 0; i < 8; ++i)
        EXPECT_EQ(m_Device->LightEnable(i, 1), D3D_OK);
    EXPECT_EQ(m_Device->LightEnable(8, 1), D3DERR_INVALIDCALL) << "eight lights at most";
    // The limit is on how many lights are on, not on their numbers: with light 3 off, light 8 is
    // accepted.
    EXPECT_EQ(m_Device->LightEnable(3, 0), D3D_OK);
    EXPECT_EQ(m_Device->LightEnable(8, 1), D3D_OK);
    D3DLIGHT8 point;
    point.Type = D3DLIGHT_POINT;
    EXPECT_EQ(m_Device->SetLight(0, &point), D3DERR_INVALIDCALL);

    IDirect3DTexture8* tex = nullptr;
    ASSERT_EQ(m_Device->CreateTexture(32, 32, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &tex), D3D_OK);
    IDirect3DSurface8* surface = nullptr;
    tex->GetSurfaceLevel(0, &surface);
    // The hot spot has to lie within the 32 by 32 image, so 33 is refused.
    EXPECT_EQ(m_Device->SetCursorProperties(33, 0, surface), D3DERR_INVALIDCALL);
    ASSERT_EQ(m_Device->SetCursorProperties(2, 3, surface), D3D_OK);
    m_Device->SetCursorPosition(100, 50, 0);
    // ShowCursor returns the state before the call: hidden at first, then shown.
    EXPECT_EQ(m_Device->ShowCursor(1), 0);
    EXPECT_EQ(m_Device->ShowCursor(0), 1);
    // A reference into the device, so it is good only as long as the device lives.
    const auto& cursor = Null()->CursorState();
    EXPECT_EQ(cursor.width, 32u);
    EXPECT_EQ(cursor.hotY, 3u);
    EXPECT_EQ(cursor.x, 100);
    SafeRelease(surface);
    SafeRelease(tex);
}

} // namespace
