/*
 * Carries a cast from the lure's landing to the strike or the way home, a frame at a time. Each
 * step moves the tackle and the school first and tests for a change of phase afterwards, so the
 * tests read this frame's positions. The steps only answer a phase; what must outlast a frame sits
 * in three members. ComeHome stores the line length that EnterLureHome later puts on the line, so
 * the answer has to come before the entry. In the same way StepNibble sets the strike re-arm
 * through FishBites before the strike window reads it.
 */
#include "stage/play/parts/Retrieve.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/GameRandom.h"
#include "engine/platform/KeyMouseInput.h"
#include "engine/render/MathHelpers.h"
#include "stage/play/StageInput.h"
#include "stage/play/rules/FishingRules.h"
#include "world/tackle/Lure.h"

namespace {

// A contact whose normal leans less than this from the vertical only lifts
// the lure; a steeper one pushes it along the normal: 30 degrees on the
// structures, 50 on the lake bottom and the shore.
constexpr float kStructureLiftLimit = 0.5235988f;
constexpr float kGroundLiftLimit = 0.87266463f;

// The lure comes home once the line is reeled in below this: from the
// retrieve (or on a cancel at any length) on a line of 4.2, from a landing
// off the water on the line there is and 0.7 more.
constexpr float kReeledInLineLength = 3.5f;
constexpr float kRetrieveHomeLine = 4.2f;
constexpr float kLandedOffHomeSlack = 0.7f;

float Distance(const D3DXVECTOR3& a, const D3DXVECTOR3& b)
{
    // The difference needs a name of its own, because D3DXVec3Length takes a pointer.
    const D3DXVECTOR3 d = a - b;
    return D3DXVec3Length(&d);
}

// Moves the lure so that its line eye lands on the given point.
void PutEyeAt(CLure* lure, const D3DXVECTOR3& eye) { lure->m_Transform.m_Position += eye - lure->LineEyeWorld(); }

} // namespace

// ---- the phases ----------------------------------------------------------------------

PlayPhase CRetrieve::StepLandedOffWater(const RetrieveWorld& world, CKeyMouseInput* input)
{
    CLure* lure = world.tackle.Lure();
    if (!lure) {
        return PHASE_LANDED_OFF_WATER;
    }
    AdvanceReel(world, input);
    world.cameraRig.FollowLure(world.camera, true);
    world.tackle.Interplay(nullptr);
    PlayPhase next = PHASE_LANDED_OFF_WATER;
    // The water surface is at height 0, so the lure counts as landed once it is at or below it.
    if (lure->m_Transform.m_Position.y <= 0.0f) {
        const D3DXVECTOR3& p = lure->m_Transform.m_Position;
        world.waterEffects.SpawnLandingSplash(p.x, p.y, p.z);
        world.sound.PlayEffect(GAME_SOUND_SPLASH, 0);
        LureLanded();
        lure->m_InWater = 1;
        world.rodReel.CenterCursor(input);
        next = PHASE_RETRIEVE;
    }
    const float line = world.tackle.line.m_LineLength;
    // Tested after the landing and overriding it: a lure that reaches the water on a short line
    // still goes home. A line of 3.4 gives a home length of 4.1.
    if (line < kReeledInLineLength) {
        next = ComeHome(line + kLandedOffHomeSlack);
    }
    return next;
}

PlayPhase CRetrieve::StepRetrieve(const RetrieveWorld& world, CKeyMouseInput* input)
{
    CLure* lure = world.tackle.Lure();
    if (!lure) {
        return PHASE_RETRIEVE;
    }
    CFishSchool& school = world.tackle.school;
    AdvanceReel(world, input);
    world.tackle.Interplay(nullptr);
    PlayPhase next = PHASE_RETRIEVE;
    // BeginNibble is tried only when the bite test passes, and the phase changes only if it
    // succeeds too; otherwise the retrieve goes on.
    if (TestBite(world) && school.BeginNibble(lure->m_Transform.m_Position, 0)) {
        next = PHASE_NIBBLE;
    }
    // This also runs in the frame a nibble begins, so the count misses no retrieve frame.
    if (LureIgnored(school.AnyApproaching(), lure->m_Appeal)) {
        school.DropApproaching();
    }
    world.cameraRig.FollowLure(world.camera, false);
    if (lure->m_Transform.m_Position.y <= 0.05f) {
        lure->m_InWater = 1;
    }
    // A nibble begun above wins over both ways home. A cancel or the right button counts only once
    // the guard has run out, while a short line needs no guard.
    if (next == PHASE_RETRIEVE && (world.tackle.line.m_LineLength < kReeledInLineLength ||
                                   ((Cancel(input) || input->RightDown()) && world.guard))) {
        next = ComeHome(kRetrieveHomeLine);
    }
    return next;
}

