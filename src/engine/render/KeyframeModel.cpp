/*
 * Remembers the model's first part for skinning and lets go of it together with the frames.
 */
#include "engine/render/KeyframeModel.h"

CKeyframeModel::~CKeyframeModel() { Release(); }

int CKeyframeModel::FindSkinnedContainer()
{
    m_SkinnedPart = FindFirstPart();
    return m_SkinnedPart != nullptr ? 1 : 0;
}

void CKeyframeModel::Reset(int32_t, int32_t)
{
    m_State0 = 0;
    m_State1 = 0;
}

void CKeyframeModel::Release()
{
    // Cleared first, so no pointer outlasts the frames.
    m_SkinnedPart = nullptr;
    FreeFrames();
}
