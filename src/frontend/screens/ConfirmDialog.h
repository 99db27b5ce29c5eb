// A yes/no question that slides and fades in over a dimmed screen, takes a
// left/right choice and a decide, and fades out again. The conditions screen
// holds one as it is; the rank select, picture menu and spot select screens
// run the same machine with their own panel, decide guard, dimmer and ends
// (CConfirmDialog::Style).
#pragma once

#include <cstdint>

#include "engine/render/Sprite2D.h"
#include "engine/ui/IntRect.h"
#include "engine/ui/MenuCells.h"

class CKeyMouseInput;
class CSoundBank;
class CTextureLibrary;

enum ConfirmState : int32_t {
    CONFIRM_OPENING = 0,
    CONFIRM_ASKING = 1,
    CONFIRM_ANSWER_NO = 2,
    CONFIRM_CLOSING_YES = 3,
    CONFIRM_CLOSING_NO = 4,
    CONFIRM_CLOSED = 5,
};

constexpr int32_t CONFIRM_YES = 0;
constexpr int32_t CONFIRM_NO = 1;

class CConfirmDialog {
public:
    struct Style {
        // The panel's cell in "pb02.dds" (the question with its two answers).
        MenuCellId panel = CELL_QUESTION_ARE_YOU_SURE;
        uint32_t decideGuardMs = 150;
        // The dimmer's alpha is the level times this (truncated).
        float dimmerShare = 0.5f;
        // Updates of the closing after yes.
        int32_t yesFrames = 21;
    };

    CConfirmDialog() = default;
    CConfirmDialog(const CConfirmDialog&) = delete;
    CConfirmDialog& operator=(const CConfirmDialog&) = delete;

    // Gets "pb00.dds" and "pb02.dds" from "pbm.tpk" in "data\shuhen\" through
    // the library, creates the sprites and opens. Returns 0.
    HRESULT Load(IDirect3DDevice8* device, CSoundBank* sounds, CTextureLibrary* library);
    // The same with a screen's own panel and rules, on textures it already holds.
    HRESULT LoadStyled(IDirect3DDevice8* device, CSoundBank* sounds, IDirect3DTexture8* pb00, IDirect3DTexture8* pb02,
                       const Style& style);
    // Starts asking again from the opening, with no chosen.
    void Open();
    // 1 on the update that ends a closing and on every later one, else 0.
    int32_t Update(CKeyMouseInput* input);
    void Render(IDirect3DDevice8* device);
    void RenderDimmer(IDirect3DDevice8* device);
    void RenderHighlight(IDirect3DDevice8* device);
    void RenderPanel(IDirect3DDevice8* device);
    void Layout();
    HRESULT Restore(IDirect3DDevice8* device);
    HRESULT Invalidate();
    HRESULT Delete();

    IDirect3DDevice8* m_Device = nullptr;
    IDirect3DTexture8* m_Textures[2] = {}; // "pb00.dds", "pb02.dds"; the library's
    CSprite2D m_Dimmer;
    CSprite2D m_Highlight;
    CSprite2D m_Panel;
    CSoundBank* m_Sounds = nullptr;
    int32_t m_Confirmed = 0;
    int32_t m_State = CONFIRM_OPENING;
    int32_t m_FrameCount = 0;
    int32_t m_Choice = CONFIRM_NO;
    int32_t m_Level = 0;
    float m_PanelX = 400, m_PanelY = 368;
    float m_HighlightX = 540, m_HighlightY = 396;
    CIntRect m_Rects[2]; // yes, no
    uint32_t m_LastInputTime = 0;
    Style m_Style;

private:
    void PlaySound(int32_t id);
    void PlaceAll();
    void PlaceHighlightByChoice();
    void SetDimmer(int32_t level);
    void Decide(int32_t choice);
    int32_t Close(bool yes);
};
