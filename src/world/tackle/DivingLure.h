// The two diving kinds: crankbaits that float back to a rest level and dive
// in proportion to the retrieve speed while wobbling about their line eye.
// CDivingLure (categories 3 and 4, models 18 and 19) dives deep and rattles;
// CShallowDivingLure (category 2, model 3) first settles just under the
// surface, wobbles at any depth and gives up its shallow rest level once it
// has been pulled below 0.3.
#pragma once

#include <cstdint>

#include "world/tackle/HookedLure.h"

class CDivingLure : public CHookedLure {
public:
    int Load(IDirect3DDevice8* device, int32_t model, CModelLibrary* models, CTextureLibrary* textures) override;
    void UpdatePhysics(const D3DXVECTOR3& pull, const D3DXVECTOR3& rodTip, CWaterEffects* effects, CGameSound* sound,
                       int32_t approaching) override;

    float m_RestLevel = 0;
    float m_DiveFactor = 0;
    float m_Pitch = 0; // radians, nose down

protected:
    // What the shallow diver does differently in the shared tick.
    struct DiveStyle {
        float floatBack;     // share of the way to the rest level per tick
        int32_t sound;       // effect played while wobbling
        int32_t stopSound;   // whether the effect is stopped when the lure rests
        int32_t anyDepth;    // wobbles and picks its amplitude above water too
        float slowAmplitude; // degrees, below speed 0.007
        float fastAmplitude;
        float eyeShare; // the wobble turns about this share of the line eye
        int32_t restingRing;
    };
    void DiveTick(const D3DXVECTOR3& pull, const D3DXVECTOR3& rodTip, CWaterEffects* effects, CGameSound* sound,
                  int32_t approaching, const DiveStyle& style);
};

class CShallowDivingLure : public CDivingLure {
public:
    int Load(IDirect3DDevice8* device, int32_t model, CModelLibrary* models, CTextureLibrary* textures) override;
    void UpdatePhysics(const D3DXVECTOR3& pull, const D3DXVECTOR3& rodTip, CWaterEffects* effects, CGameSound* sound,
                       int32_t approaching) override;

    float m_SavedRestLevel = 0;
    int32_t m_SinkFirst = 0;
    int16_t m_StartMode = 0; // 0 to 3
};
