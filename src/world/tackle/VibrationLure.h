// The lipless vibration bait (category 5, model 20): it sinks steadily and,
// while pulled under water, shakes fast about all three axes with a rattle.
#pragma once

#include "world/tackle/HookedLure.h"

class CVibrationLure : public CHookedLure {
public:
    int Load(IDirect3DDevice8* device, int32_t model, CModelLibrary* models, CTextureLibrary* textures) override;
    void UpdatePhysics(const D3DXVECTOR3& pull, const D3DXVECTOR3& rodTip, CWaterEffects* effects, CGameSound* sound,
                       int32_t approaching) override;
    // The vibration bait has no faded draw.
    void DrawFaded(IDirect3DDevice8*, float) override {}
};
