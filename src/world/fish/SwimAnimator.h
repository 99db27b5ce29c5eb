// The procedural swim of a skinned fish body: a sine wave runs down the tail
// bones (the tail beat) and three front bones turn and sway; the animator
// then builds the skinning matrices the body is drawn with.
//
// A body needs at least 12 bones: the wave runs over bones 1 to count - 7
// (count = bones - 1) and the turn poses bones 6 to 11. Every update poses
// the bones afresh from their rest locals (a bone's combined matrix is its
// pose times its parent's combined), so nothing accumulates from frame to
// frame or from one fish to the next on the shared model. The skin array
// holds one matrix per bone, all computed.
#pragma once

#include <cstdint>
#include <vector>

#include "host/dx/DxMath.h"

class CShaderModel;
class CXFrame;

constexpr uint32_t SWIM_MIN_BONES = 12;

class CSwimAnimator {
public:
    CSwimAnimator();
    ~CSwimAnimator();
    CSwimAnimator(const CSwimAnimator&) = delete;
    CSwimAnimator& operator=(const CSwimAnimator&) = delete;

    // Attaches a loaded model's skinned part; 0 when it has none or fewer
    // than SWIM_MIN_BONES bones.
    int Bind(CShaderModel* model);
    void Configure(float speed, float amplitudeDegrees, float maxStepDegrees, float phaseStep);
    // Returns the quarter of the swim cycle just entered (0 to 3), or -1.
    int Update(uint32_t ticks);
    void TurnBones(float sway, float turnTarget);
    void ComputeSkinMatrices();
    void Release();

    const D3DXMATRIX* SkinMatrices() const { return m_SkinMatrices.data(); }
    uint32_t SkinMatrixCount() const { return static_cast<uint32_t>(m_SkinMatrices.size()); }
    // The pose of bone i relative to its parent (rest when untouched).
    const D3DXMATRIX& Pose(uint32_t i) const { return m_Pose[i]; }

    float m_Speed;
    float m_Amplitude;
    float m_MaxStep;
    float m_PhaseStep;
    std::vector<float> m_Angles;
    int32_t m_Quarter = -1;
    float m_TurnFront = 0;
    float m_TurnBack = 0;
    uint32_t m_Phase = 0;
    uint32_t m_Count = 0; // bones - 1

private:
    CShaderModel* m_Model = nullptr; // the bound model, the model library's

    // Combined matrices of every frame from the poses, parents first.
    void ComposeFrames();

    std::vector<D3DXMATRIX*> m_Current;     // per bone, its frame's combined matrix
    std::vector<const D3DXMATRIX*> m_Rest;  // per bone, its frame's rest local
    const D3DXMATRIX* m_Offsets = nullptr;  // per bone
    std::vector<D3DXMATRIX> m_Pose;         // per bone, its local as posed now
    std::vector<CXFrame*> m_BoneFrame;      // per bone, its frame
    std::vector<D3DXMATRIX> m_SkinMatrices; // per bone
};
