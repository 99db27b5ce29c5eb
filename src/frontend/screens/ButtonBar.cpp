/*
 * Keeps a row of button sprites and turns keys, mouse moves and clicks into a choice and a press.
 * Load comes first; SetMode then picks the faces and moves the sprites, and Layout brings the hit
 * areas in line with the count and the screen scale. The Handle methods record the choice and the
 * presses, and Update turns these into face colours and ends a press when its time is up. Before
 * Load, and again after Delete, Update and Render do nothing because m_Device is null.
 */
#include "frontend/screens/ButtonBar.h"

#include "engine/app/ScreenMetrics.h"
#include "engine/platform/SoundBank.h"
#include "frontend/screens/MenuInput.h"

namespace {

// The faces the buttons are made with, before a mode sets them.
constexpr MenuCellId kFirstFaces[BUTTON_BAR_MAX] = {CELL_BUTTON_QUIT, CELL_BUTTON_BACK, CELL_BUTTON_CLEAR,
                                                    CELL_BUTTON_OK};

constexpr D3DCOLOR kFaceDim = 0x7FFFFFFFu;
constexpr D3DCOLOR kFaceLit = 0xFFFFFFFFu;
constexpr float kFaceY = 440.0f;
constexpr float kShadowY = 442.0f;
constexpr float kBackgroundY = 431.0f;

// Changes only the texture cell; the sprite still needs an Upload afterwards.
void SetShadowCell(CSprite2D& s, bool pressed)
{
    SetCellUV(s, MenuCellOf(pressed ? CELL_BUTTON_PRESSED : CELL_BUTTON_BASE));
}

// Keeps the row aligned to the right: for counts 1 to 4 the last button stands at x 536, as with
// three buttons, where 328 + 2 x 104 = 536.
float FirstButtonX(int32_t count)
{
    switch (count) {
    case 1:
        return 536;
    case 2:
        return 432;
    case 3:
        return 328;
    default:
        return 224;
    }
}

} // namespace

void CButtonBar::PlaySound(int32_t id)
{
    if (m_Sounds) {
        m_Sounds->Play(id, 0);
    }
}

// Makes all four buttons at once, at x 224, 328, 432 and 536, so that SetMode only has to change
// their cells and move them.
HRESULT CButtonBar::Load(IDirect3DDevice8* device, CSoundBank* sounds)
{
    m_Device = device;
    m_Sounds = sounds;
    m_ScaleX = g_ScreenScaleX;
    m_ScaleY = g_ScreenScaleY;
    MakeCellSprite(m_Background, device, MenuCellOf(CELL_BAR), 186, kBackgroundY, 0xFFFFFFFFu);
    for (int32_t i = 0; i < BUTTON_BAR_MAX; ++i) {
        float x = static_cast<float>(224 + 104 * i);
        MakeCellSprite(m_Shadows[i], device, MenuCellOf(CELL_BUTTON_BASE), x, kShadowY, 0xFFFFFFFFu);
        MakeCellSprite(m_Faces[i], device, MenuCellOf(kFirstFaces[i]), x, kFaceY, kFaceDim);
        m_Pressed[i] = 0;
        m_PressTimer[i] = 0;
    }
    m_Count = BUTTON_BAR_MAX;
    m_Choice = 0;
    m_Clicked = 0;
    m_Hovered = 0;
    m_Highlight = 0;
    m_Visible = 1;
    m_LastInputTime = 0;
    Layout();
    return 0;
}

void CButtonBar::SetFace(int32_t button, MenuCellId face, float x)
{
    SetCellUV(m_Faces[button], MenuCellOf(face));
    m_Faces[button].SetPosition(x, kFaceY, 0.0f, 0);
    m_Faces[button].Upload();
    m_Shadows[button].SetPosition(x, kShadowY, 0.0f, 0);
    m_Shadows[button].Upload();
}

