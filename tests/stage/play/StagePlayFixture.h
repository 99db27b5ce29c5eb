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
        TransformCoord(&out, D3DXVECTOR3(right, up, ahead), *S().m_Boat.m_Placement.GetWorldMatrix());
        return out;
    }

    D3DXVECTOR3 BoatLocal(const D3DXVECTOR3& world)
    {
        D3DXVECTOR3 out;
        TransformToLocal(&out, world, *S().m_Boat.m_Placement.GetWorldMatrix());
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
        CSoundClip* clip = S().m_GameSound.GetEffect(effect);
        return clip && clip->IsPlaying();
    }

    // The phase as though it had started this long ago.
    void PhaseStartedAgo(uint32_t ms) { Situation().PhaseStartedAgo(ms); }

    // The lure in the water at the point with the given line out, retrieving.
    CLure* LureInWater(const D3DXVECTOR3& at, float line)
    {
        CStageProbe s = S();
        CLure* lure = s.CurrentLure();
        if (!lure) {
            return nullptr;
        }
        lure->m_Transform.m_Position = at;
        lure->m_InWater = 1;
        lure->m_FlightDone = 1;
        s.m_Line.m_LineLength = line;
        s.m_CastTarget.m_Placement.m_Position = at;
        Situation().EnterPhase(PHASE_RETRIEVE);
        return lure;
    }

    // The first active fish of the given weight and size put at the lure,
    // engaged and striking at it: the nibble phase, which it bites in at once.
    CFish* FishStrikesAt(const D3DXVECTOR3& lure, float weight = 1500.0f, float size = 0.045f, int32_t species = 0)
    {
        CStageProbe s = S();
        CFishSchool& school = s.m_FishSchool;
        for (uint32_t i = 0; i < school.m_Count; ++i) {
            CFish* f = school.FishAt(i);
            if (!f->m_Active) {
                continue;
            }
            f->m_Transform.m_Position = lure;
            f->m_Transform.GetWorldMatrix();
            f->m_Weight = weight;
            f->m_Size = size;
            f->m_Species = species;
            f->m_Special = 0;
            f->m_LureState = FISH_APPROACHING;
            school.m_Engaged = static_cast<int32_t>(i);
            if (!school.BeginNibble(lure, 0)) {
                return nullptr;
            }
            Situation().EnterPhase(PHASE_NIBBLE);
            return f;
        }
        return nullptr;
    }

    // A lure with a fish biting it in open water 9 ahead of the boat: the
    // strike window, the strike key held or not as the fish bites.
    CFish* IntoTheStrikeWindow(bool strikeKeyHeld, float weight = 1500.0f, float size = 0.045f, int32_t species = 0)
    {
        const D3DXVECTOR3 at = BoatPoint(0, -1.0f, 9.0f);
        if (!LureInWater(at, 9.5f)) {
            return nullptr;
        }
        CFish* fish = FishStrikesAt(at, weight, size, species);
        Key(DIK_C, strikeKeyHeld);
        if (!fish || !StepUntil([](CStageProbe& st) { return st.m_PlayPhase != PHASE_NIBBLE; }, 20)) {
            return nullptr;
        }
        return S().m_PlayPhase == PHASE_STRIKE_WINDOW ? fish : nullptr;
    }

    // The hooked fish at the boat's right side with the line in below 1.2:
    // the next step lands it.
    void BringToTheBoat(CFish* fish)
    {
        fish->m_Transform.m_Position = BoatPoint(1.5f, -0.4f, 0.5f);
        fish->m_Transform.GetWorldMatrix();
        S().m_Line.m_LineLength = 1.1f;
    }

    // Into the fight with a hooked fish: a fresh strike in the window.
    CFish* IntoTheFight(float weight = 1500.0f, float size = 0.045f, int32_t species = 0)
    {
        CFish* fish = IntoTheStrikeWindow(false, weight, size, species);
        if (!fish) {
            return nullptr;
        }
        Key(DIK_C, true);
        Step();
        Key(DIK_C, false);
        return S().m_PlayPhase == PHASE_FIGHT ? fish : nullptr;
    }
};
