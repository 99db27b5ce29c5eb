#include "frontend/screens/MenuList.h"

#include <algorithm>

#include "frontend/screens/MenuInput.h"

namespace {

struct ListType {
    int32_t rows;
    int32_t start;      // v of row 0's cell; row i lies 24 texels lower
    float x, width;     // the row sprites
    float cellX;
    int32_t row0Cell;   // when not -1: row 0's own cell v
};

bool ListTypeOf(int32_t type, ListType* out)
{
    switch (type) {
    case 1: *out = {3, 0, 44, 144, 0, -1}; return true;
    case 2: *out = {6, 96, 44, 144, 0, 434}; return true;
    case 3: *out = {5, 240, 44, 144, 0, -1}; return true;
    case 4: *out = {3, 72, 44, 144, 0, -1}; return true;
    case 5: *out = {2, 72, 44, 144, 0, -1}; return true;
    case 6: *out = {3, 360, 44, 144, 0, -1}; return true;
    case 9: *out = {4, 360, 28, 168, 336, -1}; return true;
    default: return false;
    }
}

constexpr D3DCOLOR kRowDim = 0x557F7F7Fu;
constexpr D3DCOLOR kRowLit = 0xFFFFFFFFu;
constexpr float kHeaderX[3] = {17, 80, 162};

} // namespace

HRESULT CMenuList::Load(IDirect3DDevice8* device, int32_t listType, int32_t drawnRows)
{
    Delete();
    ListType t;
    if (!ListTypeOf(listType, &t)) {
        return E_FAIL;
    }
    m_Device = device;
    m_RowCount = t.rows;
    m_DrawnRows = std::clamp(drawnRows, 0, t.rows);
    m_Rows = std::make_unique<CSprite2D[]>(static_cast<size_t>(t.rows));
    m_Separators = std::make_unique<CSprite2D[]>(static_cast<size_t>(t.rows - 1));
    for (int32_t i = 0; i < t.rows; ++i) {
        float v = static_cast<float>(t.start + 24 * i);
        if (i == 0 && t.row0Cell >= 0) {
            v = static_cast<float>(t.row0Cell);
        }
        MakeCellSprite(m_Rows[i], device, t.width, 24, t.cellX, v, t.cellX + t.width, v + 24, t.x,
                       static_cast<float>(123 + 34 * i), i == 0 ? kRowLit : kRowDim);
    }
    for (int32_t j = 0; j + 1 < t.rows; ++j) {
        MakeCellSprite(m_Separators[j], device, 216, 40, 200, 0, 416, 40, 17, static_cast<float>(151 + 34 * j),
                       0xFFFFFFFFu);
    }
    MakeCellSprite(m_Header[0], device, 64, 48, 368, 48, 432, 96, kHeaderX[0], kMenuListShutY, 0xFFFFFFFFu);
    MakeCellSprite(m_Header[1], device, 88, 48, 416, 0, 504, 48, kHeaderX[1], kMenuListShutY, 0xFFFFFFFFu);
    MakeCellSprite(m_Header[2], device, 72, 48, 432, 48, 504, 96, kHeaderX[2], kMenuListShutY, 0xFFFFFFFFu);
    const float xs[2] = {16.5f, 233.5f};
    const float us[2] = {0.0265625f, 0.365625f};
    for (int k = 0; k < 4; ++k) {
        bool right = (k & 1) != 0;
        bool bottom = (k & 2) != 0;
        m_Mask[k] = SpriteVertex{xs[right], bottom ? 479.5f : 114.5f, 0.0f, 1.0f, 0xFFFFFFFFu, us[right],
                                 bottom ? 0.9375f : kMenuListShutY / 512.0f};
    }
    m_State = MENU_LIST_OPENING;
    m_HeaderY = kMenuListShutY;
    m_Closed = 0;
    return 0;
}

void CMenuList::Update(int32_t closeRequest, int32_t cursor)
{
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
            m_Closed = 1;
        }
        break;
    default:
        break;
    }
    for (int k = 0; k < 3 && m_Device; ++k) {
        m_Header[k].SetPosition(kHeaderX[k], m_HeaderY, 0.0f, 0);
        m_Header[k].Upload();
    }
    for (int k = 0; k < 2; ++k) {
        m_Mask[k].y = m_HeaderY - 0.5f;
        m_Mask[k].v = m_HeaderY / 512.0f;
    }
}

void CMenuList::DrawRows(IDirect3DDevice8* device)
{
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
    if (!m_Device || m_State == MENU_LIST_OPEN) {
        return;
    }
    device->SetVertexShader(SPRITE_FVF);
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, m_Mask, sizeof(SpriteVertex));
}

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
