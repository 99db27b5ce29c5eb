// One fish of a lake spot: its placement, its animated parts and the
// behaviour record the school and the stage read and drive. A fish always
// performs one swim action (a short behaviour with its own speed, turning
// and duration, ending itself) and sits in one lure state, owned by the
// school. Four behaviours move it one frame step at a time: free swimming,
// chasing the lure, fighting on the hook and hanging landed; each ends with
// the same settle step (momentum, depth rule, world matrix, parts).
//
// Forward steps of the behaviours are factors of speed; the orientation's
// rows carry the fish's scale, so every step is proportional to its size.
// Random numbers are drawn one per statement, in the order written.
#pragma once

#include <cstdint>

#include "engine/render/Transform.h"
#include "host/gfx/D3D8.h"
#include "world/fish/FishBody.h"
#include "world/fish/FishFins.h"
#include "world/fish/FishHead.h"

class CModel;
class CModelLibrary;
class CTextureLibrary;
class CWaterEffects;

enum FishSwimAction : int32_t {
    SWIM_CRUISE = 0,
    SWIM_RISE = 1,
    SWIM_SINK = 2,
    SWIM_DART = 3,
    SWIM_STRIKE = 4,
    SWIM_BITE = 5,
    SWIM_HOLD = 6,
    SWIM_CARRY_TURN_B = 7,
    SWIM_CARRY_TURN_A = 8,
    SWIM_SPIT = 9,
    SWIM_GLIDE = 10,
    SWIM_BACK = 11,
    SWIM_TURN_A = 12,
    SWIM_TURN_B = 13,
    SWIM_FLEE_TURN_A = 14,
    SWIM_FLEE_TURN_B = 15,
    SWIM_RECOIL = 16,
    SWIM_JUMP = 17,
};

enum FishLureState : int32_t {
    FISH_UNAWARE = 0,
    FISH_APPROACHING = 1,
    FISH_NIBBLING = 2,
    FISH_HOLDING = 3,
    FISH_HOOKED = 4,
    FISH_LETTING_GO = 5,
    FISH_SPOOKED = 6,
    FISH_LANDED = 7,
};

// The body animation code of each swim action.
extern const int32_t g_FishActionBodyCode[18];

class CFish {
public:
    CFish();
    ~CFish();
    CFish(const CFish&) = delete;
    CFish& operator=(const CFish&) = delete;

    // The parts from folder (the libraries' packs set by the caller); 1 or 0.
    int LoadParts(IDirect3DDevice8* device, CModelLibrary* models, CTextureLibrary* textures, const char* folder,
                  CWaterEffects* waterEffects);
    // Where the fish's splashes, bubbles and puffs go (null: nowhere).
    void SetWaterEffects(CWaterEffects* effects) { m_WaterEffects = effects; }
    void InitSpeed();
    // duration -1 takes the action's default.
    void SetAction(int32_t action, float turnAngle, int32_t duration);

    void SwimFree(const D3DXMATRIX& view, int32_t viewMode);
    void ChaseLure(const D3DXVECTOR3& lure, const D3DXVECTOR3& rodTip);
    void Fight(const D3DXVECTOR3& runTo, const D3DXVECTOR3& boat, float staminaRatio, uint32_t still);
    void HoldLanded(const D3DXVECTOR3& point);

    // At a point, as though it had been there the frame before too.
    void PlaceAt(const D3DXVECTOR3& at);
    // Moved to a point, its world matrix made there; the same turned to look
    // at another point.
    void MoveTo(const D3DXVECTOR3& at);
    void MoveTo(const D3DXVECTOR3& at, const D3DXVECTOR3& lookAt);
    // An ordinary fish of the weight, size and species, approaching the lure.
    void Become(float weight, float size, int32_t species);
    // Approaching the lure with interest, following it however short the line.
    void FollowLure();
    // Nibbling, not holding, with this many frames of its nibble left.
    void NibbleFor(int32_t frames);
    // Its hold of the lure run out: it lets go on its next step.
    void EndHold() { m_HoldCountdown = 0; }

