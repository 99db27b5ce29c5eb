// The fish's two fin pairs: the pectoral fins "fin_l.xop" / "fin_r.xop"
// hinged at (+-0.6, 0.18, 0) and the back (pelvic) fins "bfin_l.xop" /
// "bfin_r.xop" hinged at (+-0.45, -0.85, 0). Both flap while the fish cruises,
// backs or recoils and fold while it darts, glides or turns; the back fins
// beat more gently.
#pragma once

#include <cstdint>

#include "engine/render/Transform.h"
#include "host/gfx/D3D8.h"

class CModel;
class CModelLibrary;
class CTextureLibrary;

class CFishFins {
public:
    CFishFins();

    int Load(IDirect3DDevice8* device, CModelLibrary* models, CTextureLibrary* textures);
    void Update(const D3DXMATRIX& parent);
    void Draw(IDirect3DDevice8* device);
    void DrawFaded(IDirect3DDevice8* device, float alpha);

    CTransform m_LeftTransform;
    CTransform m_RightTransform;
    D3DXMATRIX m_LeftWorld;
    D3DXMATRIX m_RightWorld;
    D3DXVECTOR3 m_LeftHinge;
    D3DXVECTOR3 m_RightHinge;
    float m_YawLeft = 0;
    float m_YawRight = 0;
    float m_RollLeft = 0;
    float m_RollRight = 0;
    int32_t m_Code = 0;
    uint32_t m_Phase = 0;

protected:
    CModel* m_Left = nullptr; // owned by the model library
    CModel* m_Right = nullptr;

    CFishFins(const char* left, const char* right, const D3DXVECTOR3& leftHinge);
    int LoadPair(IDirect3DDevice8* device, CModelLibrary* models, CTextureLibrary* textures);
    // Each fin about its hinge by its yaw and roll, then into the parent.
    void PlaceFins(const D3DXMATRIX& parent);

    const char* m_LeftName;
    const char* m_RightName;
};

class CFishBackFins : public CFishFins {
public:
    CFishBackFins();

    int Load(IDirect3DDevice8* device, CModelLibrary* models, CTextureLibrary* textures);
    void Update(const D3DXMATRIX& parent);
};
