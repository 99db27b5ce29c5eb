/*
 * Moves a diving lure by one tick: the line's pull drags it along and down, a drift brings it back
 * toward its rest level, and the pull also drives a wobble. Load looks up the model's rest level,
 * dive factor and appeal step, which DiveTick later reads. Both UpdatePhysics versions set the
 * pitch on the first tick in the water and then call DiveTick with their own fixed style; the
 * shallow version also swaps the rest level for a while. Heights are measured from the water
 * surface at 0, negative below.
 */
#include "world/tackle/DivingLure.h"

#include <cmath>

#include "engine/platform/GameRandom.h"
#include "engine/platform/GameSound.h"
#include "engine/render/MathHelpers.h"
#include "world/environment/WaterEffects.h"

namespace {

struct DiverConstants {
    int32_t model;
    float restLevel;
    float diveFactor;
    int32_t appealStep;
    int16_t startMode;
};

constexpr DiverConstants kDivers[] = {
    {5, 0, 0.7f, 1, 0}, {6, 0, 1.2f, 1, 0}, {17, 0, 0.6f, 4, 0}, {18, 0, 1.7f, 2, 0}, {19, 0, 1.5f, 2, 0},
};
constexpr DiverConstants kShallowDivers[] = {
    {3, 0, 1.2f, 1, 0},
    {4, -1.5f, 1.2f, 1, 1},
    {14, 0, 1.7f, 3, 2},
    {15, -1.2f, 1.7f, 2, 3},
};

template <size_t N>
const DiverConstants* Find(const DiverConstants (&table)[N], int32_t model)
{
    for (const DiverConstants& c : table) {
        if (c.model == model) {
            return &c;
        }
    }
    return nullptr;
}

const D3DXVECTOR3 kUp(0, 1, 0);
constexpr float kTwoPi = 6.283f;

} // namespace

int CDivingLure::Load(IDirect3DDevice8* device, int32_t model, CModelLibrary* models, CTextureLibrary* textures)
{
    if (!LoadHooked(device, model, models, textures)) {
        return 0;
    }
    // A model not in the table keeps the values the members already have, and the load still
    // succeeds.
    if (const DiverConstants* c = Find(kDivers, model)) {
        m_RestLevel = c->restLevel;
        m_DiveFactor = c->diveFactor;
        m_AppealStep = c->appealStep;
    }
    return 1;
}

void CDivingLure::DiveTick(const D3DXVECTOR3& pull, const D3DXVECTOR3& rodTip, CWaterEffects* effects,
                           CGameSound* sound, int32_t approaching, const DiveStyle& style)
{
    D3DXVECTOR3& p = m_Transform.m_Position;
    const float startY = p.y;
    const float speed = Vec3Length(pull);

    p.y += (m_RestLevel - p.y) * style.floatBack;
    p += pull;
    p += m_Velocity;
    m_Velocity *= 0.85f;
    if (p.y > 0.0f) {
        AirFall(m_GroundContact);
    } else {
        // Depth comes from the pull's length: 0.02 in a tick with factor 1.2 takes the lure down
        // 0.024. With no pull this adds nothing, and the lure drifts to its rest level.
        p.y -= speed * m_DiveFactor;
    }
    m_Transform.LookAt(rodTip, kUp);

    if (speed >= 0.001f) {
        // Pulled, the pitch closes 1% of its gap to 0.8 per tick, so from 1.5708 the first step is
        // about -0.0077; slack, it eases toward 0.
        m_Pitch += (0.8f - m_Pitch) * 0.01f;
    } else {
        m_Pitch -= m_Pitch * 0.01f;
    }
    m_Transform.Pitch(m_Pitch);

    float& phase = m_WobblePhase[1];
    const bool under = p.y < 0.0f || style.anyDepth;
    if (speed > 0.001f && under) {
        // About five wobbles per unit of pull: 0.02 adds 0.628, a tenth of a cycle.
        phase += speed * 31.4f;
        while (phase >= kTwoPi) {
            phase -= kTwoPi;
        }
        if (sound) {
            sound->PlayEffectNoRewind(style.sound);
        }
    } else {
        phase *= 0.7f;
        if (sound && style.stopSound) {
            sound->StopEffect(style.sound);
        }
    }
    const float amplitude = speed < 0.007f && under ? style.slowAmplitude : style.fastAmplitude;

    // The lure turns about a point set by its line eye: that point is moved to the origin, rolled
    // by up to 4 degrees and yawed, then moved back.
    const D3DXVECTOR3 eye = m_LineEye * style.eyeShare;
    D3DXMATRIX to, roll, yaw, back;
    D3DXMatrixTranslation(&to, -eye.x, -eye.y, -eye.z);
    D3DXMatrixRotationZ(&roll, std::sin(-phase) * 0.06981317f);
    D3DXMatrixRotationY(&yaw, std::sin(phase) * amplitude * 0.01745329f);
    D3DXMatrixTranslation(&back, eye.x, eye.y, eye.z);
    SetFromMatrix(to * roll * yaw * back * *m_Transform.GetWorldMatrix());

    // The random draw comes before the effects test, so it uses up a number even when effects is
    // null.
    if (style.restingRing && speed < 0.001f && p.y >= -0.03f && p.y < 0.0f && !m_GroundContact &&
        GameRand() % 30 == 0 && effects) {
        effects->SpawnTurnedRipple(p.x, p.y, p.z, LureHeadingOf(pull.x, pull.z), 0);
    }
    LandingBubbles(effects, 3, 60);
    RisingRing(effects, startY);
    CountAppeal(approaching, speed, 0.005f, m_AppealStep, 180, 180);
}

