/*
 * Plays motions by number from a table of stretches on one key timeline and poses two models at
 * the same key. The stepping methods change only the motion, clock, loop count and flags; the
 * models follow when ApplyMotion runs, which the Start methods call themselves. TickMotion plays a
 * motion once and holds its end, AdvanceMotion loops it, and the reel and pull methods use the
 * clock as a lean amount instead of time.
 */
#include "world/fish/Angler.h"

#include <cstdlib>

#include "engine/render/KeyframeModel.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/SkinnedModel.h"
#include "engine/render/TextureLibrary.h"

// Indexed by motion number, so the order must match the motion constants. Entry 16 starts at key
// 30900: at 60 per tick its first two events come on at tick 48, clock 2880, and its third at tick
// 115, clock 6900.
const AnglerMotion g_AnglerMotions[ANGLER_MOTION_COUNT] = {
    {23700, 4500, {4500, 4500, 4500}},
    {38100, 6900, {6900, 6900, 6900}},
    {300, 1500, {1500, 1500, 1500}},
    {2100, 1500, {1500, 1500, 1500}},
    {3900, 1500, {1500, 1500, 1500}},
    {5400, 0, {0, 0, 0}},
    {5400, 1800, {1800, 1800, 1800}},
    {7500, 1500, {1500, 1500, 1500}},
    {37500, 0, {0, 0, 0}},
    {10800, 0, {0, 0, 0}},
    {11100, 1500, {1500, 1500, 1500}},
    {12600, 0, {0, 0, 0}},
    {12900, 1500, {1500, 1500, 1500}},
    {14400, 0, {0, 0, 0}},
    {14700, 8700, {4200, 8700, 8700}},
    {23700, 6900, {6900, 6900, 6900}},
    {30900, 6900, {2850, 2850, 6900}},
    {38100, 6900, {6900, 6900, 6900}},
    {45300, 6900, {6900, 6900, 6900}},
    {52500, 16800, {3900, 6600, 15900}},
    {69300, 0, {4800, 4800, 4800}},
    {84300, 14700, {4950, 8100, 8100}},
    {99000, 0, {4500, 4500, 4500}},
    {112500, 21000, {3750, 6750, 18900}},
    {141000, 0, {4800, 4800, 4800}},
    {14700, 0, {1500, 1500, 1500}},
    {14700, 0, {1200, 1200, 1200}},
    {14700, 0, {1200, 1200, 1200}},
    {14700, 0, {1200, 1200, 1200}},
};

namespace {

// The largest lean in clock units. Both values fit within the 1500 length of motions 10 and 12, so
// a lean never runs into the keys after them.
constexpr float REEL_LEAN = 670.0f;
constexpr float PULL_LEAN = 1500.0f;

} // namespace

CAngler::CAngler() = default;

int CAngler::Load(IDirect3DDevice8* device, CModelLibrary* models, CTextureLibrary* textures)
{
    models->SetFolder("data\\human\\");
    textures->SetFolder("data\\human\\");
    textures->SetPackName("human.tpk");
    m_Figure = models->GetKeyframedModel(device, "woman.x", "data\\human\\Motion.xak", textures);
    if (m_Figure == nullptr) {
        textures->SetPackName("");
        return 0;
    }
    m_Figure->Reset(0, 0);
    uint32_t starts[ANGLER_MOTION_COUNT];
    for (int32_t i = 0; i < ANGLER_MOTION_COUNT; ++i) {
        // Both models get the same start list in table order, so a motion number means the same
        // stretch to each when ApplyMotion passes it to Animate.
        starts[i] = g_AnglerMotions[i].start;
    }
    m_Figure->BuildMotionIndex(starts, ANGLER_MOTION_COUNT);
    m_Skeleton = models->GetSkinnedModel(device, "man_h.x", "data\\human\\Motion.xak", textures);
    textures->SetPackName("");
    if (m_Skeleton == nullptr) {
        return 0;
    }
    m_Skeleton->BuildMotionIndex(starts, ANGLER_MOTION_COUNT);
    // Comes last because it poses both models at once, which needs both motion indexes.
    StartMotion(ANGLER_MOTION_IDLE);
    return 1;
}

