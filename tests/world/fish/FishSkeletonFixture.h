// A fish skeleton made in code, without a file: a CShaderModel whose one mesh
// part has the body's bones (0 the centre, 1 to 5 the tail chain 0.4 apart
// along -z, 6 to 11 the front chain 0.1 apart along +z, 12 a spare), each a
// translation from its parent, with the inverse rest placements as offsets.
// The part has no skin mesh: it is for posing only.
#pragma once

#include <vector>

#include "engine/render/ShaderModel.h"

inline int FishFixtureParent(int b) { return b == 0 ? -1 : (b == 1 || b == 6 || b == 12) ? 0 : b - 1; }

inline D3DXVECTOR3 FishFixtureBonePosition(int b)
{
    if (b >= 1 && b <= 5) return D3DXVECTOR3(0, 0, -0.4f * static_cast<float>(b));
    if (b >= 6 && b <= 11) return D3DXVECTOR3(0, 0, 0.1f * static_cast<float>(b - 6));
    return D3DXVECTOR3(0, 0, 0);
}

class FishSkeletonFixture {
public:
    explicit FishSkeletonFixture(int bones = 13) : m_Offsets(static_cast<size_t>(bones))
    {
        auto* root = new CXFrame; // holds the part, as the files do
        root->m_Name = "Fish";
        m_Model.AddFrame(root);
        auto* part = new CXMeshPart;
        root->AddPart(part);
        part->m_BoneCount = static_cast<uint32_t>(bones);
        std::vector<CXFrame*> frames(static_cast<size_t>(bones));
        for (int b = 0; b < bones; ++b) {
            auto* f = new CXFrame;
            f->m_Name = "Bone" + std::to_string(b);
            int parent = b < 13 ? FishFixtureParent(b) : b - 1;
            f->SetParent(parent < 0 ? root : frames[static_cast<size_t>(parent)]);
            D3DXVECTOR3 p = FishFixtureBonePosition(b),
                        q = parent < 0 ? D3DXVECTOR3(0, 0, 0) : FishFixtureBonePosition(parent);
            D3DXMatrixTranslation(&f->m_Local, p.x - q.x, p.y - q.y, p.z - q.z);
            D3DXMatrixTranslation(&m_Offsets[static_cast<size_t>(b)], -p.x, -p.y, -p.z);
            frames[static_cast<size_t>(b)] = f;
            m_Model.AddFrame(f);
            part->AddBone(&f->m_Combined, &f->m_Local);
        }
        part->SetBoneOffsets(m_Offsets.data());
    }

    CShaderModel* Model() { return &m_Model; }
    CXFrame* Bone(int b) { return m_Model.Frames()[static_cast<size_t>(b) + 1]; }

private:
    std::vector<D3DXMATRIX> m_Offsets;
    CShaderModel m_Model;
};
