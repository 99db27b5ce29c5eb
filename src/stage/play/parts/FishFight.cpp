/*
 * Runs a hooked fish from the strike to the landing or the loss, one step a frame. SetHook starts
 * the tension and the species; each StepFight then moves rod, lure, fish and line in that order,
 * turns the result into a target tension, lets the line's strain follow it and decides the next
 * phase from strain and line length. A lost fish takes the other path, where StepLostFish drifts a
 * loose line end until the banner is over. Strain and length live in the shared line, while the
 * break count, the tension state and the loose end are kept here between frames.
 */
#include "stage/play/parts/FishFight.h"

#include <cmath>

#include "engine/platform/KeyMouseInput.h"
#include "engine/render/MathHelpers.h"
#include "stage/play/StageInput.h"
#include "stage/play/rules/CatchWeighing.h"
#include "world/tackle/Lure.h"

namespace {

const D3DXVECTOR3 kUp(0, 1, 0);

} // namespace

// ---- the phases ---------------------------------------------------------------------

void CFishFight::SetHook(const FishFightWorld& world)
{
    CFishSchool& school = world.tackle.school;
    school.SetHook(world.tackle.boat.m_Placement.WorldMatrix());
    if (CRiseEffect* strike = world.hud.StrikeBanner()) {
        strike->Start();
    }
    world.sound.PlayEffect(GAME_SOUND_HOOK, 0);
    world.sound.StopBgm(1);
    // Read only after the school has set the hook. Without an engaged fish the fight starts with
    // species 0 and weight 0.
    const CFish* fish = school.EngagedFish();
    world.catchDisplay.Hook(fish ? fish->m_Species : 0);
    // The jingle is chosen from the species just stored, so Hook has to come first; StepLostFish
    // stops the same jingle by the same lookup.
    world.sound.PlayJingle(FightJingleOf(world.catchDisplay.Species()));
    Start(fish ? fish->m_Weight : 0.0f);
}

CFishFight::FightAnswer CFishFight::StepFight(const FishFightWorld& world, CKeyMouseInput* input)
{
    const int32_t rodMoved = AdvanceFight(world, input);
    const CFishingLine& line = world.tackle.line;
    // Camera and decision both use the line as this frame left it, after reeling and the new
    // strain.
    world.cameraRig.FightView(world.camera, line.m_LineLength);
    const PlayPhase next =
        Decide(line.m_Strain, line.m_LineLength, world.params.lineStrainLimit, world.params.lineBreakFrames);
    return FightAnswer{next, rodMoved};
}

int32_t CFishFight::AdvanceFight(const FishFightWorld& world, CKeyMouseInput* input)
{
    const TackleWorld& tackle = world.tackle;
    CLure* lure = tackle.Lure();
    const CFish* fish = tackle.school.EngagedFish();
    // With no lure or no fish nothing moves and no strain is added, but StepFight still decides on
    // the line as it stands.
    if (!lure || !fish) {
        return 0;
    }
    CFishingLine& line = tackle.line;
    CFishingRod& rod = tackle.rod;
    // Mouse and pad are summed, so equal and opposite moves cancel and count as a rod held still.
    const int32_t rodMove = input->MouseDX() + input->PadAxisX(0);
    const int32_t moving = rodMove != 0;
    const float r = ReelAmount(input);
    const float w = -std::sin(world.hud.m_RodReel.m_Angle);
    line.ReelIn(r);

    tackle.angler.UpdatePullPose(w);
    tackle.angler.ApplyMotion();
    tackle.RodInHand(1, TackleWorld::ROD_PLACED);
    rod.Pull(lure->m_Transform.m_Position, line.m_LineLength);

    const D3DXVECTOR3 pullPoint = rod.m_PullPoint;
    D3DXVECTOR3 away = lure->m_Transform.m_Position - pullPoint;
    // The lure may be at most 1.5 beyond the line's length from the pull point. With 4.0 of line,
    // a lure 8.0 away is brought back to 5.5 in the same direction.
    const float reach = line.m_LineLength + 1.5f;
    const float awayLength = D3DXVec3Length(&away);
    if (awayLength > reach) {
        lure->m_Transform.m_Position = pullPoint + away / awayLength * reach;
    }

    float fishPull = 0.0f;
    tackle.AdvanceSchool(*lure, pullPoint, line.m_LineLength + 1.0f, &fishPull);

    tackle.LureIntoMouth(2.2f);
    // The ends are set once the school's step and the mouth placement have settled the lure;
    // earlier, the line would end at a stale place.
    line.SetEnds(rod.m_Tip, lure->m_Transform.m_Position, line.m_LineLength);

    const D3DXVECTOR3 toLure = rod.m_Tip - lure->m_Transform.m_Position;
    // Reeling counts toward tension only with less than 0.25 of slack: 5.0 of line over a 4.9
    // distance passes r on, over 4.5 it gives 0.
    const float taut = line.m_LineLength - D3DXVec3Length(&toLure) < 0.25f ? r : 0.0f;

    // The rod's move starts the idle timer again (the stage restarts the
    // phase's guard on the answer); held still long enough, the fight is idle.
    const int32_t idle = !moving && world.sincePhaseStart > FIGHT_IDLE_MS;

    // A copy of the boat's placement is turned toward the fish, leaving the boat itself alone. In
    // that frame the rod angle is 0 when the pull point lies straight toward the fish, and about
    // 0.79 when x and z are equal and positive.
    CTransform look;
    look.CopyFrom(tackle.boat.m_Placement);
    CTransform fishTransform;
    tackle.school.GetEngagedFishTransform(&fishTransform);
    look.LookAt(fishTransform.m_Position, kUp);
    D3DXVECTOR3 local;
    TransformToLocal(&local, pullPoint, *look.GetWorldMatrix());

    FightFrame frame;
    frame.weight = fish->m_Weight;
    frame.stamina = fish->m_Stamina;
    frame.maxStamina = fish->m_StaminaMax;
    frame.rodAngle = std::atan2(local.x, local.z);
    frame.moving = moving;
    frame.idle = idle;
    frame.fishPull = fishPull;
    frame.tautReel = taut;
    const float J = StepTension(frame);
    // The strain closes a twentieth of its gap to the target a frame: at 0.2 with a target of 1.0,
    // 0.04 is added. A short peak in the target therefore barely shows.
    line.AddStrain((J - line.m_Strain) * 0.05f);

    tackle.lureSet->UpdateAttachments();
    line.Simulate();
    return moving;
}

