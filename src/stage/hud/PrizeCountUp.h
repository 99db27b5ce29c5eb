// The prize at the end of the results board and the result panel: its label
// and read-out fade in together, then the read-out counts up from 0 to the
// prize over 30 frames with a tick each frame. Its owner steps it from its
// own state machine and uploads the read-out.
#pragma once

#include <cstdint>

class CCountReadout;
class CSoundBank;
class CSprite2D;

class CPrizeCountUp {
public:
    static constexpr int32_t kCountFrames = 30;

    // Label and read-out invisible again; nothing counted.
    void Reset();
    // One frame of the fade-in: 8 more alpha for the label and the read-out
    // (both uploaded). True once they are opaque; the count then stands at 0
    // and steps a thirtieth of prize a frame.
    bool FadeIn(CSprite2D* label, CCountReadout* readout, int32_t prize);
    // One frame of the count: a tick and the value reached on the read-out
    // (not uploaded). True on the last frame of the count.
    bool Count(CCountReadout* readout, CSoundBank* sounds);
    // The read-out shows the whole prize (not uploaded).
    void Finish(CCountReadout* readout, int32_t prize);

    int32_t m_Alpha = 0;
    float m_Shown = 0;
    float m_Step = 0;
    int32_t m_Frames = 0;
};
