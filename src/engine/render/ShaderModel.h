// The fish body: a skinned model whose file matrices are taken as they
// stand, posed by the swim animator through its bone arrays.
#pragma once

#include "engine/render/XModel.h"

class CShaderModel : public CXModel {
public:
    void ReadFrameMatrix(IDirectXFileData* data, CXFrame* frame) override;
    ~CShaderModel() override;

    // Finds the skinned part once; later calls keep the first result.
    // Returns 0 when the model has no mesh part.
    int FindSkinnedContainer();
    void Release();

    int32_t m_SetupDone = 0;
};
