// The parts every drawn fish is made of, each animating itself from one body
// animation code (0 cruise, 3 fast, 10 glide, 11 back, 12 and 13 turns, 16
// recoil): the skinned body (this file), the head with its opening mouth
// (FishHead.h) and the two fin pairs (FishFins.h). Their files come from
// the kind's folder or packs through the model library.
#pragma once

#include <cstdint>

#include "host/gfx/D3D8.h"
#include "world/fish/SwimAnimator.h"

class CModelLibrary;
class CShaderModel;
class CTextureLibrary;

class CFishBody {
public:
    // "body.x" from the model library's folder; 1 or 0.
    int Load(IDirect3DDevice8* device, CModelLibrary* models, CTextureLibrary* textures);
    void SetAction(int32_t code, float turnParam);
    // Returns the swim cycle's quarter report.
    int Update(uint32_t ticks);
    // Draws the skinned body under the world transform the caller has set.
    void Draw(IDirect3DDevice8* device);
    void DrawFaded(IDirect3DDevice8* device, float alpha);
    void Release();
    // "body.x" (null until loaded); the model library's.
    const CShaderModel* Model() const { return m_Model; }

    CSwimAnimator m_Animator;
    float m_TurnParam = 0;
    int32_t m_Code = 0;
    uint32_t m_SwayPhase = 0;

private:
    CShaderModel* m_Model = nullptr; // owned by the model library
};
