// The holder of a spot's "ln.xop" scenery model.
#pragma once

#include "host/gfx/D3D8.h"

class CModel;
class CModelLibrary;
class CTextureLibrary;

class CLnModel {
public:
    // From the libraries' current folder and pack; 1 when it is there.
    int Load(IDirect3DDevice8* device, CModelLibrary* models, CTextureLibrary* textures);
    void Draw(IDirect3DDevice8* device);

    CModel* m_Model = nullptr;
};
