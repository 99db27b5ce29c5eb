// One save slot as a framed panel: the slot's number, the player's name and,
// for a slot in use, its points and play time. The load and save scenes hold
// one per slot and drive its colours; it draws in the 640 by 480 frame.
#pragma once

#include <cstdint>

#include "engine/render/Sprite2D.h"
#include "engine/ui/BitmapFont.h"
#include "engine/ui/PanelDigits.h"

class CTextureLibrary;

// The name as a panel keeps it: at most 8 characters and the terminator.
constexpr int RECORD_NAME_SIZE = 10;
constexpr int RECORD_NAME_LENGTH = 8;

class CRecordPanel {
public:
    CRecordPanel() = default;
    ~CRecordPanel() { Delete(); }
    CRecordPanel(const CRecordPanel&) = delete;
    CRecordPanel& operator=(const CRecordPanel&) = delete;

    // The caller has set the library's folder. Returns 0.
    HRESULT Load(IDirect3DDevice8* device, CTextureLibrary* library, int32_t slot);
    // Every sprite.
    void SetColour(D3DCOLOR argb);
    void SetTabColour(D3DCOLOR argb);
    // The name and both read-outs.
    void SetTextColour(D3DCOLOR argb);
    // The name (cut at 8 characters), the points and the packed play time
    // (hours * 100 + minutes).
    void SetSlot(const char* name, int32_t points, uint32_t packedTime);
    void Render(IDirect3DDevice8* device);
    HRESULT Restore(IDirect3DDevice8* device);
    HRESULT Invalidate();
    HRESULT Delete();

    static constexpr int kSprites = 9;

    IDirect3DDevice8* m_Device = nullptr;
    IDirect3DTexture8* m_FrameSheet = nullptr; // "pb00.dds"
    IDirect3DTexture8* m_LabelSheet = nullptr; // "pb03.dds"
    IDirect3DTexture8* m_DigitSheet = nullptr; // "moji.dds"
    CSprite2D m_Tab;
    CSprite2D m_SlotLabel;
    CSprite2D m_NameLabel;
    CSprite2D m_PointsLabel;
    CSprite2D m_TimeLabel;
    CSprite2D m_FrameTop;
    CSprite2D m_FrameMiddle;
    CSprite2D m_FrameBottom;
    CSprite2D m_FrameRight;
    CBitmapFont m_Font{12, 0};
    int32_t m_HasFont = 0;
    CPanelDigits m_PointsReadout;
    CPanelDigits m_TimeReadout;
    int32_t m_Slot = 0;
    D3DCOLOR m_TextColour = 0xFFFFFFFFu;
    char m_Name[RECORD_NAME_SIZE] = {};
    int32_t m_Filled = 0;

private:
    CSprite2D* Sprites(int i);
};
