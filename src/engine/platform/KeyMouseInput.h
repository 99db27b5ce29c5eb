// Keyboard and mouse, read once per frame step. The game application polls
// the input object at the start of every step and hands it to the scene;
// between two polls nothing changes, so every question asked within one step
// sees the same snapshot, and the previous states hold the previous step.
//
// The pad queries form a virtual game pad mapped onto keys; they are virtual
// so that another device could answer them. Every query takes a pad index,
// which the keyboard ignores (callers pass 0).
#pragma once

#include <cstdint>

#include "engine/platform/InputBase.h"
#include "host/input/HostInput.h"
#include "host/os/HostTypes.h"

class CIntRect;
class IDirect3DDevice8;

class CKeyMouseInput : public CInputBase {
public:
    CKeyMouseInput() = default;
    ~CKeyMouseInput() override = default;
    CKeyMouseInput(const CKeyMouseInput&) = delete;
    CKeyMouseInput& operator=(const CKeyMouseInput&) = delete;

    // The pad, in slot order. Axes: -30000 / 0 / +30000; sticks -1 / 0 / +1;
    // buttons 255 while down; the keypad and Return 1 while down.
    virtual int16_t PadAxisX(int32_t pad); // Left arrow -, else Right arrow +
    virtual int16_t PadAxisY(int32_t pad); // Up arrow +, else Down arrow -
    virtual int16_t PadAxisZ(int32_t pad);
    virtual int16_t PadAxisZ2(int32_t pad);
    virtual float PadStickX(int32_t pad);         // Left arrow -1, else Right arrow +1
    virtual float PadStickY(int32_t pad);         // Up arrow +1, else Down arrow -1
    virtual float PadStrafe(int32_t pad);         // A -1, else D +1
    virtual float PadForward(int32_t pad);        // W +1, else S -1
    virtual uint8_t PadButtonZ(int32_t pad);      // Z
    virtual uint8_t PadButtonCancel(int32_t pad); // X or Escape
    virtual uint8_t PadButtonC(int32_t pad);      // C
    virtual uint8_t PadButtonSpace(int32_t pad);  // Space
    virtual uint8_t PadButtonSpace2(int32_t pad); // Space
    virtual uint8_t PadButtonTab(int32_t pad);    // Tab
    virtual uint8_t PadButtonC2(int32_t pad);     // C
    virtual uint8_t PadButtonV(int32_t pad);      // V
    virtual float PadTriggerC(int32_t pad);       // PadButtonC2 scaled to 0..1
    virtual float PadTriggerV(int32_t pad);       // PadButtonV scaled to 0..1
    virtual int32_t PadNumUp(int32_t pad);        // keypad 8
    virtual int32_t PadNumDown(int32_t pad);      // keypad 2
    virtual int32_t PadNumLeft(int32_t pad);      // keypad 4
    virtual int32_t PadNumRight(int32_t pad);     // keypad 6
    virtual int32_t PadButtonEnter(int32_t pad);  // Return
    virtual int32_t PadSpare1(int32_t pad);
    virtual int32_t PadSpare2(int32_t pad);
    virtual int32_t PadSpare3(int32_t pad);

    // Creates the keyboard and the mouse device for the window and acquires
    // them. The device is not used. Returns the first failure.
    HRESULT Init(IDirect3DDevice8* device, HostWindow* window);
    HRESULT Release();
    // Reads the keyboard, then the mouse. Returns 0.
    HRESULT Poll();
    void PollKeyboard();
    void PollMouse();

    void MoveCursorTo(int32_t x, int32_t y);
    POINT* GetCursorClientPos(POINT* out);
    int32_t MouseMoved() const;
    // 1 when the cursor is inside the rectangle (edges included) and the left
    // button went down in this step.
    int32_t ClickedIn(const CIntRect& rect);
    int32_t MouseDX() const;
    int32_t LeftDown() const;
    int32_t LeftWasDown() const;
    int32_t RightDown() const;
    int32_t RightWasDown() const;

    HostWindow* m_Window = nullptr;
    HostInputDevice* m_KeyboardDevice = nullptr;
    HostInputDevice* m_MouseDevice = nullptr;
    // Indexed by DirectInput key code; bit 7 set = the key is down.
    uint8_t m_KeyState[HOST_KEYBOARD_STATE_SIZE] = {};
    uint8_t m_PrevKeyState[HOST_KEYBOARD_STATE_SIZE] = {};
    DIMOUSESTATE m_MouseState;
    DIMOUSESTATE m_PrevMouseState;

private:
    bool Down(uint8_t dik) const { return (m_KeyState[dik] & 0x80) != 0; }
};
