// What the player's input means to the stage: a pad button held, deciding,
// deciding or clicking, cancelling, the lure and pause keys, and how far a
// frame reels the line in.
#pragma once

#include <cstdint>

#include "engine/platform/KeyMouseInput.h"
#include "host/input/DInputKeys.h"

// A pad button counts as held above this value.
constexpr uint8_t STAGE_BUTTON_HELD = 100;
// The line reeled in per frame with the mouse button down, and at the pad
// trigger's full pull.
constexpr float STAGE_REEL_PER_FRAME = 0.015f;

inline bool Held(uint8_t value) { return value > STAGE_BUTTON_HELD; }

inline bool Decide(CKeyMouseInput* input) { return Held(input->PadButtonZ(0)) || input->PadButtonEnter(0) != 0; }

inline bool DecideOrClick(CKeyMouseInput* input) { return Decide(input) || input->LeftDown(); }

inline bool Cancel(CKeyMouseInput* input) { return Held(input->PadButtonCancel(0)); }

inline bool LureKey(CKeyMouseInput* input) { return Held(input->PadButtonSpace(0)); }

inline bool PauseKey(CKeyMouseInput* input) { return (input->m_KeyState[DIK_ESCAPE] & 0x80) != 0; }

inline float ReelAmount(CKeyMouseInput* input)
{
    return input->LeftDown() ? STAGE_REEL_PER_FRAME : input->PadTriggerV(0) * STAGE_REEL_PER_FRAME;
}