PlayPhase CRetrieve::StepLureHome(const RetrieveWorld& world)
{
    const TackleWorld& tackle = world.tackle;
    CFishingLine& line = tackle.line;
    const D3DXVECTOR3& tip = tackle.rod.m_Tip;
    tackle.angler.TickMotion();
    tackle.angler.ApplyMotion();
    tackle.RodInHand(tackle.angler.m_Event1 ? 0 : 1, TackleWorld::ROD_STRAIGHT);
    // Each frame takes 4% of what the line has beyond 0.2: 0.16 off a line of 4.2, then less and
    // less. The length nears 0.2 without passing it, so the phase ends with the angler's motion
    // and not at a length.
    line.ReelIn((line.m_LineLength - 0.2f) * 0.04f);
    if (CLure* lure = tackle.Lure()) {
        lure->FollowRodTip(tip, line.m_LineLength);
        tackle.lureSet->UpdateAttachments();
        line.SetEnds(tip, lure->m_Transform.m_Position, line.m_LineLength);
    }
    line.Straighten();
    world.cameraRig.GlideToAim(world.camera);
    float tension = 0.0f;
    tackle.Interplay(&tension);
    return tackle.angler.m_Finished ? PHASE_CAST_READY : PHASE_LURE_HOME;
}

PlayPhase CRetrieve::StepNibble(const RetrieveWorld& world, CKeyMouseInput* input)
{
    CLure* lure = world.tackle.Lure();
    if (!lure) {
        return PHASE_NIBBLE;
    }
    CFishSchool& school = world.tackle.school;
    AdvanceReel(world, input);
    world.tackle.AdvanceSchool(*lure, world.tackle.rod.m_Tip, world.tackle.line.m_LineLength, nullptr,
                               TackleWorld::STRUCTURES_THEN_GROUND);
    world.cameraRig.FollowLure(world.camera, false);
    // The bite is tested before the letting go, so it wins if both show in one frame. The key's
    // state is taken at this moment: a key already held has to be released before it can strike.
    if (school.IsEngagedFishBiting()) {
        FishBites(Held(input->PadButtonC2(0)));
        return PHASE_STRIKE_WINDOW;
    }
    if (school.m_LetGo) {
        school.ResetAll();
        return LetGoInNibble();
    }
    return PHASE_NIBBLE;
}

PlayPhase CRetrieve::StepStrikeWindow(const RetrieveWorld& world, CKeyMouseInput* input)
{
    CFishSchool& school = world.tackle.school;
    AdvanceHoldStrike(world, input);
    world.cameraRig.FollowLure(world.camera, false);
    // The letting go is settled before the input is read, so a strike in that same frame comes too
    // late.
    if (school.m_LetGo) {
        const PlayPhase next = LetGoInStrikeWindow(GameRand());
        // Only a fish that leaves the lure behind resets the school and clears the lure's appeal;
        // when the fish is lost, both are left as they are for the next phase.
        if (next != PHASE_FISH_LOST) {
            school.ResetAll();
            if (CLure* lure = world.tackle.Lure()) {
                lure->SetAppeal(0);
            }
        }
        return next;
    }
    const int32_t strikeHeld = Held(input->PadButtonC2(0));
    // Strikes stands first because it also updates the re-arm. Behind the holding test it would be
    // skipped while the fish is not holding, and a key release in those frames would go unnoticed.
    if (Strikes(strikeHeld, input->RightDown(), input->RightWasDown(), world.rodReel.IsSwinging()) &&
        school.IsEngagedFishHolding()) {
        return PHASE_FIGHT;
    }
    return PHASE_STRIKE_WINDOW;
}

void CRetrieve::EnterLureHome(const TackleWorld& tackle)
{
    tackle.angler.StartMotion(ANGLER_MOTION_LURE_HOME);
    if (const CLure* lure = tackle.Lure()) {
        tackle.line.SetEnds(tackle.rod.m_Tip, lure->m_Transform.m_Position, m_HomeLineLength);
    }
}

// ---- the tackle's steps --------------------------------------------------------------

