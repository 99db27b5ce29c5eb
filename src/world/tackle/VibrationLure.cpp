/*
 * Sinks the lure by a fixed amount each tick, adds pull and carried velocity, and then rebuilds
 * its facing from the rod tip. The shake is laid over that fresh facing from three running phases,
 * so its angles do not pile up from tick to tick. Pull length drives the phases, which ties the
 * shaking to the speed of the retrieve.
 */
#include "world/tackle/VibrationLure.h"

#include <cmath>

#include "engine/platform/GameSound.h"
#include "engine/render/MathHelpers.h"

namespace {

const D3DXVECTOR3 kUp(0, 1, 0);

// Advances a phase by step, keeps it below a full turn and gives its cosine.
float Shake(float& phase, float step)
{
    phase += step;
    float c = std::cos(phase);
    while (phase >= 6.283f) {
        phase -= 6.283f;
    }
    return c;
}

} // namespace

int CVibrationLure::Load(IDirect3DDevice8* device, int32_t model, CModelLibrary* models, CTextureLibrary* textures)
{
    if (!LoadHooked(device, model, models, textures)) {
        return 0;
    }
    if (model == 7) {
        m_AppealStep = 1;
    } else if (model == 20) {
        m_AppealStep = 2;
    }
    return 1;
}

void CVibrationLure::UpdatePhysics(const D3DXVECTOR3& pull, const D3DXVECTOR3& rodTip, CWaterEffects* effects,
                                   CGameSound* sound, int32_t approaching)
{
    D3DXVECTOR3& p = m_Transform.m_Position;
    // Saved before the sinking, as RisingRing needs the height at the start of the tick.
    const float startY = p.y;
    const float speed = Vec3Length(pull);

    p.y -= 0.006f;
    p += pull;
    p += m_Velocity;
    m_Velocity *= 0.85f;
    AirFall(m_GroundContact);
    m_Transform.LookAt(rodTip, kUp);
    m_Transform.Pitch(1.0472f);

    if (p.y <= 0.0f) {
        if (speed > 0.001f) {
            // Roll and yaw pass through a full turn of phase for each 0.1 of pull, pitch for each
            // 0.2. A pull of 0.01 thus advances roll by 0.628, about ten ticks a cycle. The swings
            // reach 30 degrees in roll, 5 in pitch and 14 in yaw.
            m_Transform.Roll(Shake(m_WobblePhase[2], speed * 62.8f) * 0.5235988f);
            m_Transform.Pitch(Shake(m_WobblePhase[0], speed * 31.4f) * 0.0872665f);
            m_Transform.Yaw(Shake(m_WobblePhase[1], speed * 62.8f) * 0.2443461f);
            if (sound) {
                sound->PlayEffectNoRewind(GAME_SOUND_RATTLE);
            }
        } else if (sound) {
            sound->StopEffect(GAME_SOUND_RATTLE);
        }
    }
    LandingBubbles(effects, 3, 60);
    RisingRing(effects, startY);
    CountAppeal(approaching, speed, 0.005f, m_AppealStep, 0, 90);
}
