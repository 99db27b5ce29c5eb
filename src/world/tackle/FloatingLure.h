// The floating minnow (category 1, model 1): it stays at the surface and,
// while pulled, walks the dog, stepping from side to side against each swing
// of the line, with a wake of rings and a splash when it drops onto the water.
#pragma once

#include "world/tackle/TopwaterLure.h"

class CFloatingLure : public CTopwaterLure {
public:
    int Load(IDirect3DDevice8* device, int32_t model, CModelLibrary* models, CTextureLibrary* textures) override;
    void UpdatePhysics(const D3DXVECTOR3& pull, const D3DXVECTOR3& rodTip, CWaterEffects* effects, CGameSound* sound,
                       int32_t approaching) override;
};
