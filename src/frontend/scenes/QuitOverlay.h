// The modal question the game application draws over the current scene on a
// close request: the screen dims, the question and its two buttons fade in,
// the player picks with keys or the mouse, and the overlay fades out with
// its answer. Variant 0 asks whether to quit; variant 1 asks that and then
// whether to save first.
#pragma once

#include <cstdint>

#include "engine/render/Sprite2D.h"
#include "engine/render/TextureLibrary.h"
#include "engine/ui/IntRect.h"
#include "host/gfx/D3D8.h"

class CKeyMouseInput;
class CPlayerProfile;
class CSoundBank;

// What the overlay answers once it has closed.
enum QuitAnswer : int32_t {
    QUIT_ANSWER_LEAVE = 0,
    QUIT_ANSWER_SAVE_AND_LEAVE = 1,
    QUIT_ANSWER_CANCEL = 2,
};

class CQuitOverlay {
public:
    CQuitOverlay();
    ~CQuitOverlay();
    CQuitOverlay(const CQuitOverlay&) = delete;
    CQuitOverlay& operator=(const CQuitOverlay&) = delete;

    // Returns 0, or E_FAIL when a sheet is missing. The profile is not used.
    HRESULT Init(IDirect3DDevice8* device, CSoundBank* sounds, CPlayerProfile* profile, int32_t variant);
    // One frame step; 1 once the overlay has closed, else 0.
    int32_t Update(CKeyMouseInput* input);
    void Render();
    HRESULT RestoreDeviceObjects();
    HRESULT InvalidateDeviceObjects();
    HRESULT DeleteDeviceObjects();

    enum State : int32_t {
        OPENING = 0,
        FIRST_QUESTION = 1,
        SECOND_QUESTION = 2,
        CLOSING_LEAVE = 3,
        CLOSING_CANCEL = 4
    };

    IDirect3DDevice8* m_Device = nullptr;
    CTextureLibrary m_Library;
    IDirect3DTexture8* m_Marker = nullptr;    // "pb00.dds"
    IDirect3DTexture8* m_Questions = nullptr; // "pb02.dds"
    CSoundBank* m_Sounds = nullptr;
    CSprite2D m_Background;
    CSprite2D m_Cursor;
    CSprite2D m_FirstQuestion;
    CSprite2D m_SecondQuestion;
    CSprite2D m_Buttons;
    int32_t m_State = OPENING;
    int32_t m_Counter = 0;
    int32_t m_Choice = 1; // 0 the left button (yes), 1 the right (no)
    int32_t m_Fade = 0;
    int32_t m_Answer = QUIT_ANSWER_CANCEL;
    int32_t m_Variant = 0;
    CIntRect m_ButtonRects[2];
    uint32_t m_LastMove = 0;

private:
    void LayOutButtons();
    void PlaceCursor();
    void Decide();
    void ColourOpen(D3DCOLOR colour, D3DCOLOR background);
};
