// The skirted jig (category 7, model 9): a weighted head that sinks and
// follows the pull, trailing a skirt of strands. It has no hooks of its own.
#pragma once

#include <cstdint>

#include "world/tackle/Lure.h"
#include "world/tackle/LureSkirt.h"

class CSkirtLure : public CLure {
public:
    int Load(IDirect3DDevice8* device, int32_t model, CModelLibrary* models, CTextureLibrary* textures) override;
    void UpdateAttachments() override;
    void UpdatePhysics(const D3DXVECTOR3& pull, const D3DXVECTOR3& rodTip, CWaterEffects* effects, CGameSound* sound,
                       int32_t approaching) override;
    void Draw(IDirect3DDevice8* device) override;
    void SetGroundContact(int32_t flag) override { m_GroundContact = flag; }

    CLureSkirt m_Skirt;
    D3DXVECTOR3 m_SkirtAttach{0, 0, 0};
    int32_t m_GroundContact = 0;

protected:
    CModel* m_Body = nullptr;                  // owned by the model library
    IDirect3DTexture8* m_Reflection = nullptr; // owned by the texture library
};
