// The swimming showpiece of the menu screens: one fish of a kind built from
// the lake fish's parts, without behaviour. Its body glides with folded
// pectoral fins and flapping back fins, its head is the plain "head.xop",
// and its heading sways slowly by the sine table. The owning screen places,
// scales and turns the transform.
#pragma once

#include <cstdint>

#include "engine/render/Transform.h"
#include "world/fish/FishBody.h"
#include "world/fish/FishFins.h"

class CModel;

class CFishViewModel {
public:
    CFishViewModel();
    ~CFishViewModel();
    CFishViewModel(const CFishViewModel&) = delete;
    CFishViewModel& operator=(const CFishViewModel&) = delete;

    // kind 0 to 4 (FishSpecies.h); 1 or 0. The libraries' folders and pack
    // names are left set to the kind's for the caller to clear.
    int Load(IDirect3DDevice8* device, CModelLibrary* models, CTextureLibrary* textures, int32_t kind);
    void Animate();
    void Render(IDirect3DDevice8* device);
    void RenderFaded(IDirect3DDevice8* device, float alpha);
    void Release();

    CTransform m_Transform;
    CFishBody m_Body;
    CModel* m_HeadModel = nullptr; // owned by the model library
    CFishFins m_PectoralFins;
    CFishBackFins m_BackFins;
    int32_t m_BodyCode = 10;
    uint32_t m_SwayIndex = 0;
};
