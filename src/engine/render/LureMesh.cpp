#include "engine/render/LureMesh.h"

#include "engine/render/Transform.h"

void CLureMesh::ReadFrameMatrix(IDirectXFileData* data, CXFrame* frame) { ReadFileMatrix(data, &frame->m_Local); }

CLureMesh::~CLureMesh() { Release(); }

int CLureMesh::FindSkinnedContainer()
{
    m_SkinnedPart = FindFirstPart();
    return m_SkinnedPart != nullptr ? 1 : 0;
}

// Parents stand before their children in the list, so one pass carries
// every pose down the chain.
void CLureMesh::ComposeChain()
{
    for (CXFrame* frame : m_Frames) {
        if (frame->Parent()) {
            D3DXMatrixMultiply(&frame->m_Combined, &frame->m_Combined, &frame->Parent()->m_Combined);
        }
    }
}

void CLureMesh::BuildBonePalette()
{
    m_SegmentCount = 0;
    if (m_SkinnedPart == nullptr) {
        return;
    }
    for (CXFrame* frame : m_Frames) {
        frame->m_Combined = frame->m_Local;
    }
    ComposeChain();
    m_SegmentCount = static_cast<int32_t>(m_SkinnedPart->m_BoneCount) - 1;
}

void CLureMesh::GetBoneChain(D3DXVECTOR3* out)
{
    for (int32_t i = 0; i < m_SegmentCount; ++i) {
        const D3DXMATRIX& local = *m_SkinnedPart->BoneLocal()[i];
        out[i] = D3DXVECTOR3(local._41, local._42, local._43);
        if (i > 0) {
            out[i] += out[i - 1];
        }
    }
}

void CLureMesh::UpdateBones(const CTransform* transforms)
{
    if (m_SkinnedPart == nullptr) {
        return;
    }
    // Frames the segments do not drive (the chain's last bone among them)
    // start from their rest matrix on every call, so nothing accumulates.
    for (CXFrame* frame : m_Frames) {
        frame->m_Combined = frame->m_Local;
    }
    for (int32_t i = 0; i < m_SegmentCount; ++i) {
        D3DXMatrixMultiply(m_SkinnedPart->BoneCombined()[i], &transforms[i].m_Orientation,
                           m_SkinnedPart->BoneLocal()[i]);
    }
    ComposeChain();
    UpdateSkin();
}

void CLureMesh::Release()
{
    m_SkinnedPart = nullptr;
    m_SegmentCount = 0;
    FreeFrames();
}
