// A model from the model library with a world matrix of its own: the
// stage's fixed meshes and the lake bottom. The world matrix starts as the
// z mirror diag(1, 1, -1, 1), which turns the model data's handedness
// round; the owner may overwrite it.
#pragma once

#include "host/dx/DxMath.h"
#include "host/gfx/D3D8.h"

class CModel;
class CModelLibrary;
class CTextureLibrary;

class CStaticModel {
public:
    CStaticModel();

    // Gets the named .xop from the library (managed pool, one mip level).
    // Returns 1 if a model came back, else 0.
    int Load(IDirect3DDevice8* device, const char* name, CModelLibrary* models, CTextureLibrary* textures);
    // Sets the world matrix and draws the model; the owner sets the render
    // states. Nothing is drawn before a model was loaded.
    void Draw(IDirect3DDevice8* device);

    CModel* m_Model = nullptr; // owned by the model library
    D3DXMATRIX m_World;
};
