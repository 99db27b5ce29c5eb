/*
 * Runs a single-bodied lure with one skirt, tied in Load to the second attach point; the first is
 * the line's eye. UpdatePhysics moves and turns m_Transform, UpdateAttachments hands the resulting
 * world matrix to the skirt, and Draw shows both, so the skirt keeps up with the body only if the
 * calls come in that order.
 */
#include "world/tackle/SkirtLure.h"

#include <cstdio>

#include "engine/render/MathHelpers.h"
#include "engine/render/Model.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/TextureLibrary.h"
#include "world/tackle/LureSet.h"

namespace {

const D3DXVECTOR3 kUp(0, 1, 0);
constexpr uint32_t kSkirtColour = 0xFF503060;

} // namespace

int CSkirtLure::Load(IDirect3DDevice8* device, int32_t model, CModelLibrary* models, CTextureLibrary* textures)
{
    char name[32];
    std::snprintf(name, sizeof name, "lur_%02d.xop", model);
    m_Body = models->GetXop(device, name, D3DUSAGE_WRITEONLY, D3DPOOL_MANAGED, textures, 1);
    if (!m_Body) {
        return 0;
    }
    m_Reflection = textures->GetTexture(device, "ref.dds", 1);
    if (!m_Reflection) {
        return 0;
    }
    int32_t count = 0;
    const D3DXVECTOR3* points = GetLureAttachPoints(model, &count);
    // The skirt reads points[1] below, so a model with fewer than two points fails to load.
    if (count < 2) {
        return 0;
    }
    m_LineEye = points[0];
    m_SkirtAttach = points[1];
    m_Skirt.Init(device, m_SkirtAttach.x, m_SkirtAttach.y, m_SkirtAttach.z, &kSkirtColour, 1);
    return 1;
}

void CSkirtLure::UpdateAttachments()
{
    m_Skirt.TakeWorld(*m_Transform.GetWorldMatrix());
    m_Skirt.Update();
}

void CSkirtLure::UpdatePhysics(const D3DXVECTOR3& pull, const D3DXVECTOR3&, CWaterEffects* effects, CGameSound*,
                               int32_t approaching)
{
    D3DXVECTOR3& p = m_Transform.m_Position;
    // Taken before the moves, because RisingRing needs the height at the start of the tick.
    const float startY = p.y;
    p += pull;
    p += m_Velocity;
    // The velocity acts before it fades: left alone, 0.01 moves the lure 0.01, then 0.009, about
    // 0.1 in all.
    m_Velocity *= 0.9f;
    if (p.y > 0.0f) {
        AirFall(m_GroundContact);
    } else {
        p.y -= 0.01f;
    }
    m_Transform.LookAt(p + pull, kUp);
    LandingBubbles(effects, 3, 90);
    RisingRing(effects, startY);
    CountAppeal(approaching, Vec3Length(pull), 0.005f, 1, 0, 300);
}

void CSkirtLure::Draw(IDirect3DDevice8* device)
{
    BeginReflection(device, m_Reflection);
    device->SetTransform(D3DTS_WORLD, &m_Transform.m_World);
    if (m_Body) {
        m_Body->Draw(device);
    }
    EndReflection(device, 1);
    m_Skirt.Draw(device);
}