// Sets up just the buttons the mode uses; sprites past its count stay where they were and are not
// drawn. In mode 2 the buttons stand at 328, 432 and 536 and the background at 290. An unknown
// mode changes no button and only refreshes the hit areas. m_Choice is left as it was.
HRESULT CButtonBar::SetMode(int32_t mode)
{
    struct Mode {
        int32_t count;
        MenuCellId faces[3];
    };
    static const Mode kModes[4] = {{1, {CELL_BUTTON_BACK}},
                                   {2, {CELL_BUTTON_OK, CELL_BUTTON_BACK}},
                                   {3, {CELL_BUTTON_OK, CELL_BUTTON_CLEAR, CELL_BUTTON_BACK}},
                                   {2, {CELL_BUTTON_SAVE, CELL_BUTTON_QUIT}}};
    if (mode >= 0 && mode < 4) {
        const Mode& m = kModes[mode];
        float first = FirstButtonX(m.count);
        for (int32_t i = 0; i < m.count; ++i) {
            SetFace(i, m.faces[i], first + 104.0f * static_cast<float>(i));
        }
        m_Background.SetPosition(first - 38.0f, kBackgroundY, 0.0f, 0);
        m_Background.Upload();
        m_Count = m.count;
    }
    Layout();
    return 0;
}

// Has to run after a change of m_Count or of the screen scale, or clicks would miss the buttons.
// Areas are 96 wide on a step of 104, which leaves gaps of 8. For counts 1 to 4 the areas past the
// last button begin at x 640, the layout's right edge.
void CButtonBar::Layout()
{
    m_ScaleX = g_ScreenScaleX;
    m_ScaleY = g_ScreenScaleY;
    float first = FirstButtonX(m_Count);
    for (int32_t i = 0; i < BUTTON_BAR_MAX; ++i) {
        float x = first + 104.0f * static_cast<float>(i);
        m_Rects[i] = ScaledRect(x, 440, x + 96, 480, m_ScaleX, m_ScaleY);
    }
}

void CButtonBar::SetCount(int32_t count)
{
    m_Count = count;
    Layout();
}

// A second press while the first still shows restarts its timer. The choice is not touched here;
// the callers in this class set it themselves.
void CButtonBar::Press(int32_t button)
{
    if (button < 0 || button >= BUTTON_BAR_MAX) {
        return;
    }
    SetShadowCell(m_Shadows[button], true);
    m_Shadows[button].Upload();
    m_Pressed[button] = 1;
    m_PressTimer[button] = 0;
}

// Update colours the shown faces afresh, so on a visible bar a colour set here lasts until the
// next Update.
void CButtonBar::SetFaceColour(int32_t button, D3DCOLOR colour)
{
    if (button >= 0 && button < BUTTON_BAR_MAX) {
        ColourSprite(m_Faces[button], colour);
    }
}

// A count below 1 is turned away first, since the step to the right divides by m_Count. The guard
// is asked again after each key because an accepted key stamps the time, which keeps one call from
// acting on several keys.
HRESULT CButtonBar::HandleKeys(CKeyMouseInput* input)
{
    if (!MenuGuardPassed(m_LastInputTime, MENU_GUARD_MS) || m_Count < 1) {
        return 0;
    }
    if (MenuLeft(input)) {
        // The choice wraps at both ends: with three buttons, left from 0 gives 2, and right from 2
        // gives (2 + 1) % 3 = 0.
        m_Choice = m_Choice == 0 ? m_Count - 1 : m_Choice - 1;
        PlaySound(BANK_SOUND_MOVE);
        m_LastInputTime = MenuNow();
    }
    if (!MenuGuardPassed(m_LastInputTime, MENU_GUARD_MS)) {
        return 0;
    }
    if (MenuRight(input)) {
        m_Choice = (m_Choice + 1) % m_Count;
        PlaySound(BANK_SOUND_MOVE);
        m_LastInputTime = MenuNow();
    }
    if (!MenuGuardPassed(m_LastInputTime, MENU_GUARD_MS)) {
        return 0;
    }
    if (MenuDecide(input)) {
        Press(m_Choice);
        m_LastInputTime = MenuNow();
    }
    return 0;
}

