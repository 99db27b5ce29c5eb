/*
 * Drives a lure made of several rigid parts, a skirt and turning blades. UpdatePhysics moves the
 * body and builds up the blade spins from the distance travelled; UpdateAttachments then passes
 * the body's world matrix to the arm, the optional clevis and the skirt; DrawParts joins the spins
 * to the hanging transforms. Load decides by the number of attach points whether there is a
 * clevis, and m_HasClevis is checked before it is swung, reset or drawn.
 */
#include "world/tackle/SpinnerLure.h"

#include <algorithm>
#include <cstdio>

#include "engine/platform/GameRandom.h"
#include "engine/platform/GameSound.h"
#include "engine/render/MathHelpers.h"
#include "engine/render/Model.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/TextureLibrary.h"
#include "world/environment/WaterEffects.h"
#include "world/tackle/LureSet.h"

// Load and ResetAttachments take the length from here and UpdateAttachments swings with the same
// record, so the clevis keeps one length throughout.
const LureSwing g_ClevisSwing = {0.023f, 0.002f, 0.003f, 0, 0.999f, 0.999f};

namespace {

const D3DXVECTOR3 kUp(0, 1, 0);
constexpr float kDegree = 0.017453292f;

struct SpinnerModel {
    int32_t model;
    uint32_t colours[2];
    int32_t appealStep;
    int32_t planing;
};

constexpr SpinnerModel kSpinners[] = {
    {8, {0xFF808000, 0xFF808080}, 1, 0},
    {16, {0xFF181040, 0xFF401030}, 2, 1},
    {21, {0xFF515108, 0xFF600830}, 3, 0},
    {22, {0xFF346008, 0xFF201060}, 4, 0},
};

CModel* GetModel(IDirect3DDevice8* device, CModelLibrary* models, CTextureLibrary* textures, const char* format,
                 int32_t model)
{
    char name[32];
    std::snprintf(name, sizeof name, format, model);
    return models->GetXop(device, name, D3DUSAGE_WRITEONLY, D3DPOOL_MANAGED, textures, 1);
}

} // namespace

CSpinnerLure::CSpinnerLure()
{
    D3DXMatrixIdentity(&m_SpinA);
    D3DXMatrixIdentity(&m_SpinB);
}

int CSpinnerLure::Load(IDirect3DDevice8* device, int32_t model, CModelLibrary* models, CTextureLibrary* textures)
{
    m_Body = GetModel(device, models, textures, "lur_%02d.xop", model);
    m_ArmModel = GetModel(device, models, textures, "lur_%02da.xop", model);
    m_Blade = GetModel(device, models, textures, "lur_%02db.xop", model);
    if (!m_Body || !m_ArmModel || !m_Blade) {
        return 0;
    }
    m_Reflection = textures->GetTexture(device, "ref.dds", 1);
    if (!m_Reflection) {
        return 0;
    }
    int32_t count = 0;
    const D3DXVECTOR3* points = GetLureAttachPoints(model, &count);
    if (count < 3) {
        return 0;
    }
    // Three points give 1 and no clevis; four give 2 and a clevis at points[3].
    m_ExtraPoints = count - 2;
    m_LineEye = points[0];
    m_SkirtAttach = points[1];
    m_Arm.Init(points[2].x, points[2].y, points[2].z);

    // Cleared first and set only once the model has loaded, so a failed load leaves the clevis out
    // of updates and drawing.
    m_HasClevis = 0;
    if (m_ExtraPoints == 2) {
        m_Clevis.Init(points[3].x, points[3].y, points[3].z, g_ClevisSwing.length);
        m_Clevis.m_Transform.m_Position = points[3];
        char name[32];
        std::snprintf(name, sizeof name, "lur_%02dc.xbg", model);
        m_ClevisModel = models->GetXbg(device, name, D3DUSAGE_WRITEONLY, D3DPOOL_MANAGED, textures, 1);
        if (!m_ClevisModel) {
            return 0;
        }
        m_HasClevis = 1;
    }
    m_LastPosition = m_Transform.m_Position;

    // Models outside the table dress like the first.
    const SpinnerModel* spec = &kSpinners[0];
    for (const SpinnerModel& s : kSpinners) {
        if (s.model == model) {
            spec = &s;
        }
    }
    m_Skirt.Init(device, m_SkirtAttach.x, m_SkirtAttach.y, m_SkirtAttach.z, spec->colours, 2);
    m_AppealStep = spec->appealStep;
    m_Planing = spec->planing;

    D3DXMatrixIdentity(&m_SpinA);
    D3DXMatrixIdentity(&m_SpinB);
    m_PitchDeg = -24.0f;
    m_RollDeg = 0;
    m_EyeRadius = 0.03f;
    return 1;
}

void CSpinnerLure::UpdateAttachments()
{
    const D3DXMATRIX world = *m_Transform.GetWorldMatrix();
    m_Arm.Update(world);
    if (m_HasClevis) {
        m_Clevis.Swing(world, g_ClevisSwing);
    }
    m_Skirt.TakeWorld(world);
    m_Skirt.Update();
}

void CSpinnerLure::ResetAttachments()
{
    const D3DXMATRIX world = *m_Transform.GetWorldMatrix();
    m_Arm.Reset(world);
    m_Skirt.TakeWorld(world);
    m_Skirt.Reset();
    if (m_HasClevis) {
        m_Clevis.Reset(world, g_ClevisSwing.length);
    }
    // The arm needs this closing tick: its Reset leaves the links without the lure's heading, and
    // only Update turns them.
    UpdateAttachments();
}

