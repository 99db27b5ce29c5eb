// The steering dial that floats in front of the camera while the player
// moves the boat: a ring with a spinning inner model and a ball that marks
// the steering angle. Dragging with the mouse sets the angle; the button in
// its middle ends the boat phase through the cast flag.
#pragma once

#include <cstdint>

#include "engine/render/Billboard.h"
#include "engine/render/Light.h"
#include "engine/render/Transform.h"
#include "engine/ui/IntRect.h"
#include "host/gfx/D3D8.h"

class CKeyMouseInput;
class CModel;
class CModelLibrary;
class CTextureLibrary;

enum CastDialState : int32_t {
    CAST_DIAL_OPENING = 0,
    CAST_DIAL_OPEN = 1,
    CAST_DIAL_CLOSING = 2,
    CAST_DIAL_CLOSED = 3,
};

// Maps camera-space reflection vectors onto "ref.dds".
extern const D3DXMATRIX g_DialTexMatrix;

class CCastDial {
public:
    CCastDial();
    ~CCastDial();
    CCastDial(const CCastDial&) = delete;
    CCastDial& operator=(const CCastDial&) = delete;

    int Load(IDirect3DDevice8* device, CModelLibrary* models, CTextureLibrary* textures);
    // Places the dial before the camera and runs its states; only the world
    // matrix of the camera is used.
    void Update(CKeyMouseInput* input, D3DXMATRIX projection, D3DXMATRIX view, D3DXMATRIX cameraWorld);
    void Reset();
    void Close();
    void Draw(IDirect3DDevice8* device);
    HRESULT RestoreDeviceObjects(IDirect3DDevice8* device);
    void Release();

    CTransform m_Placement;
    CBillboardStrip m_Ball;
    CLight m_Light;
    float m_SteerAngle = 0;
    float m_Fade = 0;
    float m_DialScaleX = 1;
    float m_DialScaleY = 1;
    int32_t m_DialState = CAST_DIAL_OPENING;
    int32_t m_SpinDeg = 0;
    int32_t m_Dragging = 0;
    int32_t m_CastFlag = 0;
    CIntRect m_DragRect;
    CIntRect m_ButtonRect;

private:
    CModel* m_RingModel = nullptr;
    CModel* m_SpinModel = nullptr;
    IDirect3DTexture8* m_ReflectionTexture = nullptr;

    void LayOut(IDirect3DDevice8* device);
};