// Tests the buttons from first up to, but not including, last. m_Hovered and m_Clicked speak for
// this call alone: a cursor at rest on a button is not hovering, so it leaves a choice made with
// the keys in place.
void CButtonBar::PressMouse(CKeyMouseInput* input, int32_t first, int32_t last)
{
    m_Hovered = 0;
    if (input->MouseMoved()) {
        for (int32_t i = first; i < last; ++i) {
            if (MenuCursorIn(input, m_Rects[i])) {
                if (m_Choice != i) {
                    PlaySound(BANK_SOUND_MOVE);
                }
                m_Choice = i;
                m_Hovered = 1;
                break;
            }
        }
    }
    m_Clicked = 0;
    for (int32_t i = first; i < last; ++i) {
        if (input->ClickedIn(m_Rects[i])) {
            // A click counts without any mouse movement, so it sets the choice and m_Hovered
            // itself.
            Press(i);
            m_Choice = i;
            m_Clicked = 1;
            m_Hovered = 1;
            break;
        }
    }
}

HRESULT CButtonBar::HandleMouse(CKeyMouseInput* input)
{
    PressMouse(input, 0, m_Count < BUTTON_BAR_MAX ? m_Count : BUTTON_BAR_MAX);
    return 0;
}

HRESULT CButtonBar::HandleMouseButton(CKeyMouseInput* input, int32_t button)
{
    if (button >= 0 && button < BUTTON_BAR_MAX) {
        PressMouse(input, button, button + 1);
    }
    return 0;
}

HRESULT CButtonBar::Update()
{
    if (!m_Visible || !m_Device) {
        return 0;
    }
    for (int32_t i = 0; i < m_Count && i < BUTTON_BAR_MAX; ++i) {
        D3DCOLOR colour = (i == m_Choice && m_Highlight) ? kFaceLit : kFaceDim;
        if (m_Pressed[i]) {
            colour = kFaceLit;
            // The ninth update after Press puts the normal shadow back while the face is still
            // lit; the tenth dims the face, unless it is the highlighted choice.
            if (++m_PressTimer[i] > 8) {
                SetShadowCell(m_Shadows[i], false);
                m_Pressed[i] = 0;
                m_PressTimer[i] = 0;
            }
        }
        m_Faces[i].SetColour(colour);
        m_Faces[i].Upload();
        m_Shadows[i].Upload();
    }
    return 0;
}

// Sets no texture or blending of its own, so the caller binds the sheet first. Each face is drawn
// after its shadow to lie on top of it.
HRESULT CButtonBar::Render(IDirect3DDevice8* device)
{
    if (!m_Device) {
        return 0;
    }
    m_Background.Draw(device);
    for (int32_t i = 0; i < m_Count && i < BUTTON_BAR_MAX; ++i) {
        m_Shadows[i].Draw(device);
        m_Faces[i].Draw(device);
    }
    return 0;
}

HRESULT CButtonBar::Restore(IDirect3DDevice8* device)
{
    HRESULT first = 0;
    MenuRestore(m_Background, device, &first);
    // Includes the buttons past m_Count, because a later SetMode may show them.
    for (int32_t i = 0; i < BUTTON_BAR_MAX; ++i) {
        MenuRestore(m_Shadows[i], device, &first);
        MenuRestore(m_Faces[i], device, &first);
    }
    // A reset may have changed the back buffer's size: the buttons are hit
    // where they are drawn now.
    Layout();
    return first;
}

HRESULT CButtonBar::Invalidate()
{
    m_Background.InvalidateDeviceObjects();
    for (int32_t i = 0; i < BUTTON_BAR_MAX; ++i) {
        m_Shadows[i].InvalidateDeviceObjects();
        m_Faces[i].InvalidateDeviceObjects();
    }
    return 0;
}

HRESULT CButtonBar::Delete()
{
    m_Background.Release();
    for (int32_t i = 0; i < BUTTON_BAR_MAX; ++i) {
        m_Shadows[i].Release();
        m_Faces[i].Release();
    }
    m_Device = nullptr;
    return 0;
}
