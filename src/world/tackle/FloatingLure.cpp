/*
 * Moves a surface lure by one tick: coasting velocity and pull first, then the hold at the
 * surface, side step, drift and heading, and last the ripples, splash and appeal. The start
 * position is kept because the later steps measure the movement against it.
 */
#include "world/tackle/FloatingLure.h"

#include "engine/platform/GameRandom.h"
#include "engine/platform/GameSound.h"
#include "engine/render/MathHelpers.h"
#include "world/environment/WaterEffects.h"

int CFloatingLure::Load(IDirect3DDevice8* device, int32_t model, CModelLibrary* models, CTextureLibrary* textures)
{
    if (!LoadHooked(device, model, models, textures)) {
        return 0;
    }
    // Other models keep the step they had, 0 by default, and moving then earns no appeal.
    if (model == 1) {
        m_AppealStep = 1;
    } else if (model == 13) {
        m_AppealStep = 2;
    }
    return 1;
}

void CFloatingLure::UpdatePhysics(const D3DXVECTOR3& pull, const D3DXVECTOR3& rodTip, CWaterEffects* effects,
                                  CGameSound* sound, int32_t approaching)
{
    D3DXVECTOR3& p = m_Transform.m_Position;
    const D3DXVECTOR3 start = p;
    const float speed = Vec3Length(pull);

    // StartCast sets the flag and zeroes the count, so the first tick after a cast drops yaw and
    // drift left from before.
    if (m_FreshInWater && m_WaterTicks == 0) {
        m_WaterTicks = 1;
        m_YawAdj = 0;
        m_Drift = D3DXVECTOR3(0, 0, 0);
        m_PrevDir = DirectionToTip(rodTip);
    }
    if (m_GroundContact) {
        m_Velocity = D3DXVECTOR3(0, 0, 0);
    }
    p += m_Velocity;
    m_Velocity *= 0.85f;
    p += pull;
    HoldAtSurface(rodTip, 0.005f);

    const D3DXVECTOR3 a = p;
    const D3DXVECTOR3 dir = DirectionToTip(rodTip);
    D3DXVECTOR3 side;
    int32_t s = SwingSide(dir, &side);
    if (speed > 0.001f && p.y < 0.005f) {
        p += side * (static_cast<float>(s) * 0.005f);
    }
    m_PrevDir = dir;
    ApplyDrift(a);
    SmoothHeading(start);
    if (!m_GroundContact) {
        m_Transform.Yaw(m_YawAdj);
    }

    const float moved = Vec3Length(p - start);
    if (p.y > -0.005f && p.y < 0.01f && moved > 0.001f && GameRand() % 3 == 0 && effects) {
        effects->SpawnTurnedRipple(p.x, p.y, p.z, WakeHeading(), 0);
    }
    if (start.y > 0.003f && p.y <= 0.0f) {
        if (effects) {
            effects->SpawnLandingSplash(p.x, 0.0f, p.z);
        }
        if (sound) {
            sound->PlayEffectNoRewind(GAME_SOUND_WOBBLE);
        }
        m_YawAdj = 0;
        m_Drift = D3DXVECTOR3(0, 0, 0);
    }
    RisingRing(effects, start.y);
    // A moving limit of 0 switches off the penalty for long movement; standing still costs appeal
    // from the 181st tick on.
    CountAppeal(approaching, moved, 0.002f, m_AppealStep, 0, 180);
}