    void BeginApproach();
    void GiveUp();
    void BeginStrike();
    void LetGo();
    void BeginFight();
    void BeginForcedFight();
    void PoseLanded(const D3DXMATRIX& pose);

    void OnObstacle(const D3DXVECTOR3& contact, const D3DXVECTOR3& normal, float distance, float push,
                    uint32_t keepAction);
    void OnObstacleAhead(float distance);
    void MarkContact() { m_Contact = 1; }

    void Draw(IDirect3DDevice8* device);
    void DrawLowDetail(IDirect3DDevice8* device);
    void ReleaseParts();

    // A point given in the world, in the fish's own frame (x right, y up,
    // z forward, model units).
    D3DXVECTOR3 ToLocal(const D3DXVECTOR3& world);
    float DistanceTo(const D3DXVECTOR3& p) const;
    // The point d model units ahead of the fish (its mouth at about 2.2).
    D3DXVECTOR3 PointAhead(float d) const;

    CTransform m_Transform;
    CFishBody m_Body;
    CFishHead m_Head;
    CFishFins m_PectoralFins;
    CFishBackFins m_BackFins;
    D3DXVECTOR3 m_Velocity{0, 0, 0};
    float m_Scale = 0;
    float m_Speed = 0;
    float m_Pitch = 0;     // positive is nose down
    float m_TurnAngle = 0; // degrees
    int32_t m_Action = SWIM_CRUISE;
    int32_t m_PreviousAction = SWIM_CRUISE;
    int32_t m_Countdown = 0;
    int32_t m_WanderCountdown = 0;
    int32_t m_BubbleCounter = 0;
    int32_t m_SplashCount = 0;
    uint32_t m_VisibleFull = 0;
    uint32_t m_VisibleLow = 0;
    uint32_t m_Contact = 0;
    uint32_t m_Interested = 0;
    uint32_t m_MayJump = 0;
    uint32_t m_ForcedFight = 0;
    uint32_t m_CloseApproach = 0;
    uint32_t m_PitchUp = 0;
    D3DXVECTOR3 m_Home{0, 0, 0};
    D3DXVECTOR3 m_PreviousPosition{0, 0, 0};
    int32_t m_Species = 0;
    int32_t m_LureState = FISH_UNAWARE;
    int32_t m_NibbleCountdown = 0;
    int32_t m_HoldCountdown = 0;
    int32_t m_StillFrames = 0;
    float m_ModelScale = 0;
    float m_Weight = 0;
    float m_Size = 0;
    float m_StaminaMax = 0;
    float m_Stamina = 0;
    float m_ApproachLimit = 0;
    uint32_t m_Special = 0;
    uint32_t m_Active = 0;
    uint32_t m_Used = 0;

private:
    CModel* m_LowDetailModel = nullptr;
    CWaterEffects* m_WaterEffects = nullptr;

    void Forward(float factor) { m_Transform.MoveForward(factor * m_Speed); }
    void PitchBy(float a);
    void Level(float k);
    void TurnFor(float turnAngle);
    // Pitch toward the lure's elevation v when the pitch limit allows.
    void PitchToward(float v, float factor);
    // The settle step's momentum, from the position at the behaviour's start.
    void Momentum(const D3DXVECTOR3& start);
    void UpdateParts();
    // Into the stage's water effects at the fish, when it has them.
    void StrikeSplash();
    void ThrashSplash();
    void SetTurn(int32_t action, float turnAngle) { SetAction(action, turnAngle, -1); }
    // A random turn pair: odd parity the A turn by +angle, even the B turn by -angle.
    void RandomTurn(int32_t turnA, int32_t turnB, float base, float spread, bool aOnOdd);
    void PitchSwing(float factor);
};