void CDivingLure::UpdatePhysics(const D3DXVECTOR3& pull, const D3DXVECTOR3& rodTip, CWaterEffects* effects,
                                CGameSound* sound, int32_t approaching)
{
    if (m_FreshInWater && m_WaterTicks == 0) {
        m_Pitch = 1.5707964f;
    }
    static const DiveStyle kDeep = {0.007f, GAME_SOUND_DEEP_WOBBLE, 1, 0, 5.0f, 18.0f, 1.0f, 1};
    DiveTick(pull, rodTip, effects, sound, approaching, kDeep);
}

int CShallowDivingLure::Load(IDirect3DDevice8* device, int32_t model, CModelLibrary* models, CTextureLibrary* textures)
{
    if (!LoadHooked(device, model, models, textures)) {
        return 0;
    }
    if (const DiverConstants* c = Find(kShallowDivers, model)) {
        m_RestLevel = c->restLevel;
        m_DiveFactor = c->diveFactor;
        m_AppealStep = c->appealStep;
        m_StartMode = c->startMode;
    }
    m_EyeRadius = 0.03f;
    return 1;
}

void CShallowDivingLure::UpdatePhysics(const D3DXVECTOR3& pull, const D3DXVECTOR3& rodTip, CWaterEffects* effects,
                                       CGameSound* sound, int32_t approaching)
{
    if (m_FreshInWater && m_WaterTicks == 0) {
        // Modes 0 and 2 (models 3 and 14) enter at 54 degrees and rest at -0.1 for now, instead of
        // at the level from the table.
        if (m_StartMode == 0 || m_StartMode == 2) {
            m_Pitch = 0.942478f;
            // A cast that never went deep still has the shallow level in
            // place: keep the real one saved from before.
            if (!m_SinkFirst) {
                m_SavedRestLevel = m_RestLevel;
            }
            m_RestLevel = -0.1f;
            m_SinkFirst = 1;
        } else {
            m_Pitch = 1.5707958f;
            m_SinkFirst = 0;
        }
    }
    // Floating back alone settles toward -0.1, so it takes pull or leftover velocity to pass -0.3
    // and bring the real level back.
    if (m_SinkFirst && m_Transform.m_Position.y < -0.3f) {
        m_SinkFirst = 0;
        m_RestLevel = m_SavedRestLevel;
    }
    static const DiveStyle kShallow = {0.005f, GAME_SOUND_WOBBLE, 0, 1, 3.0f, 8.0f, 0.5f, 0};
    DiveTick(pull, rodTip, effects, sound, approaching, kShallow);
}