void CFishFight::StartLostFish(const FishFightWorld& world, LostFishCause cause)
{
    CFishSchool& school = world.tackle.school;
    if (cause == LOST_FISH_AT_TIME_UP) {
        // A fish still on the line goes free, and nothing of the fight runs on
        // under the time-up banner and the results.
        school.ResetAll();
        world.tackle.line.SetStrain(0.0f);
        Cut();
        return;
    }
    school.ForceHook();
    world.cameraRig.LostFish(world.camera);
    if (CSpinGrowFastEffect* lost = world.hud.LostFishBanner()) {
        lost->Start();
    }
    if (const CLure* lure = world.tackle.Lure()) {
        LooseLineFrom(lure->m_Transform.m_Position);
    }
}

PlayPhase CFishFight::StepLostFish(const FishFightWorld& world)
{
    AdvanceLostFish(world);
    const CSpinGrowFastEffect* lost = world.hud.LostFishBanner();
    // A missing banner counts as finished, so the phase then ends after a single frame.
    if (lost && lost->IsActive()) {
        return PHASE_FISH_LOST;
    }
    world.sound.StopJingle(FightJingleOf(world.catchDisplay.Species()), 1);
    world.sound.PlayBgm();
    return PHASE_CAST_READY;
}

void CFishFight::AdvanceLostFish(const FishFightWorld& world)
{
    const TackleWorld& tackle = world.tackle;
    CLure* lure = tackle.Lure();
    if (!lure) {
        return;
    }
    CFishingLine& line = tackle.line;
    float tension = 0.0f;
    // The length given here is 100 over the line's, against 1.0 in the fight, and the pull that
    // comes back is not used.
    tackle.AdvanceSchool(*lure, tackle.rod.m_PullPoint, line.m_LineLength + 100.0f, &tension);
    tackle.LureIntoMouth(2.3f);
    tackle.lureSet->UpdateAttachments();

    const D3DXVECTOR3 tip = tackle.rod.m_Tip;
    const D3DXVECTOR3 looseEnd = DriftLooseLine(tip);
    line.SetEnds(tip, looseEnd, line.m_LineLength);
    line.Simulate();
    world.cameraRig.LookAtLooseLine(looseEnd);
}

// ---- the rules ----------------------------------------------------------------------

void CFishFight::Start(float fishWeight)
{
    m_BreakCounter = 0;
    m_Tension.Start(fishWeight);
}

float CFishFight::StepTension(const FightFrame& frame) { return StepFightTension(&m_Tension, frame); }

PlayPhase CFishFight::Decide(float strain, float lineLength, float strainLimit, int32_t breakFrames)
{
    // This has to run every fight frame because it keeps the count of frames over the limit. It is
    // asked before the length, so a break wins over a landing in the same frame.
    if (StepLineBreak(&m_BreakCounter, strain, strainLimit, breakFrames)) {
        return PHASE_FISH_LOST;
    }
    return lineLength < FIGHT_LANDING_LINE_LENGTH ? PHASE_LANDING : PHASE_FIGHT;
}

void CFishFight::LooseLineFrom(const D3DXVECTOR3& lure) { m_LooseLineEnd = lure; }

const D3DXVECTOR3& CFishFight::DriftLooseLine(const D3DXVECTOR3& tip)
{
    // The tip's height is ignored; y only gives a slight dip, which also keeps the vector from
    // being zero right under the tip. Normalized, each step is 0.003 long: from 3 and 4 away in x
    // and z it moves about 0.0018 and 0.0024.
    D3DXVECTOR3 drift(tip.x - m_LooseLineEnd.x, m_LooseLineEnd.y > 0.0f ? -0.07f : -0.015f, tip.z - m_LooseLineEnd.z);
    D3DXVec3Normalize(&drift, &drift);
    m_LooseLineEnd += drift * 0.003f;
    return m_LooseLineEnd;
}
