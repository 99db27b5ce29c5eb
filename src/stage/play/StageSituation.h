// The one way the tests and the benchmarks change a running outing: each
// operation builds a situation in the game's own terms, through the stage's
// own doors and the parts' own interfaces, for what no key, no mouse move and
// no profile reaches in a few steps. CStageProbe only reads.
#pragma once

#include "host/os/HostClock.h"
#include "stage/play/Stage.h"
#include "world/tackle/Lure.h"

class CStageSituation {
    CStage& m_Stage;

public:
    explicit CStageSituation(CStage& stage) : m_Stage(stage) {}

    // The camera moved by the rig's own steps.
    float GlideCameraToBoat() { return m_Stage.m_CameraRig.GlideToBoat(m_Stage.CameraWorld()); }
    void GlideCameraToAim() { m_Stage.m_CameraRig.GlideToAim(m_Stage.CameraWorld()); }
    void FollowCastCamera() { m_Stage.m_CameraRig.FollowCast(m_Stage.CameraWorld()); }
    void FollowLureCamera() { m_Stage.FollowLureCamera(); }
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
    // The day's clock as the test has stepped it to (to reach a turn of the
    // day or its end without playing the whole day).
    void SetDayClock(const CCountdown& clock) { m_Stage.m_Day.SetClockForTest(clock); }
    // The phase as though it had started this long ago, and the play phases'
    // frame counter at a count (to reach either side of the input guards).
    void PhaseStartedAgo(uint32_t ms) { m_Stage.m_Flow.StartedAgoForTest(HostGetMilliseconds(), ms); }
    void SetFrameCounter(uint32_t frames) { m_Stage.m_Flow.FramesForTest(frames); }

    // The lure, the line, the aim and the fish.

    // The day: its light, sky, goal and play parameters.

    // The day's weather (0 fine, 1 cloudy, 2 rain) and time of day as the
    // mode's set-up gives them, and the spot set up again under them: its
    // lights, fogs, sky and lens flare at rest on that time of day.
    int32_t SetWeatherAndTimeOfDay(int32_t weather, int32_t timeOfDay)
    {
        const StageWeather day = WeatherFromChoice(weather);
        m_Stage.m_LightPreset = day.lightPreset;
        m_Stage.m_Rain.m_On = day.weather == 2;
        m_Stage.m_SkyPhase = timeOfDay;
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
            lure->m_Transform.m_Position = at;
        }
    }
    // The spot's own objects updated once, as a frame of the stage updates them.
    void UpdateSpot() { m_Stage.UpdateSpot(nullptr); }
    // The spot's scene drawn once into the device, in the phase the stage is in.
    void RenderSpotScene(IDirect3DDevice8* device) { m_Stage.RenderScene(device); }

    // The boat, the sounds and the scenes the stage opens.

    // The open spot select handed over to the test's scene, which the stage
    // then runs and deletes as its own.
    void ReplaceSpotSelect(CScene* scene)
    {
        if (m_Stage.m_SpotSelect) {
            m_Stage.m_SpotSelect->DeleteDeviceObjects();
            delete m_Stage.m_SpotSelect;
        }
        m_Stage.m_SpotSelect = scene;
    }
};