void CSpinnerLure::UpdatePhysics(const D3DXVECTOR3& pull, const D3DXVECTOR3& rodTip, CWaterEffects* effects,
                                 CGameSound* sound, int32_t approaching)
{
    D3DXVECTOR3& p = m_Transform.m_Position;
    const float pullLength = Vec3Length(pull);

    p += pull;
    p.y -= 0.0042f;
    // A pull lifts a planing lure by half its length, so 0.0084 a tick just offsets the sinking of
    // 0.0042, the pull's own rise or fall aside.
    if (m_Planing && p.y < -0.05f) {
        p.y += pullLength * 0.5f;
    }
    // Starts the orientation afresh, so the roll and pitch added further down are absolute angles
    // and do not pile up from tick to tick.
    m_Transform.LookAt(rodTip, kUp);

    // The pitch drifts by a degree a tick: up to -20 under a pull, down to -45 when idle in the
    // water, 25 ticks from end to end. Idle in the air it stays as it is.
    if (pullLength >= 0.001f) {
        if (m_PitchDeg < -20.0f) {
            m_PitchDeg = std::min(m_PitchDeg + 1.0f, -20.0f);
        }
    } else if (p.y < 0.0f && m_PitchDeg > -45.0f) {
        m_PitchDeg = std::max(m_PitchDeg - 1.0f, -45.0f);
    }
    p += m_Velocity;
    m_Velocity *= 0.9f;
    AirFall(m_GroundContact);

    if (!m_GroundContact) {
        if (p.y > -0.1f && p.y < 0.1f && (GameRand() & 3) == 0 && pullLength > 0.005f) {
            const D3DXMATRIX& o = m_Transform.m_Orientation;
            if (effects) {
                effects->SpawnTurnedRipple(p.x, 0.0f, p.z, LureHeadingOf(o._31, o._33), 1);
            }
            if (sound) {
                sound->PlayEffectNoRewind(GAME_SOUND_BLADES);
            }
        }
        // The move since the last tick already holds the pull, so the pull counts twice. An s of
        // 0.01 turns the arm's blade by about 32 degrees and the clevis blade by 24; below 0.001,
        // but not at zero, the latter turns one degree.
        const float s = Vec3Length(p - m_LastPosition + pull);
        D3DXMATRIX r;
        D3DXMatrixRotationY(&r, s * 66.68f * 48.0f * kDegree);
        m_SpinA = m_SpinA * r;
        if (m_HasClevis) {
            float b = s > 0.0f && s < 0.001f ? kDegree : s * 300.0f * 8.0f * kDegree;
            D3DXMatrixRotationZ(&r, b);
            m_SpinB = m_SpinB * r;
        }
        if (sound) {
            if (s > 0.015f) {
                sound->PlayEffectNoRewind(GAME_SOUND_BLADES);
            } else {
                sound->StopEffect(GAME_SOUND_BLADES);
            }
        }
    }

    if (pullLength > 0.001f && p.y < 0.0f && m_RollDeg > 0.0f) {
        m_RollDeg = std::max(m_RollDeg - 4.0f, 0.0f);
    }
    // Contact adds more than a pull takes off, so a lure dragged under water while in contact
    // still tips over: from 40 the pull gives 36 and contact then 41.
    if (m_GroundContact && m_RollDeg < 90.0f) {
        m_RollDeg = std::min(m_RollDeg + 5.0f, 90.0f);
    }
    m_Transform.Roll(m_RollDeg * kDegree);
    m_Transform.Pitch(m_PitchDeg * kDegree);

    // Runs after the roll and pitch were applied, so these starting angles show from the next
    // tick.
    if (m_FreshInWater && m_WaterTicks == 0) {
        D3DXMatrixRotationZ(&m_SpinA, 0.2617994f);
        D3DXMatrixRotationX(&m_SpinB, 0.2617994f);
        m_PitchDeg = -24.0f;
        m_RollDeg = 0;
        m_GroundContact = 0;
        m_LastPosition = p;
    }
    LandingBubbles(effects, 2, 70);
    CountAppeal(approaching, pullLength, 0.005f, m_AppealStep, 0, 180);
    m_LastPosition = p;
}

void CSpinnerLure::DrawParts(IDirect3DDevice8* device, bool faded, float alpha)
{
    auto draw = [&](CModel* model, const D3DXMATRIX& world) {
        device->SetTransform(D3DTS_WORLD, &world);
        if (model) {
            faded ? model->DrawFaded(device, alpha) : model->Draw(device);
        }
    };
    BeginReflection(device, m_Reflection);
    draw(m_ArmModel, *m_Arm.m_LinkA.GetWorldMatrix());
    // The spin stands on the left, so it turns the blade in its own model space before the arm's
    // transform hangs it in the world.
    draw(m_Blade, m_SpinA * *m_Arm.m_LinkB.GetWorldMatrix());
    if (m_HasClevis) {
        draw(m_Blade, m_SpinB * *m_Clevis.m_Transform.GetWorldMatrix());
    }
    draw(m_Body, *m_Transform.GetWorldMatrix());
    EndReflection(device, faded ? 0 : 1);
    faded ? m_Skirt.DrawFaded(device, alpha) : m_Skirt.Draw(device);
}

void CSpinnerLure::Draw(IDirect3DDevice8* device) { DrawParts(device, false, 1.0f); }

void CSpinnerLure::DrawFaded(IDirect3DDevice8* device, float alpha) { DrawParts(device, true, alpha); }