const AnglerMotion* CAngler::CurrentMotion() const
{
    // The motion number is not checked when it is set. A number outside the table makes ticking,
    // advancing and posing do nothing.
    return m_Motion >= 0 && m_Motion < ANGLER_MOTION_COUNT ? &g_AnglerMotions[m_Motion] : nullptr;
}

void CAngler::StartMotion(int32_t motion)
{
    m_Motion = motion;
    m_Clock = 0;
    m_Loops = 0;
    m_Input = 0;
    m_Event1 = 0;
    m_Event2 = 0;
    m_Event3 = 0;
    m_Finished = 0;
    ApplyMotion();
}

void CAngler::SwitchMotion(int32_t motion)
{
    // Input, event flags and finished flag keep their values here, unlike in StartMotion.
    m_Motion = motion;
    m_Clock = 0;
    m_Loops = 0;
}

void CAngler::NextMotion()
{
    // After the last entry, 28, this gives 29, which is outside the table and so stops all clock
    // steps.
    SwitchMotion(m_Motion + 1);
    m_Finished = 0;
}

void CAngler::StepIdle()
{
    // Backing out from clock 1500 takes 13 calls: twelve reach 60, and the next falls below 0 and
    // switches to idle.
    if (m_Motion == ANGLER_MOTION_CAST_POSE) {
        if (!StepCastPoseBackward()) {
            SwitchMotion(ANGLER_MOTION_IDLE);
        }
        return;
    }
    // The switch clears the loop count, so the 16 idle loops are counted afresh after each look
    // around.
    if (m_Motion == ANGLER_MOTION_IDLE && m_Loops > ANGLER_IDLE_LOOPS_BEFORE_LOOK) {
        SwitchMotion(ANGLER_MOTION_IDLE_LOOK);
    } else if (m_Motion == ANGLER_MOTION_IDLE_LOOK && m_Loops >= 1) {
        SwitchMotion(ANGLER_MOTION_IDLE);
    }
    AdvanceMotion(ANGLER_TICK);
}

void CAngler::TickMotion()
{
    const AnglerMotion* motion = CurrentMotion();
    if (motion == nullptr) {
        return;
    }
    const auto length = static_cast<int32_t>(motion->length);
    m_Clock += ANGLER_TICK;
    // Finished is set only when a tick would pass the end. Reaching the length exactly does not
    // count, so a motion of 6900 finishes on tick 116, not 115.
    if (m_Clock > length) {
        m_Clock = length;
        m_Finished = 1;
    } else {
        m_Finished = 0;
    }
    // A single pose holds its clock at 0, where event times past 0 would
    // never be reached: its events fire on its first tick.
    const auto clock = motion->length == 0 ? UINT32_MAX : static_cast<uint32_t>(m_Clock);
    // Each flag is worked out again on every tick and stays on while the clock is past its time; a
    // later one also needs the one before it.
    m_Event1 = clock >= motion->events[0] ? 1 : 0;
    m_Event2 = m_Event1 && clock >= motion->events[1] ? 1 : 0;
    m_Event3 = m_Event2 && clock >= motion->events[2] ? 1 : 0;
}

void CAngler::AdvanceMotion(int32_t step)
{
    const AnglerMotion* motion = CurrentMotion();
    if (motion == nullptr) {
        return;
    }
    m_Clock += step;
    if (m_Clock > static_cast<int32_t>(motion->length)) {
        // The overshoot is dropped, so each loop starts at exactly 0. The event flags are left
        // alone.
        m_Clock = 0;
        ++m_Loops;
    }
    m_Finished = 0;
}

