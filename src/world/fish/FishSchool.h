// Every fish of one outing at one lake spot. The stage loads the school once
// per outing from the spot's positions file with a share of active fish and
// drives it every frame of the play phases, in this order: the lure
// interplay (while the lure is in the water), the free-swim pass, the ground
// and the structure collision passes; the spot's render passes draw it.
//
// The engaged fish (engaged >= 0) is the one the stage deals with: the strike
// roll or the nibble picks it. Every operation on it does nothing while none
// is engaged.
//
// The collision passes take any query object with the two queries of the
// lake bottom or the structures:
//   int SphereQuery(const D3DXVECTOR3& centre, float radius, D3DXVECTOR3* contact,
//                   D3DXVECTOR3* normal, float* distance)   (CLakeBottom)
//   int SegmentQuery(const D3DXVECTOR3& start, const D3DXVECTOR3& end,
//                    D3DXVECTOR3* point, D3DXVECTOR3* normal, float* distance)
//   HitSphere / HitSegment, the same arguments                  (CStructureSet)
#pragma once

#include <cstdint>
#include <memory>

#include "engine/platform/GameRandom.h"
#include "world/environment/WaterEffects.h"
#include "world/fish/Fish.h"

class CModelLibrary;
class CPlayerProfile;
class CTextureLibrary;
class CWaterEffects;

// The distance below which an unaware fish notices the lure, by weather
// (0 fine, 1 cloudy, 2 rain) and lure slot 0 to 9.
extern const float g_FishNoticeRadius[3][10];

class CFishSchool {
public:
    CFishSchool() = default;
    ~CFishSchool();
    CFishSchool(const CFishSchool&) = delete;
    CFishSchool& operator=(const CFishSchool&) = delete;

    // Spawns the school from spotFolder's positions file, activePercent of
    // the ordinary fish active. 0, or negative on a failure (the file
    // missing or broken, a fish's parts missing): the school is left empty.
    // The libraries' pack names are cleared afterwards.
    int Load(IDirect3DDevice8* device, CPlayerProfile* profile, const char* spotFolder, CModelLibrary* models,
             CWaterEffects* waterEffects, CTextureLibrary* textures, int32_t activePercent);
    void ApplyDepthCondition(int32_t condition);
    void UpdateFreeSwim(const D3DXMATRIX& view, int32_t viewMode);
    template <class LakeBottom>
    void CollideGround(LakeBottom& lakeBottom);
    template <class StructureSet>
    void CollideStructures(StructureSet& structures);
    void Draw(IDirect3DDevice8* device, uint32_t aboveSurfacePass);
    void DrawFull(IDirect3DDevice8* device);
    void Release();

    // ---- the lure interplay ----
    void UpdateLureInterplay(int32_t lureSlot, const D3DXVECTOR3& lure, const D3DXVECTOR3& rodTip,
                             const D3DXVECTOR3& boat, float lineLength, float* tensionOut);
    int RollStrike(const D3DXVECTOR3& lure);
    int BeginNibble(const D3DXVECTOR3& lure, uint32_t repick);
    int IsEngagedFishBiting() const;
    int IsEngagedFishHolding() const;
    int AnyApproaching() const;
    void DropApproaching();
    void SetHook(const D3DXMATRIX& boatWorld);
    void ForceHook();
    // 1 with the engaged fish's transform copied, 0 when none is engaged.
    int GetEngagedFishTransform(CTransform* out) const;
    void Land(const D3DXMATRIX& pose);
    void UpdateLanded(const D3DXVECTOR3& point);
    void Respawn();
    void ResetAll();

    // The fish at the index engaged: the one the stage deals with.
    void Engage(uint32_t i) { m_Engaged = static_cast<int32_t>(i); }
    // The engaged fish, or null.
    CFish* EngagedFish();
    const CFish* EngagedFish() const;
    CFish* FishAt(uint32_t i) { return i < m_Count ? &m_Fish[i] : nullptr; }
    const CFish* FishAt(uint32_t i) const { return i < m_Count ? &m_Fish[i] : nullptr; }

