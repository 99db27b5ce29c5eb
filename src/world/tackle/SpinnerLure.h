// The spinnerbait (category 6, model 8): a body that sinks steadily, an arm
// holding a spinning blade (and on models with a fourth attach point a second
// blade on a clevis), and a skirt. Pulled, it planes and its blades turn with
// a hum; lying on the bottom it rolls over on its side.
#pragma once

#include <cstdint>

#include "world/tackle/Lure.h"
#include "world/tackle/LureSkirt.h"
#include "world/tackle/SpinnerArm.h"

class CSpinnerLure : public CLure {
public:
    CSpinnerLure();

    int Load(IDirect3DDevice8* device, int32_t model, CModelLibrary* models, CTextureLibrary* textures) override;
    void UpdateAttachments() override;
    void UpdatePhysics(const D3DXVECTOR3& pull, const D3DXVECTOR3& rodTip, CWaterEffects* effects, CGameSound* sound,
                       int32_t approaching) override;
    void Draw(IDirect3DDevice8* device) override;
    void DrawFaded(IDirect3DDevice8* device, float alpha) override;
    void ResetAttachments() override;
    void SetGroundContact(int32_t flag) override { m_GroundContact = flag; }

    CSpinnerArm m_Arm;
    CLureSkirt m_Skirt;
    int32_t m_ExtraPoints = 0;
    int32_t m_HasClevis = 0;
    // The clevis blade's hanger: its transform, attach point and hanging end.
    CLureHook m_Clevis;
    D3DXVECTOR3 m_LastPosition{0, 0, 0};
    D3DXVECTOR3 m_SkirtAttach{0, 0, 0};
    D3DXMATRIX m_SpinA;
    D3DXMATRIX m_SpinB;
    int32_t m_Planing = 0;
    float m_PitchDeg = -24.0f;
    float m_RollDeg = 0;
    int32_t m_GroundContact = 0;
    int32_t m_AppealStep = 0;

protected:
    CModel* m_Body = nullptr; // all four owned by the model library
    CModel* m_Blade = nullptr;
    CModel* m_ClevisModel = nullptr;
    CModel* m_ArmModel = nullptr;
    IDirect3DTexture8* m_Reflection = nullptr; // owned by the texture library

private:
    void DrawParts(IDirect3DDevice8* device, bool faded, float alpha);
};

// The clevis swings like a hook on a 0.023 hanger, falling 0.002 in the air
// and 0.003 in the water (without its motion there), keeping 99.9 percent.
extern const LureSwing g_ClevisSwing;
