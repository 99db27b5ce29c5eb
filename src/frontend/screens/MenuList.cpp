/*
 * Shows a list of menu rows that opens and closes like a blind. Load builds the sprites for a list
 * type and starts the opening; Update slides the header down, lights the cursor's row while the
 * list is open, and slides the header back up after a close request. The rows themselves do not
 * move: the mask covers what lies below the header, so the caller draws it after the rows, with
 * the background texture set. m_Device is null while nothing is loaded.
 */
#include "frontend/screens/MenuList.h"

#include <algorithm>

#include "frontend/screens/MenuInput.h"

namespace {

struct ListType {
    int32_t rows;
    MenuCellId row0; // row 0's cell
    MenuCellId row1; // row 1's cell; the later rows' cells follow it
    float x;         // the row sprites
};

// Fills out and returns true for a known type; for others, such as 7 or 8, out stays untouched and
// Load fails.
bool ListTypeOf(int32_t type, ListType* out)
{
    switch (type) {
    case 1:
        *out = {3, CELL_ROW_TOURNAMENT, CELL_ROW_EVENT, 44};
        return true;
    case 2:
        *out = {6, CELL_ROW_FREE_ENTRY, CELL_ROW_ROOKIE, 44};
        return true;
    case 3:
        *out = {5, CELL_ROW_BASS_HUNT, CELL_ROW_ANCHORED, 44};
        return true;
    case 4:
        *out = {3, CELL_ROW_WEATHER, CELL_ROW_FISH_COUNT, 44};
        return true;
    case 5:
        *out = {2, CELL_ROW_NORTH_LAKE, CELL_ROW_SOUTH_LAKE, 44};
        return true;
    case 6:
        *out = {3, CELL_ROW_WINDOW_SIZE, CELL_ROW_SCREEN_MODE, 44};
        return true;
    case 9:
        *out = {4, CELL_ROW_LARGEMOUTH, CELL_ROW_SMALLMOUTH, 28};
        return true;
    default:
        return false;
    }
}

constexpr D3DCOLOR kRowDim = 0x557F7F7Fu;
constexpr D3DCOLOR kRowLit = 0xFFFFFFFFu;
constexpr float kHeaderX[3] = {17, 80, 162};

} // namespace

HRESULT CMenuList::Load(IDirect3DDevice8* device, int32_t listType, int32_t drawnRows)
{
    // Drops the sprites of an earlier load first, so an unknown type leaves the list empty and its
    // draw methods do nothing.
    Delete();
    ListType t;
    if (!ListTypeOf(listType, &t)) {
        return E_FAIL;
    }
    m_Device = device;
    m_RowCount = t.rows;
    // Limits the rows drawn; the separators and the open height still follow the full row count.
    m_DrawnRows = std::clamp(drawnRows, 0, t.rows);
    m_Rows = std::make_unique<CSprite2D[]>(static_cast<size_t>(t.rows));
    // Each list type has at least two rows, so this count is at least one.
    m_Separators = std::make_unique<CSprite2D[]>(static_cast<size_t>(t.rows - 1));
    for (int32_t i = 0; i < t.rows; ++i) {
        // Row 0 has a cell of its own and row i takes the cell i - 1 places after row1. With three
        // rows the sprites stand at y 123, 157 and 191, the separators at 151 and 185.
        const MenuCell& cell = i == 0 ? MenuCellOf(t.row0) : MenuCellOf(t.row1, i - 1);
        MakeCellSprite(m_Rows[i], device, cell, t.x, static_cast<float>(123 + 34 * i), i == 0 ? kRowLit : kRowDim);
    }
    for (int32_t j = 0; j + 1 < t.rows; ++j) {
        MakeCellSprite(m_Separators[j], device, MenuCellOf(CELL_SEPARATOR), 17, static_cast<float>(151 + 34 * j),
                       0xFFFFFFFFu);
    }
    for (int k = 0; k < 3; ++k) {
        MakeCellSprite(m_Header[k], device, MenuCellOf(CELL_HEADER_LEFT, k), kHeaderX[k], kMenuListShutY, 0xFFFFFFFFu);
    }
    // The mask's left and right edges, half a pixel out from 17 and 234. The texture coordinates
    // are 17 / 640 and 234 / 640, so the mask repeats the part of the background it covers.
    const float xs[2] = {16.5f, 233.5f};
    const float us[2] = {0.0265625f, 0.365625f};
    // Bit 0 of k picks right and bit 1 bottom, which gives the strip order top left, top right,
    // bottom left, bottom right. Update relies on the top pair being 0 and 1.
    for (int k = 0; k < 4; ++k) {
        bool right = (k & 1) != 0;
        bool bottom = (k & 2) != 0;
        m_Mask[k] = SpriteVertex{xs[right],
                                 bottom ? 479.5f : 114.5f,
                                 0.0f,
                                 1.0f,
                                 0xFFFFFFFFu,
                                 us[right],
                                 bottom ? 0.9375f : kMenuListShutY / 512.0f};
    }
    m_State = MENU_LIST_OPENING;
    m_HeaderY = kMenuListShutY;
    m_Closed = 0;
    return 0;
}