void CRetrieve::AdvanceReel(const RetrieveWorld& world, CKeyMouseInput* input)
{
    const TackleWorld& tackle = world.tackle;
    CLure* lure = tackle.Lure();
    if (!lure) {
        return;
    }
    CAngler& angler = tackle.angler;
    CFishingLine& line = tackle.line;
    CStructureSet& structures = tackle.structures;
    CLakeBottom& bottom = tackle.bottom;
    const float r = ReelAmount(input);
    line.ReelIn(r);
    const float w = -std::sin(world.rodReel.m_Angle);
    angler.UpdateReelPose(w, r > 0.0f);
    if (angler.m_Motion == ANGLER_MOTION_REST) {
        angler.AdvanceMotion(ANGLER_TICK);
    }
    angler.ApplyMotion();
    // ROD_PLACED leaves the rod's shape alone, since Pull shapes it next. The tip is read only
    // after that, as everything below measures from it.
    tackle.RodInHand(1, TackleWorld::ROD_PLACED);
    tackle.rod.Pull(lure->m_Transform.m_Position, line.m_LineLength);

    const D3DXVECTOR3 tip = tackle.rod.m_Tip;
    D3DXVECTOR3 toTip = tip - lure->m_Transform.m_Position;
    const float d = D3DXVec3Length(&toTip);
    D3DXVECTOR3 pull(0, 0, 0);
    // The pull points at the tip and is as long as the distance exceeds the line: 0.5 for a lure
    // 10.5 away on a line of 10, zero on a slack line. The test keeps a lure exactly on the tip
    // from dividing by zero.
    if (d > 0.0f) {
        pull = toTip / d * std::max(0.0f, d - line.m_LineLength);
    }
    // The eye's place before the physics is the start of every segment test below and the place to
    // fall back to when no push helps.
    const D3DXVECTOR3 oldEye = lure->LineEyeWorld();
    lure->UpdatePhysics(pull, tip, &world.waterEffects, &world.sound, tackle.school.AnyApproaching());

    toTip = lure->m_Transform.m_Position - tip;
    const float after = D3DXVec3Length(&toTip);
    // Whatever the physics did, the lure is set back onto the sphere of the line's length around
    // the tip. The contacts come later and may move it off again.
    if (after > line.m_LineLength && after > 0.0f) {
        lure->m_Transform.m_Position = tip + toTip / after * line.m_LineLength;
    }

    const float R = lure->m_EyeRadius;
    int32_t contact = 0;
    bool scrape = false;
    D3DXVECTOR3 point;
    D3DXVECTOR3 normal;
    float amount;
    auto eyeMoved = [&](float limit) { return Distance(lure->LineEyeWorld(), oldEye) > limit; };
    auto push = [&](float depth, float verticalLimit) {
        // Both branches lift by the same height; the gentle one leaves out the sideways part, so
        // the lure does not slide on a mild slope. With normal.y at 0.8, about 37 degrees, a
        // structure pushes along the normal while the ground only lifts.
        if (LureAcos(normal.y) < verticalLimit) {
            lure->m_Transform.m_Position.y += (R - depth) * normal.y;
        } else {
            lure->m_Transform.m_Position += normal * (R - depth);
        }
    };

    // The segment test catches a lure that passed right through a surface in one frame, which the
    // sphere test at its new place could miss. The eye is put back on the normal's side, nearer
    // than R, and the sphere test then corrects the rest.
    if (structures.HitSegment(oldEye, lure->LineEyeWorld(), &point, &normal, &amount)) {
        PutEyeAt(lure, point + normal * (R * 0.8f));
        contact = 1;
        scrape = scrape || eyeMoved(0.0005f);
    }
    if (structures.HitSphere(lure->LineEyeWorld(), R, &point, &normal, &amount)) {
        push(amount, kStructureLiftLimit);
        contact = 1;
        scrape = scrape || eyeMoved(0.0005f);
    }
    if (bottom.SegmentQuery(oldEye, lure->LineEyeWorld(), &point, &normal, &amount)) {
        PutEyeAt(lure, point + normal * (R * 0.5f));
        contact = 1;
        if (eyeMoved(0.0005f)) {
            scrape = true;
            world.sound.PlayEffectNoRewind(GAME_SOUND_SCRAPE);
        }
    }
    if (bottom.SphereQuery(lure->LineEyeWorld(), R, &point, &normal, &amount)) {
        push(amount, kGroundLiftLimit);
        contact = 1;
        // The push off the bottom may have driven the lure into a structure. Then the eye returns
        // to where it started the frame, as pushing again could send it back into the bottom.
        if (structures.HitSegment(oldEye, lure->LineEyeWorld(), &point, &normal, &amount)) {
            PutEyeAt(lure, oldEye);
        } else if (structures.HitSphere(lure->LineEyeWorld(), R, &point, &normal, &amount)) {
            // Measured before the eye is put back, because afterwards the distance would be zero.
            const bool moved = eyeMoved(0.0008f);
            PutEyeAt(lure, oldEye);
            scrape = scrape || moved;
        }
        if (eyeMoved(0.0025f)) {
            scrape = true;
            world.sound.PlayEffectNoRewind(GAME_SOUND_SCRAPE);
        }
    }
    // The shore is tested only for an eye above -0.3; deeper down the bottom alone holds the lure.
    if (lure->LineEyeWorld().y > -0.3f) {
        const CCollisionMesh& shore = world.shore;
        if (shore.HitSegment(oldEye, lure->LineEyeWorld(), &point, &normal, &amount)) {
            PutEyeAt(lure, point + normal * (R * 0.8f));
            contact = 1;
            scrape = scrape || eyeMoved(0.0005f);
        }
        if (shore.HitSphere(lure->LineEyeWorld(), R, &point, &normal, &amount)) {
            push(amount, kGroundLiftLimit);
            contact = 1;
            scrape = scrape || eyeMoved(0.0005f);
        }
    }
    // A last look at the bottom, since the structure and shore pushes may have pressed the eye
    // through it.
    if (bottom.SegmentQuery(oldEye, lure->LineEyeWorld(), &point, &normal, &amount)) {
        PutEyeAt(lure, oldEye);
        contact = 1;
    }
    // A scraping frame puffs sand one time in eight. The random number is drawn only while
    // scraping, so moving this draw changes the sequence for later users of GameRand.
    if (scrape && (GameRand() & 7) == 0) {
        const D3DXVECTOR3 eye = lure->LineEyeWorld();
        world.waterEffects.SpawnSmallSandPuff(eye.x, eye.y, eye.z);
    }

    lure->SetGroundContact(contact);
    lure->UpdateAttachmentsInScene(&world.shore, &bottom, &structures);
    line.SetEndsAndStretch(tip, lure->m_Transform.m_Position);
    line.Simulate();
}

