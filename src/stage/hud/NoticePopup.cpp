/*
 * Shows one message on a window panel by running three phases held in m_Phase: a fade in, a hold,
 * and a fade out that ends by setting m_Finished. Load makes both sprites invisible and clears
 * m_Shown, so Start has to follow it before Render draws. Update moves the counter and the alpha,
 * and Colour carries the alpha to the two sprites. Restore and Invalidate pass a device reset on
 * to them.
 */
#include "stage/hud/NoticePopup.h"

#include "engine/ui/CellSprite.h"

int CNotice::Load(IDirect3DDevice8*, int32_t) { return 1; }

void CNotice::Render(IDirect3DDevice8*) {}

HRESULT CNotice::Restore(IDirect3DDevice8*) { return 0; }

CNoticePopup::~CNoticePopup() { CNoticePopup::Release(); }

HudCellId CNoticePopup::MessageCellOf(int32_t index)
{
    // An index outside 0 to 4 takes the nearer end: -3 gives the first cell and 9 the fifth.
    return HudCellOf(HUD_CELL_RANK_1, index < 0 ? 0 : (index > 4 ? 4 : index)).id;
}

void CNoticePopup::MessageCell(int32_t index, int* left, int* top)
{
    const HudCell& c = HudCellOf(MessageCellOf(index));
    *left = c.x;
    *top = c.y;
}

int CNoticePopup::Load(IDirect3DDevice8* device, int32_t index)
{
    m_Library.SetFolder("Data\\shuhen\\");
    m_Library.SetPackName("pt.tpk");
    m_MessageTexture = m_Library.GetTexture(device, "pt01.dds", 1);
    m_WindowTexture = m_Library.GetTexture(device, "pt02.dds", 1);
    m_Library.SetPackName("");

    CreateCellSprite(m_Window, device, 376, 216, HudCellUV(HUD_CELL_NOTICE_PANEL));
    m_Window.SetColour(0);
    m_Window.SetPosition(136, 136, 0, 1);
    m_Window.Upload();
    CreateCellSprite(m_Message, device, 256, 40, HudCellUV(MessageCellOf(index)));
    m_Message.SetColour(0);
    m_Message.SetPosition(168, 224, 0, 1);
    m_Message.Upload();
    m_Shown = 0;
    m_Finished = 0;
    m_Loaded = 1;
    return 1;
}

void CNoticePopup::Start()
{
    m_Counter = 90;
    m_Phase = 0;
    m_Alpha = 0;
    m_Shown = 1;
    m_Finished = 0;
}

void CNoticePopup::Colour()
{
    if (!m_Loaded) return;
    // The alpha fills the top byte over white, so 128 gives 0x80FFFFFF. Update clamps it to 0 to
    // 255 before it gets here.
    const D3DCOLOR argb = (static_cast<uint32_t>(m_Alpha) << 24) | 0xFFFFFFu;
    m_Window.SetColour(argb);
    m_Window.Upload();
    m_Message.SetColour(argb);
    m_Message.Upload();
}

void CNoticePopup::Update()
{
    switch (m_Phase) {
    case 0:
        // The test follows the decrement, so a count of 90 lasts 91 updates. The alpha is full
        // after 64 of them and stays at 255 for the rest.
        if (--m_Counter < 0) {
            m_Counter = 120;
            m_Phase = 1;
        }
        m_Alpha = m_Alpha + 4 > 255 ? 255 : m_Alpha + 4;
        Colour();
        break;
    case 1:
        if (--m_Counter < 0) m_Phase = 2;
        break;
    default:
        if (m_Finished) break;
        // From 255, 31 steps leave 7 and the 32nd goes below zero, which is clamped and ends the
        // popup.
        m_Alpha -= 8;
        if (m_Alpha < 0) {
            m_Alpha = 0;
            m_Finished = 1;
        }
        Colour();
        break;
    }
}

void CNoticePopup::Render(IDirect3DDevice8* device)
{
    if (!m_Shown || !m_Loaded || !device) return;
    device->SetRenderState(D3DRS_ZENABLE, 0);
    device->SetRenderState(D3DRS_LIGHTING, 0);
    device->SetRenderState(D3DRS_FOGENABLE, 0);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    // The panel goes first because depth testing is off and the later draw lies on top.
    device->SetTexture(0, m_WindowTexture);
    m_Window.Draw(device);
    device->SetTexture(0, m_MessageTexture);
    m_Message.Draw(device);
    device->SetRenderState(D3DRS_ZENABLE, 1);
    device->SetRenderState(D3DRS_LIGHTING, 1);
    device->SetRenderState(D3DRS_FOGENABLE, 1);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
}

void CNoticePopup::Release()
{
    m_Window.Release();
    m_Message.Release();
    m_Library.ReleaseAll();
    // The textures belong to the library, so these pointers must not outlive ReleaseAll.
    m_WindowTexture = nullptr;
    m_MessageTexture = nullptr;
    m_Shown = 0;
    m_Loaded = 0;
}

HRESULT CNoticePopup::Restore(IDirect3DDevice8* device)
{
    if (!m_Loaded) return 0;
    HRESULT hr = m_Window.RestoreDeviceObjects(device, 1);
    if (FAILED(hr)) return hr;
    return m_Message.RestoreDeviceObjects(device, 1);
}

HRESULT CNoticePopup::Invalidate()
{
    m_Window.InvalidateDeviceObjects();
    m_Message.InvalidateDeviceObjects();
    return 0;
}
