/*
 * Keeps the state of one keyboard and one mouse and serves it through devices in the manner of
 * DirectInput. SDL events enter at HostInputFeedSdlEvent, which translates them and calls the same
 * setters that other code can call directly. The setters update the shared HostInputState and, for
 * acquired devices, each device's own press marks and motion. GetDeviceState joins the two and
 * clears the device's part. Recording happens in the SDL path and HostInputReport, not in the
 * setters, so input set directly is not recorded.
 */
#include "host/input/HostInput.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "host/os/HostWindow.h"

// The one keyboard and mouse of the program, and every device made over them.
struct HostInputState {
    // Indexed by DIK code: 0x80 while the key is down and 0 while it is up.
    uint8_t keys[HOST_KEYBOARD_STATE_SIZE] = {};
    // In the order of ButtonIndex: left, right, middle, X1.
    uint8_t buttons[4] = {};
    POINT cursor;
    bool foreground = true;
    // A warp the window has yet to report back as a motion event.
    bool warpPending = false;
    // In window pixels, unlike the cursor, so that it can be compared with a motion event as it
    // arrives.
    POINT warpTarget;
    // A device stands here from its creation until Release takes it out.
    std::vector<HostInputDevice*> devices;
    HostInputRecorder recorder = nullptr;

    // Marks acquired devices as lost, so their next GetDeviceState answers DIERR_INPUTLOST until
    // they are acquired again. Motion and press marks are dropped for all devices, so nothing from
    // before the loss turns up after it.
    static void LoseAll()
    {
        for (HostInputDevice* device : State().devices) {
            if (device->m_Acquired) {
                device->m_Acquired = false;
                device->m_Lost = true;
            }
            device->m_DX = device->m_DY = device->m_DZ = 0;
            std::memset(device->m_PressedSincePoll, 0, sizeof(device->m_PressedSincePoll));
            std::memset(device->m_ButtonsPressedSincePoll, 0, sizeof(device->m_ButtonsPressedSincePoll));
        }
    }

    // Unlike LoseAll this clears m_Lost too, so a later read answers DIERR_NOTACQUIRED, as if the
    // device had never been acquired.
    static void UnacquireAll()
    {
        for (HostInputDevice* device : State().devices) {
            device->m_Acquired = false;
            device->m_Lost = false;
            device->m_DX = device->m_DY = device->m_DZ = 0;
            std::memset(device->m_PressedSincePoll, 0, sizeof(device->m_PressedSincePoll));
            std::memset(device->m_ButtonsPressedSincePoll, 0, sizeof(device->m_ButtonsPressedSincePoll));
        }
    }

    // Keeps a press until the device's next read, so a key that goes down and up between two reads
    // is still seen. Each keyboard has its own marks, so one device's read does not use up
    // another's.
    static void MarkPressed(uint8_t dik)
    {
        for (HostInputDevice* device : State().devices) {
            if (device->m_Kind == HostInputDeviceKind::Keyboard && device->m_Acquired) {
                device->m_PressedSincePoll[dik] = 0x80;
            }
        }
    }

    // The index goes straight into the array; HostInputSetButton checks its range first.
    static void MarkButtonPressed(int index)
    {
        for (HostInputDevice* device : State().devices) {
            if (device->m_Kind == HostInputDeviceKind::Mouse && device->m_Acquired) {
                device->m_ButtonsPressedSincePoll[index] = 0x80;
            }
        }
    }

    // Motion adds up until the device is read: steps of 3, 4 and -2 are read as 5. Devices not
    // acquired miss it.
    static void AddMotion(int32_t dx, int32_t dy, int32_t dz)
    {
        for (HostInputDevice* device : State().devices) {
            if (device->m_Kind == HostInputDeviceKind::Mouse && device->m_Acquired) {
                device->m_DX += dx;
                device->m_DY += dy;
                device->m_DZ += dz;
            }
        }
    }

    // The state is built at the first call, so it is ready even when another static initialiser
    // gets here early.
    static HostInputState& State()
    {
        static HostInputState state;
        return state;
    }
};

static HostInputState& S() { return HostInputState::State(); }

// The device is listed at once but gets no input until Acquire succeeds. It lives until its
// Release is called.
HRESULT HostInputCreateDevice(HostInputDeviceKind kind, HostInputDevice** out)
{
    if (!out) {
        return E_POINTER;
    }
    *out = new HostInputDevice(kind);
    S().devices.push_back(*out);
    return DI_OK;
}

