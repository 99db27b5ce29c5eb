// The one way the tests and the benchmarks change a running outing: each
// operation builds a situation in the game's own terms, through the stage's
// own doors and the parts' own interfaces, for what no key, no mouse move and
// no profile reaches in a few steps. CStageProbe only reads.
#pragma once

#include "host/os/HostClock.h"
#include "stage/hud/NoticePopup.h"
#include "stage/play/Stage.h"
#include "world/tackle/Lure.h"
#include "world/tackle/LureSet.h"

class CStageSituation {
    CStage& m_Stage;

public:
    explicit CStageSituation(CStage& stage) : m_Stage(stage) {}

    // The camera moved by the rig's own steps.
    float GlideCameraToBoat() { return m_Stage.m_CameraRig.GlideToBoat(m_Stage.CameraWorld()); }
    void GlideCameraToAim() { m_Stage.m_CameraRig.GlideToAim(m_Stage.CameraWorld()); }
    void FollowCastCamera() { m_Stage.m_CameraRig.FollowCast(m_Stage.CameraWorld()); }
    void FollowLureCamera()
    {
        m_Stage.m_CameraRig.FollowLure(m_Stage.CameraWorld(), m_Stage.Phase() == PHASE_LANDED_OFF_WATER);
    }
    void NearFightCamera() { m_Stage.m_CameraRig.NearFight(m_Stage.CameraWorld()); }
    // The camera placed through the rig: at an eye looking at a target, its
    // view made, the view switched above or under water by its height.
    void PlaceCamera(const D3DXVECTOR3& eye, const D3DXVECTOR3& target) { m_Stage.m_CameraRig.PlaceAt(eye, target); }
    void SetCameraView() { m_Stage.m_CameraRig.SetViewFromWorld(); }
    bool UpdateCameraView() { return m_Stage.m_CameraRig.UpdateView(m_Stage.m_Device); }
    void UpdateSunFlare() { m_Stage.UpdateSunFlare(); }

    // A phase entered through the stage's own door, the guard running on: for
    // the situations no part's interface and no scripted step reaches (a lure
    // put into the water, a fish put at it, a pass drawn in a given phase).
    void EnterPhase(PlayPhase phase) { m_Stage.EnterPhase(phase, CStage::PHASE_GUARD_KEEP); }
    // The day's clock started afresh at a value and stepped a number of ticks
    // through the day's own step (to reach a turn of the day or its end
    // without playing the whole day).
    void SetDayClock(int32_t value, uint32_t ticks = 0)
    {
        CFishingDay& day = m_Stage.m_Day;
        day.StartClock();
        day.SetClock(value, 1);
        for (uint32_t i = 0; i < ticks; ++i) {
            day.AdvanceClock(true);
        }
    }
    // The phase as though it had started this long ago, and the play phases'
    // frame counter at a count (to reach either side of the input guards).
    void PhaseStartedAgo(uint32_t ms) { m_Stage.m_Flow.RestartGuard(HostGetMilliseconds() - ms); }
    void SetFrameCounter(uint32_t frames)
    {
        m_Stage.m_Flow.ResetFrames();
        for (uint32_t i = 0; i < frames; ++i) {
            m_Stage.m_Flow.CountFrame();
        }
    }

    // The lure, the line, the aim and the fish.

    // The current lure come down at a point with the line out to a length,
    // its flight done, in the water or not, the cast target under it; false
    // when there is no lure.
    bool PutLureAt(const D3DXVECTOR3& at, float line, bool inWater)
    {
        CLure* lure = m_Stage.CurrentLure();
        if (!lure) {
            return false;
        }
        lure->ComeDownAt(at, inWater);
        m_Stage.m_Line.SetLength(line);
        PlaceCastTarget(at);
        return true;
    }
    // A lure of the test's own fished in place of the set's current one; null
    // gives the set's own lure of its current slot back.
    void UseLure(CLure* lure)
    {
        if (CLureSet* set = m_Stage.m_LureSet) {
            set->FishWith(lure);
        }
    }
    // The current lure's appeal to the fish.
    void SetLureAppeal(int32_t appeal)
    {
        if (CLure* lure = m_Stage.CurrentLure()) {
            lure->SetAppeal(appeal);
        }
    }
    // The line reeled in or let out to a length.
    void ReelLineTo(float length) { m_Stage.m_Line.SetLength(length); }
    // The line's strain as a fish pulls on it.
    void StrainLine(float strain) { m_Stage.m_Line.SetStrain(strain); }