void CAngler::ApplyMotion()
{
    const AnglerMotion* motion = CurrentMotion();
    if (motion == nullptr) {
        return;
    }
    // A negative clock counts as 0. Motion 4 at clock 600 gives key 3900 + 600 = 4500. The upper
    // end is not checked, so callers keep the clock within the length.
    uint32_t key = motion->start + static_cast<uint32_t>(m_Clock > 0 ? m_Clock : 0);
    if (m_Figure) {
        m_Figure->m_KeyTime = key;
        m_Figure->Animate(static_cast<uint32_t>(m_Motion));
        m_Figure->UpdateSkin();
    }
    if (m_Skeleton) {
        m_Skeleton->m_KeyTime = key;
        m_Skeleton->Animate(static_cast<uint32_t>(m_Motion));
        m_Skeleton->UpdatePose();
    }
}

void CAngler::StartCastPoseBackward()
{
    // A pose already running keeps its clock, so changing direction midway goes on from there
    // without a jump.
    if (m_Motion == ANGLER_MOTION_CAST_POSE) {
        return;
    }
    m_Motion = ANGLER_MOTION_CAST_POSE;
    m_Clock = ANGLER_CAST_POSE_LENGTH;
    m_Input = 0;
    ApplyMotion();
}

int32_t CAngler::StepCastPoseBackward()
{
    if (m_Motion != ANGLER_MOTION_CAST_POSE) {
        return 0;
    }
    m_Clock -= 120;
    if (m_Clock < 0) {
        m_Clock = 0;
        return 0;
    }
    return 1;
}

void CAngler::StartCastPoseForward()
{
    if (m_Motion == ANGLER_MOTION_CAST_POSE) {
        return;
    }
    m_Motion = ANGLER_MOTION_CAST_POSE;
    m_Clock = 0;
    m_Input = 0;
    ApplyMotion();
}

int32_t CAngler::StepCastPoseForward()
{
    if (m_Motion != ANGLER_MOTION_CAST_POSE) {
        return 0;
    }
    // Twice the normal tick; the 13th step from 0 would reach 1560 and is held at 1500. The caller
    // has to pose the models afterwards.
    m_Clock += 120;
    if (m_Clock > ANGLER_CAST_POSE_LENGTH) {
        m_Clock = ANGLER_CAST_POSE_LENGTH;
        return 0;
    }
    return 1;
}

int32_t CAngler::FollowInput(float input, float scale)
{
    // Halfway toward the target each call, truncated toward zero.
    m_Input += static_cast<int32_t>((input * scale - static_cast<float>(m_Input)) * 0.5f);
    return std::abs(m_Input);
}

int32_t CAngler::UpdateReelPose(float input, int32_t restAllowed)
{
    int32_t a = FollowInput(input, REEL_LEAN);
    // The sign of the lean picks the motion and its size becomes the clock, so a lean of -669
    // shows motion 10 at clock 669.
    if (a > 0) {
        m_Clock = a;
        m_Motion = m_Input < 0 ? ANGLER_MOTION_REEL_LEFT : ANGLER_MOTION_REEL_RIGHT;
        return a;
    }
    if (restAllowed) {
        // The clock is cleared only on entering the rest pose, not on each call that stays in it.
        if (m_Motion != ANGLER_MOTION_REST) {
            m_Clock = 0;
        }
        m_Motion = ANGLER_MOTION_REST;
        return ANGLER_MOTION_REST;
    }
    m_Clock = 0;
    return a;
}

int32_t CAngler::UpdatePullPose(float input)
{
    int32_t a = FollowInput(input, PULL_LEAN);
    if (a > 0) {
        m_Clock = a;
        m_Motion = m_Input < 0 ? ANGLER_MOTION_REEL_LEFT : ANGLER_MOTION_REEL_RIGHT;
    } else {
        m_Clock = 0;
    }
    return a;
}

void CAngler::Draw(IDirect3DDevice8* device)
{
    device->SetTransform(D3DTS_WORLD, m_Transform.GetWorldMatrix());
    if (m_Figure) {
        m_Figure->Draw(device);
    }
}
