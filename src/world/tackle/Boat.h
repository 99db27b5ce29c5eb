// The angler's boat: hull and outboard engine, each in two models, one drawn
// above the waterline and one below it. It gives the stage fixed points and
// frames on the boat: four hull points for the shore test, the casting deck
// and the two seats where the angler lands a fish.
#pragma once

#include <cstdint>

#include "engine/render/Transform.h"
#include "host/gfx/D3D8.h"

class CModel;
class CModelLibrary;
class CTextureLibrary;

// In the boat models' own space: 0 and 1 at the bow, 2 and 3 at the stern.
extern const D3DXVECTOR3 g_BoatPoints[4];

class CBoat {
public:
    CBoat();

    // The four models from "Data\Boat\"; 1, or 0 when one is missing.
    int Load(IDirect3DDevice8* device, CModelLibrary* models, CTextureLibrary* textures);
    // The world position of hull point index (0 to 3) by the world matrix as
    // last rebuilt.
    D3DXVECTOR3 GetPoint(int32_t index) const;
    // Where the angler stands to cast.
    D3DXMATRIX GetDeckMatrix() const;
    // Side 0 the right seat, any other the left, facing outward.
    D3DXMATRIX GetSeatMatrix(int32_t side) const;
    void Draw(IDirect3DDevice8* device);
    void DrawBelow(IDirect3DDevice8* device);

    CTransform m_Placement;
    D3DXMATRIX m_EngineMatrix;

private:
    CModel* m_HullModel = nullptr;
    CModel* m_HullBelowModel = nullptr;
    CModel* m_EngineModel = nullptr;
    CModel* m_EngineBelowModel = nullptr;

    void DrawModels(IDirect3DDevice8* device, CModel* hull, CModel* engine);
};
