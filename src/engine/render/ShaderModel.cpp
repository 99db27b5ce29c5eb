/*
 * Stores each file matrix unchanged as the frame's local one, and searches for the first mesh part
 * only once, remembering a miss too.
 */
#include "engine/render/ShaderModel.h"

void CShaderModel::ReadFrameMatrix(IDirectXFileData* data, CXFrame* frame) { ReadFileMatrix(data, &frame->m_Local); }

CShaderModel::~CShaderModel() { Release(); }

int CShaderModel::FindSkinnedContainer()
{
    if (!m_SetupDone) {
        m_SkinnedPart = FindFirstPart();
        m_SetupDone = 1;
    }
    return m_SkinnedPart != nullptr ? 1 : 0;
}

void CShaderModel::Release()
{
    m_SkinnedPart = nullptr;
    FreeFrames();
}
