// The turning emblem in the top-left panel of the menu screens, the save and
// load scenes and the name entry: the spinner blade "kaiten.xop" of
// "data\shuhen\" (packs "rot.mpk" and "rot.tpk"), held by the shared model
// library, seen through a camera of its own in the 1024 by 512 target the
// screens draw into. It lives in the managed pool: a device reset leaves it
// as it is.
#pragma once

#include "engine/render/Camera.h"
#include "host/dx/DxMath.h"
#include "host/gfx/D3D8.h"

class CModel;
class CModelLibrary;
class CTextureLibrary;

class CMenuEmblem {
public:
    // Gets the model through the shared libraries, whose folders are left at
    // "data\shuhen\" and pack names cleared. Without it nothing draws.
    void Load(IDirect3DDevice8* device, CModelLibrary& models, CTextureLibrary& textures);
    // Back to its resting tilt and place, the camera at the origin; the
    // camera's view goes to the device, after its projection when asked.
    void Place(IDirect3DDevice8* device, bool withProjection);
    // One step of its turn about its upright axis.
    void Turn();
    // Culls clockwise, sets the camera and the emblem's place on the device
    // and draws it. The caller has turned z off (the targets have no depth
    // surface) and puts the culling back when it needs to.
    void Draw(IDirect3DDevice8* device);

    bool IsLoaded() const { return m_Model != nullptr; }

private:
    CModel* m_Model = nullptr; // the shared model library's
    D3DXMATRIX m_World;
    CCamera m_Camera;
};
