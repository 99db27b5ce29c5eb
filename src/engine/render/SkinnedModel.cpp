/*
 * Skins a mesh on the CPU and reads its first six vertices back as two triples of points, from
 * which attachment matrices are built. PrepareSkin must succeed first; then UpdatePose refreshes
 * the points after each pose change, and the matrix getters use the latest ones.
 */
#include "engine/render/SkinnedModel.h"

#include <cstring>

#include "engine/render/Transform.h"

namespace {

constexpr uint32_t MARKER_STRIDE = 36;
constexpr uint32_t MARKER_COUNT = 6;

} // namespace

CSkinnedModel::~CSkinnedModel() { Release(); }

int CSkinnedModel::PrepareSkin()
{
    m_SkinnedPart = FindFirstPart();
    m_BoneMatrices.clear();
    if (m_SkinnedPart == nullptr || m_SkinnedPart->DrawMesh() == nullptr ||
        m_SkinnedPart->DrawMesh()->GetNumVertices() < MARKER_COUNT ||
        m_SkinnedPart->DrawMesh()->GetNumBytesPerVertex() != MARKER_STRIDE) {
        // Clearing the part makes UpdatePose return early instead of reading vertices of another
        // layout.
        m_SkinnedPart = nullptr;
        return 0;
    }
    m_BoneMatrices.resize(m_SkinnedPart->SkinMesh()->GetNumBones());
    return 1;
}

void CSkinnedModel::UpdatePose()
{
    CXMeshPart* part = m_SkinnedPart;
    // On this return, or a failed lock below, the points of the last good update stay.
    if (part == nullptr || part->DrawMesh() == nullptr || m_BoneMatrices.size() != part->m_BoneCount) {
        return;
    }
    for (uint32_t k = 0; k < part->m_BoneCount; ++k) {
        // With row vectors the left matrix applies first: the offset takes a vertex into the
        // bone's space, then the combined matrix poses it.
        D3DXMatrixMultiply(&m_BoneMatrices[k], &part->BoneOffsetMatrices()[k], part->BoneCombined()[k]);
    }
    part->SkinMesh()->UpdateSkinnedMesh(m_BoneMatrices.data(), part->m_BoneCount, nullptr, part->DrawMesh());
    uint8_t* vertices = nullptr;
    if (FAILED(part->DrawMesh()->LockVertexBuffer(D3DLOCK_READONLY, &vertices))) {
        return;
    }
    // Vertex order 0..5 holds A0, A2, A1, B0, B1, B2.
    static const int slot[MARKER_COUNT] = {0, 2, 1, 3, 4, 5};
    for (uint32_t v = 0; v < MARKER_COUNT; ++v) {
        // The position is the first 12 bytes of a vertex. Vertex 1, at byte 36, goes to slot 2,
        // which is A2.
        std::memcpy(&m_Attach[slot[v]], vertices + v * MARKER_STRIDE, 12);
    }
    part->DrawMesh()->UnlockVertexBuffer();
}

D3DXMATRIX* CSkinnedModel::AttachMatrix(D3DXMATRIX* out, const D3DXVECTOR3& p0, const D3DXVECTOR3& p1,
                                        const D3DXVECTOR3& p2)
{
    CTransform t;
    // With p0 (1, 0, 0), p1 (1, 2, 0) and p2 (1, 0, 3), up becomes (0, 1, 0) and the look
    // direction is (0, 0, 3), passed on at its full length.
    D3DXVECTOR3 up = p1 - p0;
    D3DXVec3Normalize(&up, &up);
    t.LookAt(p2 - p0, up);
    t.m_Position = p0;
    *out = *t.GetWorldMatrix();
    return out;
}

D3DXMATRIX* CSkinnedModel::GetAttachMatrixA(D3DXMATRIX* out) const
{
    return AttachMatrix(out, m_Attach[0], m_Attach[1], m_Attach[2]);
}

D3DXMATRIX* CSkinnedModel::GetAttachMatrixB(D3DXMATRIX* out) const
{
    return AttachMatrix(out, m_Attach[3], m_Attach[4], m_Attach[5]);
}

void CSkinnedModel::Release()
{
    m_SkinnedPart = nullptr;
    m_BoneMatrices.clear();
    FreeFrames();
}
