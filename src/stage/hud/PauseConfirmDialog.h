// The yes/no question before quitting an outing from the pause menu. It
// fades in over the dimmed lake, takes a left/right choice and a decision,
// then either closes back to the menu or, when quitting leaves the outing at
// once, fades to black.
#pragma once

#include <cstdint>

#include "engine/render/Sprite2D.h"
#include "engine/render/TextureLibrary.h"
#include "engine/ui/IntRect.h"

class CKeyMouseInput;
class CSoundBank;

enum PauseConfirmChoice { PAUSE_CONFIRM_QUIT = 0, PAUSE_CONFIRM_CONTINUE = 1 };

// The dialog's steps, one an Update.
enum PauseConfirmState : int32_t {
    PAUSE_CONFIRM_FADING_IN = 0,
    PAUSE_CONFIRM_CHOOSING = 1,
    PAUSE_CONFIRM_TO_BLACK = 2, // quit, and the outing is left at once
    PAUSE_CONFIRM_CLOSING = 3,  // back to the menu, or quit to the results
};

class CPauseConfirmDialog {
public:
    CPauseConfirmDialog() = default;
    ~CPauseConfirmDialog();
    CPauseConfirmDialog(const CPauseConfirmDialog&) = delete;
    CPauseConfirmDialog& operator=(const CPauseConfirmDialog&) = delete;

    // leave: a quit leaves the outing at once (the dialog ends in black).
    // 0, or E_FAIL when a sheet of "pbm.tpk" cannot be had.
    HRESULT Load(IDirect3DDevice8* device, CSoundBank* sounds, int leave);
    // 1 once the dialog has closed; the answer is then Result().
    int Update(CKeyMouseInput* input);
    void Render(IDirect3DDevice8* device);
    HRESULT Restore(IDirect3DDevice8* device);
    HRESULT Invalidate();
    void Release();

    // The choice decided: PAUSE_CONFIRM_CONTINUE or PAUSE_CONFIRM_QUIT.
    int32_t Result() const { return m_Result; }

    CTextureLibrary m_Library;
    CSprite2D m_Dimmer;
    CSprite2D m_Cursor;
    CSprite2D m_Question;
    CSprite2D m_Answers;
    PauseConfirmState m_State = PAUSE_CONFIRM_FADING_IN;
    int32_t m_Counter = 0;
    int32_t m_Choice = PAUSE_CONFIRM_CONTINUE;
    int32_t m_Alpha = 0;
    int32_t m_Leave = 0;
    int32_t m_Result = PAUSE_CONFIRM_CONTINUE;
    CIntRect m_ChoiceRects[2];
    uint32_t m_LastMove = 0;

private:
    IDirect3DTexture8* m_Frames = nullptr;    // "pb00.dds"
    IDirect3DTexture8* m_Questions = nullptr; // "pb02.dds"
    CSoundBank* m_Sounds = nullptr;

    void TakeViewport(IDirect3DDevice8* device);
    void Decide();
    void Play(int id);
    void ColourParts(int32_t alpha);
};
