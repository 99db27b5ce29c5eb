// The soft plastic baits (category 8, the grub of model 10; category 9, the
// worm of model 24): a skinned body bent by a chain of segments behind the
// head. The head follows the line; the segments hang, trail and collide
// with the bed, the structures and the shore, and the grub's tail kicks in a
// turning wiggle while it is worked. It sinks steadily, falls nose down and
// turns smoothly rather than at once. It has no hooks.
#pragma once

#include <cstdint>
#include <memory>

#include "world/tackle/Lure.h"

class CLureMesh;

struct SoftLureSegment {
    D3DXVECTOR3 position{0, 0, 0};
    D3DXVECTOR3 previous{0, 0, 0};
    D3DXVECTOR3 velocity{0, 0, 0};
    float restLength = 0; // to the next segment at rest
};

// Fewer segments leave no room for the tail's kick.
constexpr int32_t SOFT_LURE_MIN_SEGMENTS = 5;

class CSoftLure : public CLure {
public:
    int Load(IDirect3DDevice8* device, int32_t model, CModelLibrary* models, CTextureLibrary* textures) override;
    void UpdateAttachments() override;
    void UpdateAttachmentsInScene(const CCollisionMesh* obstacles, const CLakeBottom* bottom,
                                  const CStructureSet* structures) override;
    void UpdatePhysics(const D3DXVECTOR3& pull, const D3DXVECTOR3& rodTip, CWaterEffects* effects, CGameSound* sound,
                       int32_t approaching) override;
    void Draw(IDirect3DDevice8* device) override;
    void Release() override;
    void ResetAttachments() override;
    void SetGroundContact(int32_t flag) override { m_GroundContact = flag; }

    // The skinned body (owned by the model library), null until loaded.
    CLureMesh* Body() { return m_Body; }
    const CLureMesh* Body() const { return m_Body; }
    // Segment i of the body's chain, i below m_SegmentCount.
    const SoftLureSegment& Segment(int32_t i) const { return m_Segments[i]; }

    D3DXVECTOR3 m_PrevPosition{0, 0, 0};
    int32_t m_SegmentCount = 0;
    float m_WigglePhase = 0;
    int32_t m_TailKick = 0;
    int32_t m_Wriggling = 0;
    int32_t m_GroundContact = 0;
    int32_t m_AppealStep = 0;

private:
    std::unique_ptr<CTransform[]> m_SegmentFrames;
    std::unique_ptr<D3DXVECTOR3[]> m_RestChain;
    std::unique_ptr<SoftLureSegment[]> m_Segments;

    void PinHead();
    void Relax(float k);
    void LimitBend(float halfAngle);
    void PoseFrames(float keep, bool stillVelocities);
    void Integrate(float gravityWater);

    CLureMesh* m_Body = nullptr;
    IDirect3DTexture8* m_Reflection = nullptr; // owned by the texture library
    D3DXVECTOR3 m_Head0{0, 0, 0};
    D3DXVECTOR3 m_Head1{0, 0, 0};
};
