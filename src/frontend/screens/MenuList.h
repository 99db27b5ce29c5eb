// The column of item labels on the left of a menu screen: it slides open
// under its three-piece header, brightens the cursor row while open, and
// slides shut again when its owner asks. A background-textured mask covers
// the rows below the header while it slides.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/render/Sprite2D.h"

enum MenuListState : int32_t {
    MENU_LIST_OPENING = 1,
    MENU_LIST_OPEN = 2,
    MENU_LIST_CLOSING = 3,
};

// The header's top while the list is shut.
constexpr float kMenuListShutY = 115.0f;

class CMenuList {
public:
    CMenuList() = default;
    ~CMenuList() { Delete(); }
    CMenuList(const CMenuList&) = delete;
    CMenuList& operator=(const CMenuList&) = delete;

    // List types 1 to 6 and 9; drawnRows is how many label rows DrawRows draws.
    HRESULT Load(IDirect3DDevice8* device, int32_t listType, int32_t drawnRows);
    void Update(int32_t closeRequest, int32_t cursor);
    void DrawRows(IDirect3DDevice8* device);
    void DrawSeparators(IDirect3DDevice8* device);
    void DrawHeader(IDirect3DDevice8* device);
    // The mask, unless the list is open.
    void DrawMask(IDirect3DDevice8* device);
    HRESULT Restore(IDirect3DDevice8* device);
    HRESULT Invalidate();
    HRESULT Delete();

    // The frames an opening or closing of rows rows takes.
    static int32_t SlideFrames(int32_t rows) { return (2 + 34 * rows) / 8 + 1; }

    IDirect3DDevice8* m_Device = nullptr;
    std::unique_ptr<CSprite2D[]> m_Rows;
    std::unique_ptr<CSprite2D[]> m_Separators;
    CSprite2D m_Header[3];
    SpriteVertex m_Mask[4] = {};
    int32_t m_State = MENU_LIST_OPENING;
    int32_t m_RowCount = 0;
    int32_t m_DrawnRows = 0;
    float m_HeaderY = kMenuListShutY;
    int32_t m_Closed = 0;
};
