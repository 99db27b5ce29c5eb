// The marker on the water that the lure is cast at: a spinning mark, a
// bobbing point and a range strip from the angler to the mark. The stage
// moves it; this class spins and draws it and reports the mouse grabbing
// and letting go of it.
#pragma once

#include <cstdint>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Transform.h"
#include "host/gfx/D3D8.h"

class CKeyMouseInput;
class CModel;
class CModelLibrary;
class CTextureLibrary;

class CCastTarget {
public:
    CCastTarget();

    int Load(IDirect3DDevice8* device, CModelLibrary* models, CTextureLibrary* textures);
    // frame is the angler's frame on the water; the camera comes as a copy.
    void Update(CKeyMouseInput* input, const D3DXMATRIX& frame, CCamera camera);
    void Draw(IDirect3DDevice8* device);
    // The marker put at a point on the water.
    void PlaceAt(const D3DXVECTOR3& at) { m_Placement.m_Position = at; }

    CTransform m_Placement;
    CLight m_LitLight;
    CLight m_DimLight;
    int32_t m_Blocked = 0;
    int32_t m_ReleaseRequest = 0;
    int32_t m_Dragging = 0;
    D3DXMATRIX m_RangeMatrix;
    int32_t m_SpinDeg = 0;

private:
    CModel* m_MarkModel = nullptr;
    CModel* m_RangeModel = nullptr;
    CModel* m_PointModel = nullptr;
};