    // The first active fish put at a point, turned to look at another,
    // following the lure however short the line; null when no fish is active.
    const CFish* FishApproachFrom(const D3DXVECTOR3& at, const D3DXVECTOR3& lookAt)
    {
        CFish* f = FirstActiveFish();
        if (!f) {
            return nullptr;
        }
        f->MoveTo(at, lookAt);
        f->FollowLure();
        return f;
    }
    // The first active fish put at the lure as one of the given weight, size
    // and species, ordinary, approaching and nibbling at once; null when no
    // fish is active or it cannot nibble.
    const CFish* FishStrikeAt(const D3DXVECTOR3& lure, float weight, float size, int32_t species)
    {
        CFish* f = FirstActiveFish();
        if (!f) {
            return nullptr;
        }
        f->MoveTo(lure);
        f->Become(weight, size, species);
        return FishNibbles(f, lure) ? f : nullptr;
    }
    // The school's fish engaged and beginning to nibble at the lure there
    // (the school's own nibble start); false when it is not one of the school.
    bool FishNibbles(const CFish* fish, const D3DXVECTOR3& lure)
    {
        CFishSchool& school = m_Stage.m_FishSchool;
        for (uint32_t i = 0; i < school.m_Count; ++i) {
            if (school.FishAt(i) == fish) {
                school.Engage(i);
                return school.BeginNibble(lure, 0) != 0;
            }
        }
        return false;
    }
    // The engaged fish nibbling, not holding, with this many frames of its
    // nibble left.
    void EngagedFishNibblesFor(int32_t frames)
    {
        if (CFish* f = m_Stage.m_FishSchool.EngagedFish()) {
            f->NibbleFor(frames);
        }
    }
    // The engaged fish's hold of the lure run out: it lets go on the next step.
    void EndEngagedFishHold()
    {
        if (CFish* f = m_Stage.m_FishSchool.EngagedFish()) {
            f->EndHold();
        }
    }
    // The engaged fish brought to a point (near the boat, to land it).
    void PutEngagedFishAt(const D3DXVECTOR3& at)
    {
        if (CFish* f = m_Stage.m_FishSchool.EngagedFish()) {
            f->MoveTo(at);
        }
    }

    // A sound effect stopped as though it had played out.
    void StopSound(int32_t effect) { m_Stage.m_GameSound.StopEffect(effect); }
    // The notice on the lake run through to its end, as its own updates would.
    void FinishNotice()
    {
        while (m_Stage.m_Notice && !m_Stage.m_Notice->IsFinished()) {
            m_Stage.m_Notice->Update();
        }
    }

    // The day: its light, sky, goal and play parameters.

    // The play parameters as the test sets them (the boat's speed and turn,
    // the line's strain limit and break frames, the appeal a bite needs);
    // the stage reads them afresh every frame.
    void SetPlayParams(const StagePlayParams& params) { m_Stage.UsePlayParams(params); }

    // The day's weather (a ProfileWeather) and time of day as the
    // mode's set-up gives them, and the spot set up again under them: its
    // lights, fogs, sky and lens flare at rest on that time of day.
    int32_t SetWeatherAndTimeOfDay(int32_t weather, int32_t timeOfDay)
    {
        m_Stage.ApplyWeather(WeatherFromChoice(weather), timeOfDay);
        return m_Stage.SetupSpot();
    }
    // A landed fish weighed and booked into the day's statistics, the event
    // goal and the profile, as the weighing books the engaged fish.
    CatchBooking BookCatch(const LandedFish& fish)
    {
        CStageCondition& goal = m_Stage.m_Goal;
        return m_Stage.m_Day.Book(fish, m_Stage.m_Profile, goal.m_Active ? goal.m_Type : 0,
                                  m_Stage.m_Params.pointsFactor, &goal);
    }
    // The current lure held in the air at a point, as its flight carries it.
    void PutLureInAir(const D3DXVECTOR3& at)
    {
        if (CLure* lure = m_Stage.CurrentLure()) {
            lure->MoveTo(at);
        }
    }
    // The spot's own objects updated once, as a frame of the stage updates them.
    void UpdateSpot() { m_Stage.UpdateSpot(nullptr); }
    // The spot's scene drawn once into the device, in the phase the stage is in.
    void RenderSpotScene(IDirect3DDevice8* device) { m_Stage.RenderScene(device); }

    // The boat, the sounds and the scenes the stage opens.

    // The lure of the slot tied on, through the lure set's own select.
    void SelectLure(int32_t slot) { m_Stage.m_LureSet->SelectSlot(slot); }
    // The cast target put at a point on the water, where no quarter step of
    // the keys and no drag puts it exactly.
    void PlaceCastTarget(const D3DXVECTOR3& at) { m_Stage.m_CastTarget.PlaceAt(at); }
    // A fish of the school moved to a point, as though it had been there the
    // frame before too (so it has not swum through anything to get there).
    void PlaceFish(uint32_t index, const D3DXVECTOR3& at)
    {
        if (CFish* fish = m_Stage.m_FishSchool.FishAt(index)) {
            fish->PlaceAt(at);
        }
    }

    // The open spot select handed over to the test's scene, which the stage
    // then runs and deletes as its own.
    void ReplaceSpotSelect(CScene* scene) { m_Stage.m_Pause.ReplaceSubScene(STAGE_SUBSCENE_SPOT_SELECT, scene); }

private:
    // The school's first active fish, or null.
    CFish* FirstActiveFish() const
    {
        for (uint32_t i = 0; i < m_Stage.m_FishSchool.m_Count; ++i) {
            if (m_Stage.m_FishSchool.FishAt(i)->m_Active) {
                return m_Stage.m_FishSchool.FishAt(i);
            }
        }
        return nullptr;
    }
};
