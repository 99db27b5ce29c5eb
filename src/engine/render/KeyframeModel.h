// The angler's visible figure: a skinned model posed from the motion file
// and drawn with its own skinning.
#pragma once

#include "engine/render/XModel.h"

class CKeyframeModel : public CXModel {
public:
    ~CKeyframeModel() override;

    // Returns 0 when the model has no mesh part.
    int FindSkinnedContainer();
    // Clears the two state values; the arguments are not used.
    void Reset(int32_t a, int32_t b);
    void Release();

    int32_t m_State0 = 0;
    int32_t m_State1 = 0;
};
