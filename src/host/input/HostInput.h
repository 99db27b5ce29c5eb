// Keyboard and mouse as the game reads them: immediate state in DirectInput
// key codes and a relative mouse, through devices that are acquired while the
// window has the foreground.
//
// The host keeps its own key and mouse state. The window's event pump feeds
// every SDL event into it (HostInputFeedSdlEvent); the driver and the tests
// set keys, buttons and motion directly. SDL's polled state is never read.
//
// A device reads only while acquired. Losing the foreground unacquires every
// device: reads then fail with DIERR_INPUTLOST, and Acquire fails with
// DIERR_OTHERAPPHASPRIO until the window has the foreground again.
#pragma once

#include <cstdint>

#include "host/input/DInputKeys.h"
#include "host/os/HostTypes.h"

constexpr HRESULT DI_OK = 0;
constexpr HRESULT DI_NOEFFECT = 1; // already acquired, or not acquired on Unacquire
constexpr HRESULT DIERR_INPUTLOST = static_cast<HRESULT>(0x8007001Eu);
constexpr HRESULT DIERR_NOTACQUIRED = static_cast<HRESULT>(0x8007000Cu);
constexpr HRESULT DIERR_OTHERAPPHASPRIO = static_cast<HRESULT>(0x80070005u);
constexpr HRESULT DIERR_INVALIDPARAM = E_INVALIDARG;

constexpr uint32_t DISCL_EXCLUSIVE = 0x1;
constexpr uint32_t DISCL_NONEXCLUSIVE = 0x2;
constexpr uint32_t DISCL_FOREGROUND = 0x4;
constexpr uint32_t DISCL_BACKGROUND = 0x8;

// One notch of the wheel in the units of lZ.
constexpr int32_t HOST_WHEEL_DELTA = 120;

// The mouse as one read returns it: motion and wheel since the previous read,
// and the four buttons (bit 7 set = down; 0 left, 1 right, 2 middle, 3 extra).
struct DIMOUSESTATE {
    int32_t lX = 0;
    int32_t lY = 0;
    int32_t lZ = 0;
    uint8_t rgbButtons[4] = {0, 0, 0, 0};
};
static_assert(sizeof(DIMOUSESTATE) == 16);

constexpr uint32_t HOST_KEYBOARD_STATE_SIZE = 256;

enum class HostInputDeviceKind { Keyboard, Mouse };

// A keyboard or mouse device in the shape of a DirectInput device.
class HostInputDevice {
public:
    HRESULT SetCooperativeLevel(HostWindow* window, uint32_t flags);
    HRESULT Acquire();
    HRESULT Unacquire();
    // The keyboard fills 256 bytes, the mouse one DIMOUSESTATE (16 bytes);
    // another size is DIERR_INVALIDPARAM.
    HRESULT GetDeviceState(uint32_t size, void* data);
    // Unacquires and deletes the device.
    void Release();

    HostInputDeviceKind Kind() const { return m_Kind; }

private:
    friend HRESULT HostInputCreateDevice(HostInputDeviceKind kind, HostInputDevice** out);
    friend struct HostInputState;
    explicit HostInputDevice(HostInputDeviceKind kind) : m_Kind(kind) {}
    ~HostInputDevice() = default;

    HostInputDeviceKind m_Kind;
    HostWindow* m_Window = nullptr;
    uint32_t m_CooperativeLevel = 0;
    bool m_Acquired = false;
    bool m_Lost = false;
    // Mouse motion since this device's last read.
    int32_t m_DX = 0;
    int32_t m_DY = 0;
    int32_t m_DZ = 0;
    // Keys pressed since this keyboard's last poll: a key pressed and
    // released between two polls still shows down in the next one, once.
    uint8_t m_PressedSincePoll[HOST_KEYBOARD_STATE_SIZE] = {};
    // The same for this mouse's buttons: a click quicker than a frame is
    // still a click.
    uint8_t m_ButtonsPressedSincePoll[4] = {};
};

HRESULT HostInputCreateDevice(HostInputDeviceKind kind, HostInputDevice** out);

// ---- sources of input ----------------------------------------------------
// Every SDL event from the window's event pump (an SDL_Event*); the keyboard,
// mouse motion, button and wheel events change the state, others are ignored.
void HostInputFeedSdlEvent(const void* sdlEvent);
// A key by DirectInput code.
void HostInputSetKey(uint8_t dik, bool down);
// Relative motion, added to every acquired mouse device.
void HostInputMoveMouse(int32_t dx, int32_t dy);
// Button 0 left, 1 right, 2 middle, 3 extra; other indices are ignored.
void HostInputSetButton(int index, bool down);
// Wheel motion in lZ units (HOST_WHEEL_DELTA per notch, forward positive).
void HostInputWheel(int32_t delta);
// The cursor position in client coordinates, as the window last reported it.
void HostInputSetCursor(int32_t x, int32_t y);
// Focus changes of the main window. Losing the foreground releases every key
// and button and unacquires every device.
void HostInputSetForeground(bool foreground);

// The DirectInput code of an SDL scancode, 0 for keys without one.
uint8_t HostInputDikFromScancode(int scancode);

// ---- cursor ----------------------------------------------------------------
POINT HostInputGetCursor();
// Moves the cursor to a client position (warping the SDL mouse when the
// window has one). The move itself is not reported as mouse motion.
void HostInputMoveCursorTo(HostWindow* window, int32_t x, int32_t y);

// Back to the start-up state: no key, no button, no motion, cursor at 0, 0,
// foreground. Existing devices stay but are unacquired. For tests.
void HostInputReset();

// ---- recording ---------------------------------------------------------------
// What the window's events gave the game, one record per change, for a
// recorder such as the driver's. Events injected through HostMessages.h come
// the same way and are reported too; the direct calls above are not.
enum class HostInputRecordKind {
    Key,     // a: DirectInput code, b: 1 down, 0 up
    Button,  // a: button 0-3, b: 1 down, 0 up
    Cursor,  // a, b: the client position a motion put the cursor at
    Motion,  // a, b: relative motion (not reported for the echo of a cursor move)
    Wheel,   // a: lZ units
    Window,  // event: the HostWindowEvent (HostMessages.h); a, b: a move's new place
    Command, // a: a window command the window's own keys posted (Alt+F4)
};
struct HostInputRecord {
    HostInputRecordKind kind = HostInputRecordKind::Key;
    int32_t a = 0;
    int32_t b = 0;
    int32_t event = 0;
};
using HostInputRecorder = void (*)(const HostInputRecord& record);
// Null stops the recording.
void HostInputSetRecorder(HostInputRecorder recorder);
// Hands a record to the recorder, if there is one (the window's event translation).
void HostInputReport(const HostInputRecord& record);