HRESULT HostInputDevice::SetCooperativeLevel(HostWindow* window, uint32_t flags)
{
    // Exactly one of each pair.
    bool exclusive = (flags & DISCL_EXCLUSIVE) != 0;
    bool nonExclusive = (flags & DISCL_NONEXCLUSIVE) != 0;
    bool foreground = (flags & DISCL_FOREGROUND) != 0;
    bool background = (flags & DISCL_BACKGROUND) != 0;
    // Two equal flags mean both or neither of a pair was given. The call is then refused before
    // anything is stored, so the former window and level stay.
    if (exclusive == nonExclusive || foreground == background) {
        return DIERR_INVALIDPARAM;
    }
    m_Window = window;
    m_CooperativeLevel = flags;
    return DI_OK;
}

HRESULT HostInputDevice::Acquire()
{
    if (m_Acquired) {
        return DI_NOEFFECT;
    }
    // Without DISCL_BACKGROUND a device can be acquired only while the program is in front, so
    // after a loss the caller has to try again until the foreground returns.
    if ((m_CooperativeLevel & DISCL_BACKGROUND) == 0 && !S().foreground) {
        return DIERR_OTHERAPPHASPRIO;
    }
    m_Acquired = true;
    m_Lost = false;
    // Motion counts from the moment of acquiring.
    m_DX = m_DY = m_DZ = 0;
    return DI_OK;
}

// m_Lost is cleared even when the device is not acquired, so a call after a loss changes the next
// read's answer from DIERR_INPUTLOST to DIERR_NOTACQUIRED.
HRESULT HostInputDevice::Unacquire()
{
    m_Lost = false;
    if (!m_Acquired) {
        return DI_NOEFFECT;
    }
    m_Acquired = false;
    return DI_OK;
}

// The pointer and the size are checked before the acquired state, so a wrong size is reported even
// on a lost device. A read that fails takes nothing: motion and press marks are cleared only on
// success.
HRESULT HostInputDevice::GetDeviceState(uint32_t size, void* data)
{
    if (!data) {
        return E_POINTER;
    }
    // The size must match exactly; a larger buffer is refused as well.
    uint32_t expected = m_Kind == HostInputDeviceKind::Keyboard ? HOST_KEYBOARD_STATE_SIZE : sizeof(DIMOUSESTATE);
    if (size != expected) {
        return DIERR_INVALIDPARAM;
    }
    if (!m_Acquired) {
        return m_Lost ? DIERR_INPUTLOST : DIERR_NOTACQUIRED;
    }
    if (m_Kind == HostInputDeviceKind::Keyboard) {
        uint8_t* keys = static_cast<uint8_t*>(data);
        for (uint32_t i = 0; i < HOST_KEYBOARD_STATE_SIZE; ++i) {
            // A key counts as down when it is held now or was pressed since the last read. One
            // tapped between two reads gives 0x80 once, then 0.
            keys[i] = S().keys[i] | m_PressedSincePoll[i];
        }
        std::memset(m_PressedSincePoll, 0, sizeof(m_PressedSincePoll));
        return DI_OK;
    }
    // Filled as a local and copied as bytes, so `data` need not be aligned for the structure.
    DIMOUSESTATE state;
    state.lX = m_DX;
    state.lY = m_DY;
    state.lZ = m_DZ;
    for (size_t i = 0; i < sizeof(state.rgbButtons); ++i) {
        state.rgbButtons[i] = S().buttons[i] | m_ButtonsPressedSincePoll[i];
    }
    std::memset(m_ButtonsPressedSincePoll, 0, sizeof(m_ButtonsPressedSincePoll));
    // The axes are relative: a second read with no movement in between gives zeros.
    m_DX = m_DY = m_DZ = 0;
    std::memcpy(data, &state, sizeof(state));
    return DI_OK;
}

// There is no reference count, so one call destroys the device. It must leave the list first, or
// the next event would write to freed memory.
void HostInputDevice::Release()
{
    std::vector<HostInputDevice*>& devices = S().devices;
    devices.erase(std::remove(devices.begin(), devices.end(), this), devices.end());
    delete this;
}

void HostInputSetKey(uint8_t dik, bool down)
{
    // Code 0 is what HostInputDikFromScancode returns for a key without an entry.
    if (dik == 0) {
        return;
    }
    // A release clears only the held state and leaves the press marks, so a short tap survives
    // until it is read.
    S().keys[dik] = down ? 0x80 : 0x00;
    if (down) {
        HostInputState::MarkPressed(dik);
    }
}

