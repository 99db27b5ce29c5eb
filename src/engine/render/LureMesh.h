// The soft lure's bending body: a chain of bone frames, head first, each
// bone's local translation the offset of its joint from the one before.
// The file matrices are taken as they stand.
#pragma once

#include "engine/render/XModel.h"

class CTransform;

class CLureMesh : public CXModel {
public:
    void ReadFrameMatrix(IDirectXFileData* data, CXFrame* frame) override;
    ~CLureMesh() override;

    // Returns 0 when the model has no mesh part.
    int FindSkinnedContainer();
    // The rest pose of the chain; sets the segment count (bones - 1).
    void BuildBonePalette();
    // Writes the segment count joint positions of the rest chain.
    void GetBoneChain(D3DXVECTOR3* out);
    // Bends segment i by transforms[i]'s orientation and skins the body.
    void UpdateBones(const CTransform* transforms);
    void Release();

    int32_t m_SegmentCount = 0;

private:
    void ComposeChain();
};
