/*
 * Fades a label and a number in, then raises the number to the prize: Reset first, FadeIn until it
 * returns true, Count until it returns true, then Finish.
 */
#include "stage/hud/PrizeCountUp.h"

#include "engine/platform/SoundBank.h"
#include "engine/render/Sprite2D.h"
#include "engine/ui/HudDigits.h"

void CPrizeCountUp::Reset()
{
    m_Alpha = 0;
    m_Shown = 0;
    m_Step = 0;
    m_Frames = 0;
}

bool CPrizeCountUp::FadeIn(CSprite2D* label, CCountReadout* readout, int32_t prize)
{
    bool opaque = false;
    // From 0 the 32nd call reaches 256, which is cut to 255 to stay inside the colour's alpha
    // byte.
    m_Alpha += 8;
    if (m_Alpha >= 256) {
        m_Alpha = 255;
        m_Shown = 0;
        m_Step = static_cast<float>(prize) / static_cast<float>(kCountFrames);
        m_Frames = 0;
        opaque = true;
    }
    const D3DCOLOR colour = (static_cast<uint32_t>(m_Alpha) << 24) | 0xFFFFFFu;
    label->SetColour(colour);
    label->Upload();
    readout->SetColour(colour);
    readout->Upload();
    return opaque;
}

bool CPrizeCountUp::Count(CCountReadout* readout, CSoundBank* sounds)
{
    m_Shown += m_Step;
    if (sounds) sounds->Play(BANK_SOUND_TICK, 0);
    readout->SetValue(static_cast<int32_t>(m_Shown));
    return ++m_Frames >= kCountFrames;
}

void CPrizeCountUp::Finish(CCountReadout* readout, int32_t prize)
{
    // Count truncates a sum of float steps that can end just under the prize, so the exact value
    // is set here.
    m_Shown = static_cast<float>(prize);
    readout->SetValue(prize);
}