void CRetrieve::AdvanceHoldStrike(const RetrieveWorld& world, CKeyMouseInput* input)
{
    const TackleWorld& tackle = world.tackle;
    CLure* lure = tackle.Lure();
    if (!lure) {
        return;
    }
    tackle.AdvanceSchool(*lure, tackle.rod.m_Tip, tackle.line.m_LineLength, nullptr);

    CTransform fish;
    // While a fish holds the lure, neither the reel nor the lure's physics runs; the fish alone
    // decides where the lure is.
    if (tackle.school.GetEngagedFishTransform(&fish)) {
        const D3DXVECTOR3 oldEye = lure->LineEyeWorld();
        tackle.LureIntoMouth(2.3f);
        const float R = lure->m_EyeRadius;
        D3DXVECTOR3 point;
        D3DXVECTOR3 normal;
        float amount;
        if (tackle.structures.HitSegment(oldEye, lure->LineEyeWorld(), &point, &normal, &amount)) {
            PutEyeAt(lure, point + normal * (R * 0.95f));
        }
        if (tackle.bottom.SegmentQuery(oldEye, lure->LineEyeWorld(), &point, &normal, &amount)) {
            PutEyeAt(lure, point + normal * (R * 0.95f));
        }
    } else {
        AdvanceReel(world, input);
    }
    lure->UpdateAttachments();
    tackle.line.SetEndsAndStretch(tackle.rod.m_Tip, lure->m_Transform.m_Position);
    tackle.line.Simulate();
}

int32_t CRetrieve::TestBite(const RetrieveWorld& world) const
{
    const CLure* lure = world.tackle.Lure();
    // The strike roll comes last, so it is made only in frames where the lure exists and the
    // conditions hold.
    return lure &&
           BiteConditionsHold(world.tackle.line.m_LineLength, lure->m_Appeal, world.params.biteThreshold,
                              lure->m_Transform.m_Position.y) &&
           world.tackle.school.RollStrike(lure->m_Transform.m_Position);
}

// ---- the rules -----------------------------------------------------------------------

int32_t CRetrieve::LureIgnored(int32_t anyApproaching, int32_t appeal)
{
    // The call advances the counter through the pointer, so it belongs in a frame once; a second
    // call would make the fish give up sooner.
    return CountLureIgnored(&m_NoAppealCounter, anyApproaching, appeal);
}

int32_t CRetrieve::Strikes(int32_t strikeKeyHeld, int32_t rightDown, int32_t rightWasDown, int32_t widgetSwinging)
{
    // The re-arm tested here is the one left by earlier frames. A key held since the bite needs
    // one frame seen released, which answers 0 and arms, before a later press can count.
    if (IsStrikeInput(strikeKeyHeld, m_StrikeRearm, rightDown, rightWasDown, widgetSwinging)) {
        return 1;
    }
    if (!m_StrikeRearm && !strikeKeyHeld) {
        m_StrikeRearm = 1;
    }
    return 0;
}

PlayPhase CRetrieve::LetGoInStrikeWindow(int draw) { return (draw & 1) ? PHASE_FISH_LOST : BackToRetrieve(); }

PlayPhase CRetrieve::LetGoInNibble() { return BackToRetrieve(); }

PlayPhase CRetrieve::BackToRetrieve()
{
    m_NoAppealCounter = 0;
    return PHASE_RETRIEVE;
}

PlayPhase CRetrieve::ComeHome(float lineLength)
{
    // The length stays until the next answer overwrites it, so an entry without a new answer uses
    // the last one.
    m_HomeLineLength = lineLength;
    return PHASE_LURE_HOME;
}
