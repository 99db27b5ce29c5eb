/*
 * Reads the keyboard and mouse once per Poll and answers questions about that snapshot, presenting
 * keys as the sticks, triggers and buttons of a game pad. Init creates and acquires both devices,
 * and Release gives them up. Poll keeps the previous snapshot beside the current one, so that a
 * fresh press can be told from a held button. It should therefore run once per frame step, before
 * the queries. The pad number is accepted but has no effect on the answers.
 */
#include "engine/platform/KeyMouseInput.h"

#include <cstring>

#include "engine/ui/IntRect.h"

namespace {
constexpr int16_t kAxisFull = 30000;
constexpr uint8_t kButtonDown = 255;
constexpr float kByteToUnit = 0.003921569f;
// Input arrives only while the window is in front, and other programs keep their access to the
// devices. Losing the foreground therefore makes reads fail until the device is acquired again.
constexpr uint32_t kCooperativeLevel = DISCL_FOREGROUND | DISCL_NONEXCLUSIVE;
} // namespace

// The keys give only full deflection or none. Left is tested first and wins when both keys are
// held.
int16_t CKeyMouseInput::PadAxisX(int32_t)
{
    if (Down(DIK_LEFT)) {
        return -kAxisFull;
    }
    return Down(DIK_RIGHT) ? kAxisFull : 0;
}

// Up is positive, and it wins over down.
int16_t CKeyMouseInput::PadAxisY(int32_t)
{
    if (Down(DIK_UP)) {
        return kAxisFull;
    }
    return Down(DIK_DOWN) ? -kAxisFull : 0;
}

// No key is bound to these two axes, so they rest at the centre.
int16_t CKeyMouseInput::PadAxisZ(int32_t) { return 0; }
int16_t CKeyMouseInput::PadAxisZ2(int32_t) { return 0; }

// The same keys as PadAxisX, as a value of -1, 0 or 1 instead of -30000, 0 or 30000.
float CKeyMouseInput::PadStickX(int32_t)
{
    if (Down(DIK_LEFT)) {
        return -1.0f;
    }
    return Down(DIK_RIGHT) ? 1.0f : 0.0f;
}

float CKeyMouseInput::PadStickY(int32_t)
{
    if (Down(DIK_UP)) {
        return 1.0f;
    }
    return Down(DIK_DOWN) ? -1.0f : 0.0f;
}

float CKeyMouseInput::PadStrafe(int32_t)
{
    if (Down(DIK_A)) {
        return -1.0f;
    }
    return Down(DIK_D) ? 1.0f : 0.0f;
}

float CKeyMouseInput::PadForward(int32_t)
{
    if (Down(DIK_W)) {
        return 1.0f;
    }
    return Down(DIK_S) ? -1.0f : 0.0f;
}

uint8_t CKeyMouseInput::PadButtonZ(int32_t) { return Down(DIK_Z) ? kButtonDown : 0; }
// Either key is enough: the test joins both before the choice between 255 and 0 is made.
uint8_t CKeyMouseInput::PadButtonCancel(int32_t) { return Down(DIK_X) || Down(DIK_ESCAPE) ? kButtonDown : 0; }
uint8_t CKeyMouseInput::PadButtonC(int32_t) { return Down(DIK_C) ? kButtonDown : 0; }
uint8_t CKeyMouseInput::PadButtonSpace(int32_t) { return Down(DIK_SPACE) ? kButtonDown : 0; }
uint8_t CKeyMouseInput::PadButtonSpace2(int32_t) { return Down(DIK_SPACE) ? kButtonDown : 0; }
uint8_t CKeyMouseInput::PadButtonTab(int32_t) { return Down(DIK_TAB) ? kButtonDown : 0; }
uint8_t CKeyMouseInput::PadButtonC2(int32_t) { return Down(DIK_C) ? kButtonDown : 0; }
uint8_t CKeyMouseInput::PadButtonV(int32_t) { return Down(DIK_V) ? kButtonDown : 0; }

// Scales the button byte to the range of a trigger: 255 times the factor is about 1, and 0 stays
// 0.
float CKeyMouseInput::PadTriggerC(int32_t pad) { return static_cast<float>(PadButtonC2(pad)) * kByteToUnit; }
float CKeyMouseInput::PadTriggerV(int32_t pad) { return static_cast<float>(PadButtonV(pad)) * kByteToUnit; }

int32_t CKeyMouseInput::PadNumUp(int32_t) { return Down(DIK_NUMPAD8) ? 1 : 0; }
int32_t CKeyMouseInput::PadNumDown(int32_t) { return Down(DIK_NUMPAD2) ? 1 : 0; }
int32_t CKeyMouseInput::PadNumLeft(int32_t) { return Down(DIK_NUMPAD4) ? 1 : 0; }
int32_t CKeyMouseInput::PadNumRight(int32_t) { return Down(DIK_NUMPAD6) ? 1 : 0; }
int32_t CKeyMouseInput::PadButtonEnter(int32_t) { return Down(DIK_RETURN) ? 1 : 0; }
// The spare inputs have no key and read as not pressed.
int32_t CKeyMouseInput::PadSpare1(int32_t) { return 0; }
int32_t CKeyMouseInput::PadSpare2(int32_t) { return 0; }
int32_t CKeyMouseInput::PadSpare3(int32_t) { return 0; }

