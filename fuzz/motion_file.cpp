// Motion files (.xak, expanded): the track reader over a model with a few
// named frames, then the motion index and a pose at a few key times.
#include <cstddef>
#include <cstdint>

#include "engine/render/XModel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 0xFFFFFFFFu) {
        return 0;
    }
    CXModel model;
    const char* names[] = {"Hips", "Spine", "R_Arm", "NoName_004"};
    CXFrame* parent = nullptr;
    for (const char* name : names) {
        auto* f = new CXFrame;
        f->m_Name = name;
        f->SetParent(parent);
        model.AddFrame(f);
        parent = f;
    }
    if (model.ReadMotionData(data, static_cast<uint32_t>(size))) {
        const uint32_t starts[] = {0, 300, 14700, 141000, 0xFFFFFFFFu};
        model.BuildMotionIndex(starts, 5);
        for (uint32_t m = 0; m < 6; ++m) {
            model.m_KeyTime = m * 1000;
            model.Animate(m);
            model.BlendPoses(m, 0.5f);
        }
    }
    return 0;
}
