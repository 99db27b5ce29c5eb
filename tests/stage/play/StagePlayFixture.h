// Free fishing at lake spot 1 brought to the aiming phase, with the means to
// set a cast's situations up directly: points in the boat's frame, the lure
// put into the water on a given line, a fish put at the lure to take it, the
// lake bottom's height under a point and whether a sound effect is playing.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/render/MathHelpers.h"
#include "host/input/HostInput.h"
#include "host/os/HostClock.h"
#include "stage/play/StageOuting.h"
#include "world/tackle/Lure.h"

class AimingOuting : public StageOuting {
public:
    bool StartAiming()
    {
        return Start([](CPlayerProfile& p) {
                   p.m_GameMode = GAME_MODE_FREE_FISHING;
                   p.m_LakeSpot = 0;
               }) &&
               UntilPhase(PHASE_BOAT_AND_AIM, 200);
    }

    CStageProbe S() { return Probe(); }

    // A point given in the boat's frame (x right, y up, z ahead), in the world.
    D3DXVECTOR3 BoatPoint(float right, float up, float ahead)
    {
        D3DXVECTOR3 out;
        TransformCoord(&out, D3DXVECTOR3(right, up, ahead), S().m_Boat.m_Placement.WorldMatrix());
        return out;
    }

    D3DXVECTOR3 BoatLocal(const D3DXVECTOR3& world)
    {
        D3DXVECTOR3 out;
        TransformToLocal(&out, world, S().m_Boat.m_Placement.WorldMatrix());
        return out;
    }

    // The lake bottom's height under (x, z); +infinity where there is none.
    float BottomY(float x, float z)
    {
        D3DXVECTOR3 point, normal;
        float distance = 0;
        if (S().m_LakeBottom.SegmentQuery(D3DXVECTOR3(x, 0, z), D3DXVECTOR3(x, -100.0f, z), &point, &normal,
                                          &distance)) {
            return point.y;
        }
        return std::numeric_limits<float>::infinity();
    }

    bool Playing(int32_t effect)
    {
        const CSoundClip* clip = S().m_GameSound.GetEffect(effect);
        return clip && clip->IsPlaying();
    }

    // The phase as though it had started this long ago.
    void PhaseStartedAgo(uint32_t ms) { Situation().PhaseStartedAgo(ms); }

    // The lure in the water at the point with the given line out, retrieving;
    // the lure as the probe gives it (null when there is none).
    auto LureInWater(const D3DXVECTOR3& at, float line)
    {
        if (Situation().PutLureAt(at, line, true)) {
            Situation().EnterPhase(PHASE_RETRIEVE);
        }
        return S().CurrentLure();
    }

    // The first active fish of the given weight and size put at the lure,
    // engaged and striking at it: the nibble phase, which it bites in at once.
    const CFish* FishStrikesAt(const D3DXVECTOR3& lure, float weight = 1500.0f, float size = 0.045f,
                               int32_t species = 0)
    {
        const CFish* fish = Situation().FishStrikeAt(lure, weight, size, species);
        if (fish) {
            Situation().EnterPhase(PHASE_NIBBLE);
        }
        return fish;
    }

    // A lure with a fish biting it in open water 9 ahead of the boat: the
    // strike window, the strike key held or not as the fish bites.
    const CFish* IntoTheStrikeWindow(bool strikeKeyHeld, float weight = 1500.0f, float size = 0.045f,
                                     int32_t species = 0)
    {
        const D3DXVECTOR3 at = BoatPoint(0, -1.0f, 9.0f);
        if (!LureInWater(at, 9.5f)) {
            return nullptr;
        }
        const CFish* fish = FishStrikesAt(at, weight, size, species);
        Key(DIK_C, strikeKeyHeld);
        if (!fish || !StepUntil([](CStageProbe& st) { return st.m_PlayPhase != PHASE_NIBBLE; }, 20)) {
            return nullptr;
        }
        return S().m_PlayPhase == PHASE_STRIKE_WINDOW ? fish : nullptr;
    }

    // The hooked fish at the boat's side (+1 right, -1 left) with the line in
    // below 1.2: the next step lands it.
    void BringToTheBoat(float side = 1.0f)
    {
        Situation().PutEngagedFishAt(BoatPoint(side * 1.5f, -0.4f, 0.5f));
        Situation().ReelLineTo(1.1f);
    }

    // Into the fight with a hooked fish: a fresh strike in the window.
    const CFish* IntoTheFight(float weight = 1500.0f, float size = 0.045f, int32_t species = 0)
    {
        const CFish* fish = IntoTheStrikeWindow(false, weight, size, species);
        if (!fish) {
            return nullptr;
        }
        Key(DIK_C, true);
        Step();
        Key(DIK_C, false);
        return S().m_PlayPhase == PHASE_FIGHT ? fish : nullptr;
    }
};
