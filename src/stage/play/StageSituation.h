// The one way the tests and the benchmarks change a running outing: each
// operation builds a situation in the game's own terms, through the stage's
// own doors and the parts' own interfaces, for what no key, no mouse move and
// no profile reaches in a few steps. CStageProbe only reads.
#pragma once

#include "host/os/HostClock.h"
#include "stage/play/Stage.h"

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

    // The boat, the sounds and the scenes the stage opens.

    // The play parameters as the test sets them: the boat's speed and turn,
    // the line's strain limit, the appeal a bite needs.
    void SetPlayParams(const StagePlayParams& params) { m_Stage.m_Params = params; }
    // The lure of the slot tied on, through the lure set's own select.
    void SelectLure(int32_t slot) { m_Stage.m_LureSet->SelectSlot(slot); }
    // The cast target put at a point on the water, where no quarter step of
    // the keys and no drag puts it exactly.
    void PlaceCastTarget(const D3DXVECTOR3& at) { m_Stage.m_CastTarget.m_Placement.m_Position = at; }
    // A fish of the school moved to a point, as though it had been there the
    // frame before too (so it has not swum through anything to get there).
    void PlaceFish(uint32_t index, const D3DXVECTOR3& at)
    {
        if (CFish* fish = m_Stage.m_FishSchool.FishAt(index)) {
            fish->m_Transform.m_Position = at;
            fish->m_PreviousPosition = at;
        }
    }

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
