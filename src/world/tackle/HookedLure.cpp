/*
 * Loads a lure body with its hooks and draws them under one reflection setup. After LoadHooked,
 * ResetAttachments hangs the hooks below the placed lure, and UpdateAttachments moves them from
 * the body's current world matrix, so it belongs after the body has moved. m_HookCount bounds the
 * loops over m_Hooks and must not exceed what is allocated.
 */
#include "world/tackle/HookedLure.h"

#include <cstdio>
#include <new>

#include "engine/render/Model.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/TextureLibrary.h"
#include "world/tackle/LureSet.h"

int CHookedLure::LoadHooked(IDirect3DDevice8* device, int32_t model, CModelLibrary* models, CTextureLibrary* textures)
{
    char name[32];
    std::snprintf(name, sizeof name, "lur_%02d.xop", model);
    m_Body = models->GetXop(device, name, D3DUSAGE_WRITEONLY, D3DPOOL_MANAGED, textures, 1);
    if (!m_Body) {
        return 0;
    }
    m_HookModel = models->GetXop(device, "lur_99.xop", D3DUSAGE_WRITEONLY, D3DPOOL_MANAGED, textures, 1);
    if (!m_HookModel) {
        return 0;
    }
    m_Reflection = textures->GetTexture(device, "ref.dds", 1);
    if (!m_Reflection) {
        return 0;
    }
    int32_t count = 0;
    const D3DXVECTOR3* points = GetLureAttachPoints(model, &count);
    if (count < 1) {
        return 0;
    }
    // Point 0 is the line eye, so 3 points make 2 hooks and a single point makes none.
    m_HookCount = count - 1;
    // At least one element is allocated, so null means that memory ran out, not that the lure has
    // no hooks.
    m_Hooks.reset(new (std::nothrow) CLureHook[static_cast<size_t>(m_HookCount > 0 ? m_HookCount : 1)]);
    if (!m_Hooks) {
        // Zeroed so that the hook loops don't walk a null array.
        m_HookCount = 0;
        return 0;
    }
    m_LineEye = points[0];
    for (int32_t i = 0; i < m_HookCount; ++i) {
        m_Hooks[i].Init(points[i + 1].x, points[i + 1].y, points[i + 1].z);
    }
    return 1;
}

void CHookedLure::UpdateAttachments()
{
    const D3DXMATRIX& world = *m_Transform.GetWorldMatrix();
    for (int32_t i = 0; i < m_HookCount; ++i) {
        m_Hooks[i].Update(world);
    }
}

void CHookedLure::ResetAttachments()
{
    const D3DXMATRIX& world = *m_Transform.GetWorldMatrix();
    for (int32_t i = 0; i < m_HookCount; ++i) {
        m_Hooks[i].Reset(world);
    }
}

void CHookedLure::Release()
{
    m_Hooks.reset();
    m_HookCount = 0;
}

void CHookedLure::DrawReflected(IDirect3DDevice8* device, bool faded, float alpha)
{
    BeginReflection(device, m_Reflection);
    for (int32_t i = 0; i < m_HookCount; ++i) {
        device->SetTransform(D3DTS_WORLD, m_Hooks[i].m_Transform.GetWorldMatrix());
        if (m_HookModel) {
            faded ? m_HookModel->DrawFaded(device, alpha) : m_HookModel->Draw(device);
        }
    }
    // Each hook has set its own world matrix, so the body's must be set after that loop.
    device->SetTransform(D3DTS_WORLD, m_Transform.GetWorldMatrix());
    if (m_Body) {
        faded ? m_Body->DrawFaded(device, alpha) : m_Body->Draw(device);
    }
    EndReflection(device, faded ? 0 : 1);
}

void CHookedLure::Draw(IDirect3DDevice8* device) { DrawReflected(device, false, 1.0f); }

void CHookedLure::DrawFaded(IDirect3DDevice8* device, float alpha) { DrawReflected(device, true, alpha); }