void CMenuList::Update(int32_t closeRequest, int32_t cursor)
{
    // The open header rests where one more separator would stand: 117 + 34 * 3 = 219 for three
    // rows, 28 below the last row at 191.
    const float openY = static_cast<float>(117 + 34 * m_RowCount);
    switch (m_State) {
    case MENU_LIST_OPENING:
        m_HeaderY += 8.0f;
        if (m_HeaderY > openY) {
            m_HeaderY = openY;
            m_State = MENU_LIST_OPEN;
        }
        break;
    case MENU_LIST_OPEN:
        // A close request is read only in the open state and is not remembered, so one made during
        // the opening must still be set when the list is open.
        if (closeRequest) {
            m_State = MENU_LIST_CLOSING;
        }
        for (int32_t i = 0; i < m_RowCount; ++i) {
            ColourSprite(m_Rows[i], i == cursor ? kRowLit : kRowDim);
        }
        break;
    case MENU_LIST_CLOSING:
        m_HeaderY -= 8.0f;
        if (m_HeaderY < kMenuListShutY) {
            m_HeaderY = kMenuListShutY;
            // The state stays at closing with the header held shut, and m_Closed stays 1 until the
            // next Load.
            m_Closed = 1;
        }
        break;
    default:
        break;
    }
    // Without a device the header sprites are not made, so they are left alone.
    for (int k = 0; k < 3 && m_Device; ++k) {
        m_Header[k].SetPosition(kHeaderX[k], m_HeaderY, 0.0f, 0);
        m_Header[k].Upload();
    }
    // The mask's top edge follows the header, and its v moves along with it so that the background
    // does not appear to slide.
    for (int k = 0; k < 2; ++k) {
        m_Mask[k].y = m_HeaderY - 0.5f;
        m_Mask[k].v = m_HeaderY / 512.0f;
    }
}

void CMenuList::DrawRows(IDirect3DDevice8* device)
{
    // Delete leaves the counts as they were, so the loops here and below test the array as well.
    for (int32_t i = 0; i < m_DrawnRows && m_Rows; ++i) {
        m_Rows[i].Draw(device);
    }
}

void CMenuList::DrawSeparators(IDirect3DDevice8* device)
{
    for (int32_t j = 0; j + 1 < m_RowCount && m_Separators; ++j) {
        m_Separators[j].Draw(device);
    }
}

void CMenuList::DrawHeader(IDirect3DDevice8* device)
{
    if (!m_Device) {
        return;
    }
    for (CSprite2D& s : m_Header) {
        s.Draw(device);
    }
}

void CMenuList::DrawMask(IDirect3DDevice8* device)
{
    // An open list has nothing left to hide.
    if (!m_Device || m_State == MENU_LIST_OPEN) {
        return;
    }
    device->SetVertexShader(SPRITE_FVF);
    // The vertices are read from m_Mask at the call, so the mask has no buffer to restore after a
    // device reset.
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, m_Mask, sizeof(SpriteVertex));
}

// Restores the rows beyond m_DrawnRows too, and goes on after a failure, returning the first one.
HRESULT CMenuList::Restore(IDirect3DDevice8* device)
{
    HRESULT first = 0;
    auto restore = [&](CSprite2D& s) { MenuRestore(s, device, &first); };
    for (int32_t i = 0; i < m_RowCount && m_Rows; ++i) {
        restore(m_Rows[i]);
    }
    for (int32_t j = 0; j + 1 < m_RowCount && m_Separators; ++j) {
        restore(m_Separators[j]);
    }
    for (CSprite2D& s : m_Header) {
        restore(s);
    }
    return first;
}

HRESULT CMenuList::Invalidate()
{
    for (int32_t i = 0; i < m_RowCount && m_Rows; ++i) {
        m_Rows[i].InvalidateDeviceObjects();
    }
    for (int32_t j = 0; j + 1 < m_RowCount && m_Separators; ++j) {
        m_Separators[j].InvalidateDeviceObjects();
    }
    for (CSprite2D& s : m_Header) {
        s.InvalidateDeviceObjects();
    }
    return 0;
}

HRESULT CMenuList::Delete()
{
    m_Rows.reset();
    m_Separators.reset();
    for (CSprite2D& s : m_Header) {
        s.Release();
    }
    m_Device = nullptr;
    return 0;
}