HRESULT CKeyMouseInput::Init(IDirect3DDevice8*, HostWindow* window)
{
    // Stored first because MoveCursorTo needs the window later on.
    m_Window = window;

    HRESULT hr = HostInputCreateDevice(HostInputDeviceKind::Keyboard, &m_KeyboardDevice);
    if (FAILED(hr)) {
        return hr;
    }
    hr = m_KeyboardDevice->SetCooperativeLevel(window, kCooperativeLevel);
    if (FAILED(hr)) {
        // Releases what has been created so far; Release copes with a mouse device that is still
        // null.
        Release();
        return hr;
    }
    // A device that cannot be acquired now is acquired by a later poll or
    // when the window becomes active.
    m_KeyboardDevice->Acquire();

    hr = HostInputCreateDevice(HostInputDeviceKind::Mouse, &m_MouseDevice);
    if (FAILED(hr)) {
        return hr;
    }
    hr = m_MouseDevice->SetCooperativeLevel(window, kCooperativeLevel);
    if (FAILED(hr)) {
        Release();
        return hr;
    }
    m_MouseDevice->Acquire();
    return 0;
}

// Each device is unacquired before its reference is dropped, and its pointer is then cleared, so a
// second call does nothing and later polls see that there is no device.
HRESULT CKeyMouseInput::Release()
{
    if (m_KeyboardDevice) {
        m_KeyboardDevice->Unacquire();
    }
    if (m_MouseDevice) {
        m_MouseDevice->Unacquire();
        m_MouseDevice->Release();
        m_MouseDevice = nullptr;
    }
    if (m_KeyboardDevice) {
        m_KeyboardDevice->Release();
        m_KeyboardDevice = nullptr;
    }
    return 0;
}

HRESULT CKeyMouseInput::Poll()
{
    PollKeyboard();
    PollMouse();
    return 0;
}

// A failed read leaves this step's state all zero and acquires the device
// again, once: Acquire fails for as long as the window is in the background,
// and the next step tries again rather than waiting here.
void CKeyMouseInput::PollKeyboard()
{
    if (!m_KeyboardDevice) {
        std::memset(m_KeyState, 0, sizeof(m_KeyState));
        return;
    }
    // The old state has to be saved before the buffer is cleared and read into, or the previous
    // step would be lost.
    std::memcpy(m_PrevKeyState, m_KeyState, sizeof(m_KeyState));
    std::memset(m_KeyState, 0, sizeof(m_KeyState));
    if (FAILED(m_KeyboardDevice->GetDeviceState(sizeof(m_KeyState), m_KeyState))) {
        // Clears whatever the failed call may have written, so that keys held before the loss read
        // as released.
        std::memset(m_KeyState, 0, sizeof(m_KeyState));
        m_KeyboardDevice->Acquire();
    }
}

void CKeyMouseInput::PollMouse()
{
    if (!m_MouseDevice) {
        m_MouseState = DIMOUSESTATE{};
        return;
    }
    // Same order as for the keyboard: ClickedIn compares this copy with the new state.
    m_PrevMouseState = m_MouseState;
    m_MouseState = DIMOUSESTATE{};
    if (FAILED(m_MouseDevice->GetDeviceState(sizeof(m_MouseState), &m_MouseState))) {
        m_MouseState = DIMOUSESTATE{};
        m_MouseDevice->Acquire();
    }
}

void CKeyMouseInput::MoveCursorTo(int32_t x, int32_t y) { HostInputMoveCursorTo(m_Window, x, y); }

// Fills the caller's point and returns the same pointer, so that a call can be used inside an
// expression; out must not be null.
POINT* CKeyMouseInput::GetCursorClientPos(POINT* out)
{
    *out = HostInputGetCursor();
    return out;
}

int32_t CKeyMouseInput::MouseMoved() const { return m_MouseState.lX != 0 || m_MouseState.lY != 0; }
// Returns 1 only in the step where the left button goes down with the cursor inside the rectangle.
// A button held from the step before gives 0, so pressing outside and dragging in is no click.
// Asking again before the next poll, with the cursor still inside, gives the same answer.
int32_t CKeyMouseInput::ClickedIn(const CIntRect& rect)
{
    POINT cursor;
    GetCursorClientPos(&cursor);
    if (!rect.Contains(cursor.x, cursor.y)) {
        return 0;
    }
    return LeftDown() && !LeftWasDown() ? 1 : 0;
}

int32_t CKeyMouseInput::MouseDX() const { return m_MouseState.lX; }
// The high bit of a button byte means down, so these four return 128 or 0 and are to be tested for
// nonzero, not compared with 1.
int32_t CKeyMouseInput::LeftDown() const { return m_MouseState.rgbButtons[0] & 0x80; }
int32_t CKeyMouseInput::LeftWasDown() const { return m_PrevMouseState.rgbButtons[0] & 0x80; }
int32_t CKeyMouseInput::RightDown() const { return m_MouseState.rgbButtons[1] & 0x80; }
int32_t CKeyMouseInput::RightWasDown() const { return m_PrevMouseState.rgbButtons[1] & 0x80; }
