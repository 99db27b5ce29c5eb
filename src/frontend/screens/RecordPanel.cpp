/*
 * Draws one save slot's panel: frame, labels, name, points and time, all shifted down by the slot
 * number. Load must come first, since it creates the sprites, readouts and font and sets m_Device,
 * without which Render draws nothing. SetSlot then supplies the contents, and the colour setters
 * recolour the artwork and the text separately. Restore, Invalidate and Delete take the same parts
 * through device loss and shutdown.
 */
#include "frontend/screens/RecordPanel.h"

#include "engine/render/TextureLibrary.h"
#include "frontend/screens/MenuInput.h"

// Gives the loops one index over the separately named sprites. kSprites must match the number
// listed: a larger value would leave null pointers at the end, which the callers dereference. The
// index is not checked.
CSprite2D* CRecordPanel::Sprites(int i)
{
    CSprite2D* all[kSprites] = {&m_Tab,      &m_SlotLabel,   &m_NameLabel,   &m_PointsLabel, &m_TimeLabel,
                                &m_FrameTop, &m_FrameMiddle, &m_FrameBottom, &m_FrameRight};
    return all[i];
}

HRESULT CRecordPanel::Load(IDirect3DDevice8* device, CTextureLibrary* library, int32_t slot)
{
    // Releasing first lets the same panel be loaded again, for another slot or device.
    Delete();
    m_Device = device;
    // The pack name is state kept in the library, so it has to be set before the textures that
    // come from that pack are requested.
    library->SetPackName("pbm.tpk");
    m_FrameSheet = library->GetTexture(device, "pb00.dds", 1);
    m_LabelSheet = library->GetTexture(device, "pb03.dds", 1);
    library->SetPackName("moji.tpk");
    m_DigitSheet = library->GetTexture(device, "moji.dds", 1);
    library->SetPackName("");
    m_Slot = slot < 0 ? 0 : slot > 2 ? 2 : slot;
    // Slots are 88 pixels apart: slot 2 gives 176, which puts its tab at y 293. A slot outside 0
    // to 2 has already been pulled to the nearest end.
    const float b = static_cast<float>(88 * m_Slot);
    const D3DCOLOR white = 0xFFFFFFFFu;
    MakeCellSprite(m_Tab, device, MenuCellOf(CELL_TAB), 0, b + 117, white);
    MakeCellSprite(m_SlotLabel, device, MenuCellOf(CELL_SLOT_LABEL_SLOT_1, m_Slot), 16, b + 120, white);
    MakeCellSprite(m_NameLabel, device, MenuCellOf(CELL_LABEL_NAME), 184, b + 120, white);
    MakeCellSprite(m_PointsLabel, device, MenuCellOf(CELL_LABEL_POINTS), 184, b + 152, white);
    MakeCellSprite(m_TimeLabel, device, MenuCellOf(CELL_LABEL_TIME), 408, b + 152, white);
    MakeCellSprite(m_FrameTop, device, MenuCellOf(CELL_FRAME_TOP), 56, b + 112, white);
    MakeCellSprite(m_FrameMiddle, device, 288, 23, MenuCellOf(CELL_FRAME_MIDDLE), 56, b + 139, white);
    MakeCellSprite(m_FrameBottom, device, MenuCellOf(CELL_FRAME_BOTTOM), 55, b + 162, white);
    // As the layout gives it: the 16-texel right piece stretched 298 wide.
    MakeCellSprite(m_FrameRight, device, 298, 80, MenuCellOf(CELL_FRAME_RIGHT), 342, b + 112, white);
    m_PointsReadout.Create(device, 296, b + 154, PANEL_DIGITS_NUMBER);
    m_TimeReadout.Create(device, 520, b + 154, PANEL_DIGITS_TIME);
    // A font failure does not fail Load; the panel simply goes without its name text.
    m_HasFont = SUCCEEDED(m_Font.InitDeviceObjects(device, library)) ? 1 : 0;
    m_TextColour = white;
    m_Name[0] = '\0';
    m_Filled = 0;
    return 0;
}

