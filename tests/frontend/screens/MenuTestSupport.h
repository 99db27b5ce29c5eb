// Frame steps for the menu tests on the virtual clock: an input object fed
// directly (keys by DirectInput code, the left button, mouse motion) and a
// clock moved on by one frame step at a time.
#pragma once

#include <cstring>
#include <initializer_list>

#include "engine/platform/KeyMouseInput.h"
#include "host/input/DInputKeys.h"
#include "host/input/HostInput.h"
#include "host/os/HostClock.h"

class MenuTestInput {
public:
    MenuTestInput()
    {
        HostClockUseVirtual(true);
        HostClockSetMicros(10000000);
        m_Input.m_MouseState = DIMOUSESTATE{};
        m_Input.m_PrevMouseState = DIMOUSESTATE{};
        HostInputSetCursor(-100, -100);
    }
    ~MenuTestInput()
    {
        HostInputSetCursor(0, 0);
        HostClockUseVirtual(false);
    }

    // The next frame step's input: these keys held, the rest up; the left
    // and right buttons as given; the mouse moved when asked.
    CKeyMouseInput* Next(std::initializer_list<uint8_t> keys = {}, bool left = false, bool moved = false,
                         bool right = false)
    {
        HostClockAdvanceMicros(16667);
        std::memcpy(m_Input.m_PrevKeyState, m_Input.m_KeyState, sizeof(m_Input.m_KeyState));
        std::memset(m_Input.m_KeyState, 0, sizeof(m_Input.m_KeyState));
        for (uint8_t k : keys) {
            m_Input.m_KeyState[k] = 0x80;
        }
        m_Input.m_PrevMouseState = m_Input.m_MouseState;
        m_Input.m_MouseState.rgbButtons[0] = left ? 0x80 : 0;
        m_Input.m_MouseState.rgbButtons[1] = right ? 0x80 : 0;
        m_Input.m_MouseState.lX = moved ? 1 : 0;
        return &m_Input;
    }
    // The cursor at a client position.
    void CursorAt(int32_t x, int32_t y) { HostInputSetCursor(x, y); }

    CKeyMouseInput m_Input;
};
