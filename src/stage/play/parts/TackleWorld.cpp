/*
 * Moves the angler, rod, lure, line and school together for the phases of a cast. The methods are
 * const yet change the game's objects, because the struct holds only references and a pointer to
 * them. Order matters: the angler's transform places the rod, and the rod's tip in turn places the
 * lure and the line.
 */
#include "stage/play/parts/TackleWorld.h"

#include "engine/render/SkinnedModel.h"
#include "world/tackle/Lure.h"

namespace {

const D3DXVECTOR3 kUp(0, 1, 0);

} // namespace

void TackleWorld::AnglerOnDeck(int32_t apply) const
{
    SetTransformFromMatrix(&angler.m_Transform, boat.GetDeckMatrix());
    if (apply) {
        angler.ApplyMotion();
    }
}

void TackleWorld::RodInHand(int32_t attachB, RodShape shape) const
{
    D3DXMATRIX hand;
    if (attachB) {
        angler.Skeleton()->GetAttachMatrixB(&hand);
    } else {
        angler.Skeleton()->GetAttachMatrixA(&hand);
    }
    D3DXMATRIX placement;
    // The hand's matrix is relative to the angler, so it is multiplied by his world matrix; he
    // must be in place and posed before this call.
    D3DXMatrixMultiply(&placement, &hand, angler.m_Transform.GetWorldMatrix());
    SetTransformFromMatrix(&rod.m_Placement, placement);
    if (shape == ROD_BENT) {
        rod.Bend();
    } else if (shape == ROD_STRAIGHT) {
        rod.Straighten();
    }
}

void TackleWorld::LureOnTip() const
{
    CLure* lure = Lure();
    if (!lure) {
        return;
    }
    lure->FollowRodTip(rod.m_Tip, 0.2f);
    lureSet->UpdateAttachments();
    line.SetEnds(rod.m_Tip, lure->m_Transform.m_Position, 0.2f);
    line.Straighten();
}

void TackleWorld::LureIntoMouth(float ahead) const
{
    CLure* lure = Lure();
    CTransform fish;
    if (!lure || !school.GetEngagedFishTransform(&fish)) {
        return;
    }
    // Only the local copy of the transform moves forward, not the fish.
    fish.MoveForward(ahead);
    // The turn precedes the move, since afterwards the lure would stand on the very point it is to
    // look at.
    lure->m_Transform.LookAt(fish.m_Position, kUp);
    lure->m_Transform.m_Position = fish.m_Position;
}

void TackleWorld::FreeFish() const
{
    school.UpdateFreeSwim(camera.m_View, underWater);
    school.CollideGround(bottom);
    school.CollideStructures(structures);
}

void TackleWorld::AdvanceSchool(const CLure& lure, const D3DXVECTOR3& rodEnd, float lineLength, float* tensionOut,
                                SchoolCollisions order) const
{
    // Needs the lure set to be loaded; Interplay makes sure of it by testing Lure first.
    school.UpdateLureInterplay(lureSet->CurrentSlot(), lure.m_Transform.m_Position, rodEnd, boat.m_Placement.m_Position,
                               lineLength, tensionOut);
    if (order == GROUND_THEN_STRUCTURES) {
        FreeFish();
        return;
    }
    school.UpdateFreeSwim(camera.m_View, underWater);
    school.CollideStructures(structures);
    school.CollideGround(bottom);
}

void TackleWorld::Interplay(float* tensionOut) const
{
    if (const CLure* lure = Lure()) {
        AdvanceSchool(*lure, rod.m_Tip, line.m_LineLength, tensionOut);
    } else {
        FreeFish();
    }
}

void TackleWorld::ReadyNextCast() const
{
    angler.StartCastPoseForward();
    school.ResetAll();
    line.m_Strain = 0.0f;
}