// Covers the sprites only, not the name or digits. It includes the tab, so a separate tab colour
// has to be set after this call.
void CRecordPanel::SetColour(D3DCOLOR argb)
{
    for (int i = 0; i < kSprites; ++i) {
        ColourSprite(*Sprites(i), argb);
    }
}

void CRecordPanel::SetTabColour(D3DCOLOR argb) { ColourSprite(m_Tab, argb); }

void CRecordPanel::SetTextColour(D3DCOLOR argb)
{
    // The name takes its colour when Render draws it, while the digits must be recoloured and
    // uploaded now.
    m_TextColour = argb;
    for (CPanelDigits* d : {&m_PointsReadout, &m_TimeReadout}) {
        d->SetColour(argb);
        d->UploadInPlace();
    }
}

// A null name gives an empty one. The length is tested before the character is read, so a name
// that fills the whole field needs no terminator. m_Filled is not touched here, and the digits
// stay hidden until it is set.
void CRecordPanel::SetSlot(const char* name, int32_t points, uint32_t packedTime)
{
    // A name read from a slot is bounded here whatever the file held.
    int n = 0;
    for (; name && n < RECORD_NAME_LENGTH && name[n] != '\0'; ++n) {
        m_Name[n] = name[n];
    }
    m_Name[n] = '\0';
    m_PointsReadout.SetValue(points);
    m_PointsReadout.UploadInPlace();
    m_TimeReadout.SetValue(static_cast<int32_t>(packedTime));
    m_TimeReadout.UploadInPlace();
}

void CRecordPanel::Render(IDirect3DDevice8* device)
{
    if (!m_Device) {
        return;
    }
    device->SetTexture(0, m_FrameSheet);
    m_FrameTop.Draw(device);
    m_FrameMiddle.Draw(device);
    m_FrameBottom.Draw(device);
    m_FrameRight.Draw(device);
    m_Tab.Draw(device);
    device->SetTexture(0, m_LabelSheet);
    m_SlotLabel.Draw(device);
    m_NameLabel.Draw(device);
    if (m_HasFont) {
        m_Font.DrawText(296, static_cast<float>(88 * m_Slot + 122), m_TextColour, m_Name, 16, 0);
    }
    // Binding the label sheet again keeps the next labels independent of whatever texture the text
    // drawing left set.
    device->SetTexture(0, m_LabelSheet);
    m_PointsLabel.Draw(device);
    m_TimeLabel.Draw(device);
    if (m_Filled) {
        device->SetTexture(0, m_DigitSheet);
        m_PointsReadout.Render(device);
        m_TimeReadout.Render(device);
    }
}

HRESULT CRecordPanel::Restore(IDirect3DDevice8* device)
{
    HRESULT first = 0;
    for (int i = 0; i < kSprites; ++i) {
        MenuRestore(*Sprites(i), device, &first);
    }
    // A font that never initialised is skipped, so its absence is not reported as a restore
    // failure.
    if (m_HasFont) {
        HRESULT hr = m_Font.RestoreDeviceObjects();
        if (FAILED(hr) && first == 0) {
            first = hr;
        }
    }
    for (CPanelDigits* d : {&m_PointsReadout, &m_TimeReadout}) {
        HRESULT hr = d->Restore(device);
        if (FAILED(hr) && first == 0) {
            first = hr;
        }
    }
    return first;
}

HRESULT CRecordPanel::Invalidate()
{
    for (int i = 0; i < kSprites; ++i) {
        Sprites(i)->InvalidateDeviceObjects();
    }
    m_Font.InvalidateDeviceObjects();
    m_PointsReadout.InvalidateBuffers();
    m_TimeReadout.InvalidateBuffers();
    return 0;
}

HRESULT CRecordPanel::Delete()
{
    for (int i = 0; i < kSprites; ++i) {
        Sprites(i)->Release();
    }
    m_PointsReadout.Release();
    m_TimeReadout.Release();
    // Clearing the flag means a second Delete, such as the one at the start of Load, does not
    // delete the font twice.
    if (m_HasFont) {
        m_Font.DeleteDeviceObjects();
        m_HasFont = 0;
    }
    // The sheet pointers keep their old values, but Render checks m_Device before using them.
    m_Device = nullptr;
    return 0;
}
