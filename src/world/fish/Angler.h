// The player's figure on the boat. One motion file drives two models at
// once: the keyframed figure "woman.x", which is drawn, and the skinned
// "man_h.x", which is never drawn and gives the stage the hand frames that
// carry the rod. Each of the 29 motions is a stretch of the one key
// timeline, given by its start key and length; the angler keeps the motion
// clock, reports the motion's timed events and poses both models.
#pragma once

#include <cstdint>

#include "engine/render/Transform.h"
#include "host/gfx/D3D8.h"

class CKeyframeModel;
class CSkinnedModel;
class CModelLibrary;
class CTextureLibrary;

constexpr int32_t ANGLER_MOTION_COUNT = 29;
// The motion clock advances by this much per tick.
constexpr int32_t ANGLER_TICK = 60;

// Motions the stage chooses.
constexpr int32_t ANGLER_MOTION_IDLE = 0;       // on deck, looping
constexpr int32_t ANGLER_MOTION_IDLE_LOOK = 1;  // once idle has looped 16 times, for one loop
constexpr int32_t ANGLER_MOTION_LURE_DOWN = 8;  // the lure has come down, on the water or off it
constexpr int32_t ANGLER_MOTION_LURE_HOME = 14; // the lure reeled home
constexpr int32_t ANGLER_MOTION_CAST = 16;      // the cast (the standard cast style)
constexpr int32_t ANGLER_MOTION_LIFT = 23;      // a fish lifted out
// Motions the angler's own operations choose.
constexpr int32_t ANGLER_MOTION_CAST_POSE = 4;  // run forward and back between clock 0 and 1500
constexpr int32_t ANGLER_MOTION_REEL_LEFT = 10; // reel and pull leans: the clock is the lean
constexpr int32_t ANGLER_MOTION_REEL_RIGHT = 12;
constexpr int32_t ANGLER_MOTION_REST = 25;
constexpr int32_t ANGLER_CAST_POSE_LENGTH = 1500;
// Once the idle motion has looped more than this often, the angler looks
// around once.
constexpr uint32_t ANGLER_IDLE_LOOPS_BEFORE_LOOK = 15;

struct AnglerMotion {
    uint32_t start;  // key time in the motion file
    uint32_t length; // 0: a single pose at the start key
    uint32_t events[3];
};

extern const AnglerMotion g_AnglerMotions[ANGLER_MOTION_COUNT];

class CAngler {
public:
    CAngler();

    // "woman.x" and "man_h.x" with "data\human\Motion.xak"; 1, or 0 when
    // either model is missing.
    int Load(IDirect3DDevice8* device, CModelLibrary* models, CTextureLibrary* textures);

    // The motion from its start: clock, loops, input, the event flags and the
    // finished flag cleared; then posed.
    void StartMotion(int32_t motion);
    // On to the motion after this one in the table, its clock, loops and
    // finished flag cleared (not posed).
    void NextMotion();
    // The wind-up's idle on deck (not posed): back out of the casting pose
    // into the idle motion, then the idle motion and a look around in turn.
    void StepIdle();

    // The clock + 60, held at the motion's length; the event flags in a chain.
    void TickMotion();
    // The clock + step, starting the motion over past its length.
    void AdvanceMotion(int32_t step);
    // Both models posed at the motion's start + clock.
    void ApplyMotion();

    void StartCastPoseBackward();
    // 1 while the pose is still stepping, 0 once it reached its end (and
    // outside the casting pose).
    int32_t StepCastPoseBackward();
    void StartCastPoseForward();
    int32_t StepCastPoseForward();

    // The reel lean follows the input (-1 to 1); returns the lean, or 25 when
    // the rest pose was chosen.
    int32_t UpdateReelPose(float input, int32_t restAllowed);
    // The pull lean follows the input; returns the lean.
    int32_t UpdatePullPose(float input);

    void Draw(IDirect3DDevice8* device);

    // The motion's table entry; null for a motion outside the table.
    const AnglerMotion* CurrentMotion() const;
    // The two models as posed (null until loaded); the model library's.
    const CKeyframeModel* Figure() const { return m_Figure; }
    const CSkinnedModel* Skeleton() const { return m_Skeleton; }

    CTransform m_Transform;
    // Signed: the casting pose steps it below 0 before clamping.
    int32_t m_Clock = 0;
    uint32_t m_Loops = 0;
    int32_t m_Motion = 0;
    int32_t m_Input = 0;
    uint32_t m_Event1 = 0;
    uint32_t m_Event2 = 0;
    uint32_t m_Event3 = 0;
    uint32_t m_Finished = 0;

private:
    CKeyframeModel* m_Figure = nullptr;
    CSkinnedModel* m_Skeleton = nullptr;

    // The motion with its clock and loops cleared.
    void SwitchMotion(int32_t motion);
    int32_t FollowInput(float input, float scale);
};