void HostInputMoveMouse(int32_t dx, int32_t dy) { HostInputState::AddMotion(dx, dy, 0); }

void HostInputSetButton(int index, bool down)
{
    // Buttons outside the array are ignored, among them the -1 that ButtonIndex gives for an
    // unknown one.
    if (index >= 0 && index < 4) {
        S().buttons[index] = down ? 0x80 : 0x00;
        if (down) {
            HostInputState::MarkButtonPressed(index);
        }
    }
}

// The wheel is the third axis of motion and adds up like the other two.
void HostInputWheel(int32_t delta) { HostInputState::AddMotion(0, 0, delta); }

// Sets the position only. Devices see no motion from it; that goes through HostInputMoveMouse.
void HostInputSetCursor(int32_t x, int32_t y)
{
    S().cursor.x = x;
    S().cursor.y = y;
}

void HostInputSetForeground(bool foreground)
{
    HostInputState& state = S();
    // A repeated notice changes nothing, so devices acquired since the last change are not taken
    // away.
    if (state.foreground == foreground) {
        return;
    }
    state.foreground = foreground;
    // Releases that happen while another program has the focus may not arrive here, so held keys
    // and buttons are let go now; otherwise they could stay down. Coming back acquires nothing:
    // each device's owner must call Acquire.
    if (!foreground) {
        std::memset(state.keys, 0, sizeof(state.keys));
        std::memset(state.buttons, 0, sizeof(state.buttons));
        HostInputState::LoseAll();
    }
}

POINT HostInputGetCursor() { return S().cursor; }

// The position is given in back-buffer pixels and is stored even when there is no SDL window to
// move the pointer in.
void HostInputMoveCursorTo(HostWindow* window, int32_t x, int32_t y)
{
    HostInputState& state = S();
    state.cursor.x = x;
    state.cursor.y = y;
    SDL_Window* sdl = HostWindowSdl(window);
    if (sdl) {
        HostPresentMapping map = HostGetPresentMapping();
        // The flag and the target are set before the warp, so they are in place when its motion
        // event is handled.
        state.warpPending = true;
        // Back-buffer to window pixels: with scale 2 and offset 100, x 50 becomes 200.
        // HostInputFeedSdlEvent does the reverse.
        state.warpTarget.x = static_cast<int32_t>(static_cast<float>(x) * map.scale + map.offsetX);
        state.warpTarget.y = static_cast<int32_t>(static_cast<float>(y) * map.scale + map.offsetY);
        SDL_WarpMouseInWindow(sdl, state.warpTarget.x, state.warpTarget.y);
    }
}

// Back to the starting state for input, with the program in front. Devices stay listed but have to
// be acquired again, and the recorder stays set.
void HostInputReset()
{
    HostInputState& state = S();
    std::memset(state.keys, 0, sizeof(state.keys));
    std::memset(state.buttons, 0, sizeof(state.buttons));
    state.cursor = POINT{};
    state.warpPending = false;
    HostInputState::UnacquireAll();
    state.foreground = true;
}

void HostInputSetRecorder(HostInputRecorder recorder) { S().recorder = recorder; }

// Without a recorder the record is dropped.
void HostInputReport(const HostInputRecord& record)
{
    if (S().recorder) {
        S().recorder(record);
    }
}

// The meaning of a and b depends on the kind: code and down for a key, index and down for a
// button, x and y for the cursor or motion, the amount and 0 for the wheel.
static void Report(HostInputRecordKind kind, int32_t a, int32_t b)
{
    HostInputRecord record;
    record.kind = kind;
    record.a = a;
    record.b = b;
    HostInputReport(record);
}

// SDL numbers the middle button before the right one, while the state array has right at 1 and
// middle at 2, so the number cannot simply be reduced by one.
static int ButtonIndex(uint8_t sdlButton)
{
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    case SDL_BUTTON_X1:
        return 3;
    default:
        return -1;
    }
}