    uint32_t m_Count = 0;
    int32_t m_Engaged = -1;
    int32_t m_DepthCondition = -1;
    uint32_t m_LetGo = 0;
    D3DXVECTOR3 m_RunTo{0, 0, 0};

private:
    CWaterEffects* m_WaterEffects = nullptr;
    CPlayerProfile* m_Profile = nullptr;
    std::unique_ptr<CFish[]> m_Fish;
    // UpdateFreeSwim's list of the fully visible fish, room for every fish.
    std::unique_ptr<uint32_t[]> m_FullyVisible;

    void SandPuff(const D3DXVECTOR3& at)
    {
        if (m_WaterEffects) {
            m_WaterEffects->SpawnSandPuff(at.x, at.y, at.z);
        }
    }
    // p pushed away from q to 0.3 apart (coincident points: no push).
    static void Separate(D3DXVECTOR3& p, const D3DXVECTOR3& q);
    // The pass's response to a touch: the fish recoils or keeps its action,
    // and a fish on the line is not lifted toward the surface.
    void RespondToContact(CFish& f, const D3DXVECTOR3& contact, const D3DXVECTOR3& normal, float distance, float push,
                          bool keepDepthOnlyFromDeep);
};

// ---- the collision passes --------------------------------------------------------

template <class LakeBottom>
void CFishSchool::CollideGround(LakeBottom& bottom)
{
    for (uint32_t i = 0; i < m_Count; ++i) {
        CFish& f = m_Fish[i];
        if (!f.m_Active || !f.m_VisibleFull) {
            continue;
        }
        const float radius = f.m_LureState == FISH_NIBBLING ? 0.03f : 0.1f;
        D3DXVECTOR3 point, normal;
        float distance = 0;
        if (bottom.SegmentQuery(f.m_PreviousPosition, f.m_Transform.m_Position, &point, &normal, &distance)) {
            f.m_Transform.m_Position = point + normal * 0.03f;
        }
        if (bottom.SphereQuery(f.m_Transform.m_Position, radius, &point, &normal, &distance)) {
            RespondToContact(f, point, normal, distance, radius - distance, true);
            f.m_Transform.GetWorldMatrix();
            if ((GameRand() & 7) == 0) {
                SandPuff(point);
            }
        }
        if (f.m_LureState == FISH_UNAWARE) {
            D3DXVECTOR3 ahead = f.PointAhead(20.0f);
            if (bottom.SegmentQuery(f.m_Transform.m_Position, ahead, &point, &normal, &distance)) {
                f.OnObstacleAhead(distance);
            }
        } else if (f.m_LureState == FISH_HOOKED) {
            D3DXVECTOR3 ahead = f.PointAhead(150.0f);
            ahead.y = f.m_Transform.m_Position.y;
            if (bottom.SegmentQuery(f.m_Transform.m_Position, ahead, &point, &normal, &distance)) {
                f.MarkContact();
            }
        }
    }
}

template <class StructureSet>
void CFishSchool::CollideStructures(StructureSet& structures)
{
    for (uint32_t i = 0; i < m_Count; ++i) {
        CFish& f = m_Fish[i];
        if (!f.m_Active || !f.m_VisibleFull) {
            continue;
        }
        D3DXVECTOR3 point, normal;
        float distance = 0;
        if (structures.HitSphere(f.m_Transform.m_Position, 0.1f, &point, &normal, &distance)) {
            RespondToContact(f, point, normal, distance, 0.1f - distance, false);
            if ((GameRand() & 15) == 0) {
                SandPuff(point);
            }
        }
        if (f.m_LureState == FISH_UNAWARE) {
            D3DXVECTOR3 ahead = f.PointAhead(20.0f);
            if (structures.HitSegment(f.m_Transform.m_Position, ahead, &point, &normal, &distance)) {
                f.OnObstacleAhead(distance);
            }
        } else if (f.m_LureState == FISH_HOOKED) {
            D3DXVECTOR3 ahead = f.PointAhead(150.0f);
            ahead.y = f.m_Transform.m_Position.y;
            if (structures.HitSegment(f.m_Transform.m_Position, ahead, &point, &normal, &distance)) {
                f.MarkContact();
            }
        }
    }
}
