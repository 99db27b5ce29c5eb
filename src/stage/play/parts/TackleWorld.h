// The angler's hands on the tackle: what every phase of a cast moves
// together (the angler on the deck, the rod in his hand, the lure on the rod
// tip or in a fish's mouth, the line between them, and the school playing
// with the lure), handed to the stage's parts at each step the way the camera
// rig is handed its world. The stage makes it afresh for each step from the
// objects it owns.
#pragma once

#include <cstdint>

#include "engine/render/Camera.h"
#include "host/dx/DxMath.h"
#include "world/environment/LakeBottom.h"
#include "world/environment/StructureSet.h"
#include "world/fish/Angler.h"
#include "world/fish/FishSchool.h"
#include "world/tackle/Boat.h"
#include "world/tackle/FishingLine.h"
#include "world/tackle/FishingRod.h"
#include "world/tackle/LureSet.h"

class CLure;

struct TackleWorld {
    CAngler& angler;
    CFishingRod& rod;
    const CBoat& boat;
    CFishingLine& line;
    CLureSet* lureSet; // null while the lures are not loaded
    CFishSchool& school;
    CLakeBottom& bottom;
    CStructureSet& structures;
    const CCamera& camera; // the free swim hides the fish out of its view
    int32_t underWater;    // the camera under water

    // The set's current lure; null while the lures are not loaded.
    CLure* Lure() const { return lureSet ? lureSet->CurrentLure() : nullptr; }

    // The angler stood on the deck, his motion's pose applied when asked.
    void AnglerOnDeck(int32_t apply) const;
    // The rod into the angler's hand (attach point A or B), then straightened,
    // bent behind the swing, or left for a pull to shape.
    enum RodShape { ROD_STRAIGHT, ROD_BENT, ROD_PLACED };
    void RodInHand(int32_t attachB, RodShape shape) const;
    // The lure hanging 0.2 under the rod tip on a straight line.
    void LureOnTip() const;
    // The lure in the engaged fish's mouth, the given distance ahead of it
    // and facing away from it; nothing when no fish is engaged.
    void LureIntoMouth(float ahead) const;

    // The school's free swim and its two collisions, the ground's first.
    void FreeFish() const;
    // The school's step with the lure out: the lure interplay (the line from
    // the rod end, its length, the fish's pull out or null), then the free
    // swim and the two collisions, the ground's first unless said.
    enum SchoolCollisions { GROUND_THEN_STRUCTURES, STRUCTURES_THEN_GROUND };
    void AdvanceSchool(const CLure& lure, const D3DXVECTOR3& rodEnd, float lineLength, float* tensionOut,
                       SchoolCollisions order = GROUND_THEN_STRUCTURES) const;
    // The school's step on the line from the rod tip, or its free swim while
    // there is no lure.
    void Interplay(float* tensionOut) const;

    // The tackle ready for the next cast once the lure is home or the fish
    // gone: the angler stepping into the casting pose, every fish of the
    // school let go, no strain on the line.
    void ReadyNextCast() const;
};
