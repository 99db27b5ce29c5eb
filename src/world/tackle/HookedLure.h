// What the hard baits with hanging hooks share: the diving, shallow-diving,
// floating, vibration and surface lures. A body model "lur_NN.xop", the hook
// model "lur_99.xop" drawn once per hook, the reflection texture "ref.dds",
// one hook per attach point after the line eye, and the reflection draw.
#pragma once

#include <cstdint>
#include <memory>

#include "world/tackle/Lure.h"

class CHookedLure : public CLure {
public:
    void UpdateAttachments() override;
    void Draw(IDirect3DDevice8* device) override;
    void DrawFaded(IDirect3DDevice8* device, float alpha) override;
    void Release() override;
    void ResetAttachments() override;
    void SetGroundContact(int32_t flag) override { m_GroundContact = flag; }

    int32_t m_HookCount = 0;
    int32_t m_GroundContact = 0;
    int32_t m_AppealStep = 0;

protected:
    std::unique_ptr<CLureHook[]> m_Hooks;      // m_HookCount of them
    CModel* m_Body = nullptr;                  // owned by the model library
    CModel* m_HookModel = nullptr;             // owned by the model library
    IDirect3DTexture8* m_Reflection = nullptr; // owned by the texture library

    // The body, the hook model, ref.dds, the line eye and the hooks from the
    // attach-point table; 1, or 0 at the first thing that cannot be had.
    int LoadHooked(IDirect3DDevice8* device, int32_t model, CModelLibrary* models, CTextureLibrary* textures);
    // The reflection draw of hooks and body; faded draws with the alpha and
    // leaves stage 1's coordinate index 0 instead of 1.
    void DrawReflected(IDirect3DDevice8* device, bool faded, float alpha);
};