// The pointer must lead to an SDL_Event. Input is applied first and then reported to the recorder,
// in the translated form and not as the SDL event. Other event types are ignored.
void HostInputFeedSdlEvent(const void* sdlEvent)
{
    if (!sdlEvent) {
        return;
    }
    const SDL_Event& event = *static_cast<const SDL_Event*>(sdlEvent);
    HostInputState& state = S();
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        uint8_t dik = HostInputDikFromScancode(event.key.keysym.scancode);
        HostInputSetKey(dik, event.type == SDL_KEYDOWN);
        // A key without a DIK code is neither applied nor recorded.
        if (dik != 0) {
            Report(HostInputRecordKind::Key, dik, event.type == SDL_KEYDOWN);
        }
        break;
    }
    case SDL_MOUSEMOTION: {
        // Window pixels to back-buffer pixels.
        HostPresentMapping map = HostGetPresentMapping();
        // With offset 100 and scale 2, window x 200 becomes 50.
        int32_t x = static_cast<int32_t>((static_cast<float>(event.motion.x) - map.offsetX) / map.scale);
        int32_t y = static_cast<int32_t>((static_cast<float>(event.motion.y) - map.offsetY) / map.scale);
        // A pointer beside the picture is held at its nearest edge. Without a buffer size the
        // clamp is skipped, as its upper bound would lie below its lower one.
        if (map.bufferWidth > 0 && map.bufferHeight > 0) {
            x = std::clamp(x, 0, map.bufferWidth - 1);
            y = std::clamp(y, 0, map.bufferHeight - 1);
        }
        // The cursor is set and recorded before the warp is checked, so a warp's own event still
        // updates the position but adds no motion.
        HostInputSetCursor(x, y);
        Report(HostInputRecordKind::Cursor, x, y);
        // Only an event at exactly the warp's target counts as its echo. Others that arrive first
        // are treated as real movement and leave the flag set.
        if (state.warpPending && event.motion.x == state.warpTarget.x && event.motion.y == state.warpTarget.y) {
            // The window reporting our own warp: the player did not move.
            state.warpPending = false;
            break;
        }
        // The relative motion goes on as SDL gives it, without the scaling applied to the
        // position.
        HostInputMoveMouse(event.motion.xrel, event.motion.yrel);
        if (event.motion.xrel != 0 || event.motion.yrel != 0) {
            Report(HostInputRecordKind::Motion, event.motion.xrel, event.motion.yrel);
        }
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        int index = ButtonIndex(event.button.button);
        HostInputSetButton(index, event.type == SDL_MOUSEBUTTONDOWN);
        if (index >= 0) {
            Report(HostInputRecordKind::Button, index, event.type == SDL_MOUSEBUTTONDOWN);
        }
        break;
    }
    case SDL_MOUSEWHEEL: {
        // SDL reports a flipped wheel with the sign reversed; negating it gives the same direction
        // for both settings.
        int32_t notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
        HostInputWheel(notches * HOST_WHEEL_DELTA);
        if (notches != 0) {
            Report(HostInputRecordKind::Wheel, notches * HOST_WHEEL_DELTA, 0);
        }
        break;
    }
    default:
        break;
    }
}

