// The lamp on the boat at the night spots: an additive light beam ahead of
// the boat and a flare sprite at the lamp.
#pragma once

#include <cstdint>

#include "engine/render/Billboard.h"
#include "engine/render/Transform.h"
#include "host/gfx/D3D8.h"

class CModel;
class CModelLibrary;
class CTextureLibrary;

class CBoatLamp {
public:
    CBoatLamp();

    // "spot.xop", "spot2.xop" and "flare.dds" from "data\cmn\"; 1 or 0.
    int Load(IDirect3DDevice8* device, CModelLibrary* models, CTextureLibrary* textures);
    // The beam, added to the picture; returns the last state call's result.
    HRESULT DrawBeam(IDirect3DDevice8* device);
    // The flare, after DrawBeam has rebuilt the world matrix.
    void DrawFlare(IDirect3DDevice8* device);
    // Beam and flare together (the underwater pass).
    void Draw(IDirect3DDevice8* device);
    void Release();

    // The flare's position: 3.05 ahead of and 0.705 above the lamp, by the
    // world matrix as last rebuilt.
    D3DXVECTOR3 FlarePosition() const;

    CTransform m_Placement;
    CModel* m_BeamModel = nullptr;
    // Loaded with the beam (the load fails without it) but not drawn.
    CModel* m_SecondBeamModel = nullptr;
    CBillboardStrip m_Flare;

private:
    void DrawBeamModel(IDirect3DDevice8* device);
    void DrawFlareSprite(IDirect3DDevice8* device);
};