// Searches the table from the top and returns the first match, or 0 when there is none. Scancodes
// stand for places on the keyboard, not for letters, so the result does not change with the user's
// layout.
uint8_t HostInputDikFromScancode(int scancode)
{
    struct Entry {
        SDL_Scancode scancode;
        uint8_t dik;
    };
    // Two scancodes may share a code, as BACKSLASH and NONUSHASH do: they then act as one key, and
    // releasing either lets it go. A second entry for the same scancode would never be reached.
    static const Entry kMap[] = {
        {SDL_SCANCODE_ESCAPE, DIK_ESCAPE},
        {SDL_SCANCODE_1, DIK_1},
        {SDL_SCANCODE_2, DIK_2},
        {SDL_SCANCODE_3, DIK_3},
        {SDL_SCANCODE_4, DIK_4},
        {SDL_SCANCODE_5, DIK_5},
        {SDL_SCANCODE_6, DIK_6},
        {SDL_SCANCODE_7, DIK_7},
        {SDL_SCANCODE_8, DIK_8},
        {SDL_SCANCODE_9, DIK_9},
        {SDL_SCANCODE_0, DIK_0},
        {SDL_SCANCODE_MINUS, DIK_MINUS},
        {SDL_SCANCODE_EQUALS, DIK_EQUALS},
        {SDL_SCANCODE_BACKSPACE, DIK_BACK},
        {SDL_SCANCODE_TAB, DIK_TAB},
        {SDL_SCANCODE_Q, DIK_Q},
        {SDL_SCANCODE_W, DIK_W},
        {SDL_SCANCODE_E, DIK_E},
        {SDL_SCANCODE_R, DIK_R},
        {SDL_SCANCODE_T, DIK_T},
        {SDL_SCANCODE_Y, DIK_Y},
        {SDL_SCANCODE_U, DIK_U},
        {SDL_SCANCODE_I, DIK_I},
        {SDL_SCANCODE_O, DIK_O},
        {SDL_SCANCODE_P, DIK_P},
        {SDL_SCANCODE_LEFTBRACKET, DIK_LBRACKET},
        {SDL_SCANCODE_RIGHTBRACKET, DIK_RBRACKET},
        {SDL_SCANCODE_RETURN, DIK_RETURN},
        {SDL_SCANCODE_LCTRL, DIK_LCONTROL},
        {SDL_SCANCODE_A, DIK_A},
        {SDL_SCANCODE_S, DIK_S},
        {SDL_SCANCODE_D, DIK_D},
        {SDL_SCANCODE_F, DIK_F},
        {SDL_SCANCODE_G, DIK_G},
        {SDL_SCANCODE_H, DIK_H},
        {SDL_SCANCODE_J, DIK_J},
        {SDL_SCANCODE_K, DIK_K},
        {SDL_SCANCODE_L, DIK_L},
        {SDL_SCANCODE_SEMICOLON, DIK_SEMICOLON},
        {SDL_SCANCODE_APOSTROPHE, DIK_APOSTROPHE},
        {SDL_SCANCODE_GRAVE, DIK_GRAVE},
        {SDL_SCANCODE_LSHIFT, DIK_LSHIFT},
        {SDL_SCANCODE_BACKSLASH, DIK_BACKSLASH},
        {SDL_SCANCODE_NONUSHASH, DIK_BACKSLASH},
        {SDL_SCANCODE_Z, DIK_Z},
        {SDL_SCANCODE_X, DIK_X},
        {SDL_SCANCODE_C, DIK_C},
        {SDL_SCANCODE_V, DIK_V},
        {SDL_SCANCODE_B, DIK_B},
        {SDL_SCANCODE_N, DIK_N},
        {SDL_SCANCODE_M, DIK_M},
        {SDL_SCANCODE_COMMA, DIK_COMMA},
        {SDL_SCANCODE_PERIOD, DIK_PERIOD},
        {SDL_SCANCODE_SLASH, DIK_SLASH},
        {SDL_SCANCODE_RSHIFT, DIK_RSHIFT},
        {SDL_SCANCODE_KP_MULTIPLY, DIK_MULTIPLY},
        {SDL_SCANCODE_LALT, DIK_LMENU},
        {SDL_SCANCODE_SPACE, DIK_SPACE},
        {SDL_SCANCODE_CAPSLOCK, DIK_CAPITAL},
        {SDL_SCANCODE_F1, DIK_F1},
        {SDL_SCANCODE_F2, DIK_F2},
        {SDL_SCANCODE_F3, DIK_F3},
        {SDL_SCANCODE_F4, DIK_F4},
        {SDL_SCANCODE_F5, DIK_F5},
        {SDL_SCANCODE_F6, DIK_F6},
        {SDL_SCANCODE_F7, DIK_F7},
        {SDL_SCANCODE_F8, DIK_F8},
        {SDL_SCANCODE_F9, DIK_F9},
        {SDL_SCANCODE_F10, DIK_F10},
        {SDL_SCANCODE_NUMLOCKCLEAR, DIK_NUMLOCK},
        {SDL_SCANCODE_SCROLLLOCK, DIK_SCROLL},
        {SDL_SCANCODE_KP_7, DIK_NUMPAD7},
        {SDL_SCANCODE_KP_8, DIK_NUMPAD8},
        {SDL_SCANCODE_KP_9, DIK_NUMPAD9},
        {SDL_SCANCODE_KP_MINUS, DIK_SUBTRACT},
        {SDL_SCANCODE_KP_4, DIK_NUMPAD4},
        {SDL_SCANCODE_KP_5, DIK_NUMPAD5},
        {SDL_SCANCODE_KP_6, DIK_NUMPAD6},
        {SDL_SCANCODE_KP_PLUS, DIK_ADD},
        {SDL_SCANCODE_KP_1, DIK_NUMPAD1},
        {SDL_SCANCODE_KP_2, DIK_NUMPAD2},
        {SDL_SCANCODE_KP_3, DIK_NUMPAD3},
        {SDL_SCANCODE_KP_0, DIK_NUMPAD0},
        {SDL_SCANCODE_KP_PERIOD, DIK_DECIMAL},
        {SDL_SCANCODE_NONUSBACKSLASH, DIK_OEM_102},
        {SDL_SCANCODE_F11, DIK_F11},
        {SDL_SCANCODE_F12, DIK_F12},
        {SDL_SCANCODE_F13, DIK_F13},
        {SDL_SCANCODE_F14, DIK_F14},
        {SDL_SCANCODE_F15, DIK_F15},
        {SDL_SCANCODE_INTERNATIONAL2, DIK_KANA},
        {SDL_SCANCODE_INTERNATIONAL1, DIK_ABNT_C1},
        {SDL_SCANCODE_INTERNATIONAL4, DIK_CONVERT},
        {SDL_SCANCODE_INTERNATIONAL5, DIK_NOCONVERT},
        {SDL_SCANCODE_INTERNATIONAL3, DIK_YEN},
        {SDL_SCANCODE_KP_EQUALS, DIK_NUMPADEQUALS},
        {SDL_SCANCODE_AUDIOPREV, DIK_PREVTRACK},
        {SDL_SCANCODE_AUDIONEXT, DIK_NEXTTRACK},
        {SDL_SCANCODE_KP_ENTER, DIK_NUMPADENTER},
        {SDL_SCANCODE_RCTRL, DIK_RCONTROL},
        {SDL_SCANCODE_MUTE, DIK_MUTE},
        {SDL_SCANCODE_CALCULATOR, DIK_CALCULATOR},
        {SDL_SCANCODE_AUDIOPLAY, DIK_PLAYPAUSE},
        {SDL_SCANCODE_AUDIOSTOP, DIK_MEDIASTOP},
        {SDL_SCANCODE_VOLUMEDOWN, DIK_VOLUMEDOWN},
        {SDL_SCANCODE_VOLUMEUP, DIK_VOLUMEUP},
        {SDL_SCANCODE_AC_HOME, DIK_WEBHOME},
        {SDL_SCANCODE_KP_COMMA, DIK_NUMPADCOMMA},
        {SDL_SCANCODE_KP_DIVIDE, DIK_DIVIDE},
        {SDL_SCANCODE_PRINTSCREEN, DIK_SYSRQ},
        {SDL_SCANCODE_RALT, DIK_RMENU},
        {SDL_SCANCODE_PAUSE, DIK_PAUSE},
        {SDL_SCANCODE_HOME, DIK_HOME},
        {SDL_SCANCODE_UP, DIK_UP},
        {SDL_SCANCODE_PAGEUP, DIK_PRIOR},
        {SDL_SCANCODE_LEFT, DIK_LEFT},
        {SDL_SCANCODE_RIGHT, DIK_RIGHT},
        {SDL_SCANCODE_END, DIK_END},
        {SDL_SCANCODE_DOWN, DIK_DOWN},
        {SDL_SCANCODE_PAGEDOWN, DIK_NEXT},
        {SDL_SCANCODE_INSERT, DIK_INSERT},
        {SDL_SCANCODE_DELETE, DIK_DELETE},
        {SDL_SCANCODE_LGUI, DIK_LWIN},
        {SDL_SCANCODE_RGUI, DIK_RWIN},
        {SDL_SCANCODE_APPLICATION, DIK_APPS},
        {SDL_SCANCODE_POWER, DIK_POWER},
        {SDL_SCANCODE_SLEEP, DIK_SLEEP},
        {SDL_SCANCODE_AC_SEARCH, DIK_WEBSEARCH},
        {SDL_SCANCODE_AC_BOOKMARKS, DIK_WEBFAVORITES},
        {SDL_SCANCODE_AC_REFRESH, DIK_WEBREFRESH},
        {SDL_SCANCODE_AC_STOP, DIK_WEBSTOP},
        {SDL_SCANCODE_AC_FORWARD, DIK_WEBFORWARD},
        {SDL_SCANCODE_AC_BACK, DIK_WEBBACK},
        {SDL_SCANCODE_COMPUTER, DIK_MYCOMPUTER},
        {SDL_SCANCODE_MAIL, DIK_MAIL},
        {SDL_SCANCODE_MEDIASELECT, DIK_MEDIASELECT},
    };
    for (const Entry& entry : kMap) {
        if (entry.scancode == scancode) {
            return entry.dik;
        }
    }
    return 0;
}
