// A device reset in every stage state: the application's whole reset (every
// object invalidated, the device reset, every object restored) leaves the
// state as it was, and the frames after it draw exactly what the same outing
// draws without the reset, so nothing was lost, left released or drawn
// through a released object.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/platform/FishSpeciesId.h"
#include "stage/play/StageOuting.h"

namespace {

// What one frame drew: the flow and stage state, then each draw as its call,
// vertex bytes, stride, shader, which stages had a texture, and whether the
// device issued it.
std::vector<std::string> FrameMarks(StageOuting& outing, NullDevice& device)
{
    std::vector<std::string> marks;
    CStage* stage = outing.Stage();
    marks.push_back("flow " + std::to_string(outing.App().m_FlowState) + " state " +
                    std::to_string(stage ? outing.Probe().m_StageState : -1) + " phase " +
                    std::to_string(stage ? outing.Probe().m_PlayPhase : -1));
    for (const NullGfxCall& call : device.Calls()) {
        if (!call.IsDraw()) {
            continue;
        }
        marks.push_back(call.name + " " + std::to_string(call.vertices.size()) + " " + std::to_string(call.stride) +
                        " " + std::to_string(call.vertexShader) + " " + (call.textures[0] ? "t" : "-") +
                        (call.textures[1] ? "t" : "-") + (call.drawn ? " drawn" : " refused"));
    }
    return marks;
}

constexpr int kFramesAfter = 12;

// A state or phase the outing did not reach.
constexpr auto kNoState = static_cast<StageState>(-1);
constexpr auto kNoPhase = static_cast<PlayPhase>(-1);

struct ResetRun {
    StageState state = kNoState;
    PlayPhase phase = kNoPhase;
    HRESULT reset = S_OK;
    StageState stateAfterReset = kNoState;
    PlayPhase phaseAfterReset = kNoPhase;
    std::vector<std::vector<std::string>> frames;
};

// Starts the outing, brings it to its state and lets it run on there for
// a few steps, resets the device when asked, then records the frames that
// follow.
ResetRun RunOuting(const std::function<void(CPlayerProfile&)>& prepare, FlowState flow,
                   const std::function<bool(StageOuting&)>& reach, int settle, bool withReset)
{
    ResetRun run;
    StageOuting outing;
    if (!outing.Start(prepare, flow) || !reach(outing)) {
        ADD_FAILURE() << "the state was not reached";
        return run;
    }
    outing.Steps(settle);
    run.state = outing.Probe().m_StageState;
    run.phase = outing.Probe().m_PlayPhase;
    if (withReset) {
        run.reset = outing.App().ResetDevice();
    }
    run.stateAfterReset = outing.Probe().m_StageState;
    run.phaseAfterReset = outing.Probe().m_PlayPhase;
    auto* device = static_cast<NullDevice*>(outing.App().m_Device);
    device->SetLogLimit(200000);
    for (int frame = 0; frame < kFramesAfter; ++frame) {
        device->ClearCalls();
        if (!outing.Step()) {
            break;
        }
        run.frames.push_back(FrameMarks(outing, *device));
    }
    device->SetLogLimit(0);
    return run;
}

void Tournament(CPlayerProfile& p, int32_t entryPaid)
{
    p.m_GameMode = GAME_MODE_TOURNAMENT;
    p.m_EntryPaid = entryPaid;
    p.m_LakeSpot = 0;
}

bool UntilState(StageOuting& outing, int32_t state, int limit)
{
    return outing.StepUntil([state](CStageProbe& s) { return s.m_StageState == state; }, limit);
}

// The day's end, from one countdown step before it.
bool UntilDayEnds(StageOuting& outing, int32_t state)
{
    outing.Situation().SetDayClock(1);
    return UntilState(outing, state, 3000);
}

// Decides now and then until the board or panel has gone on to the state.
bool DecideUntil(StageOuting& outing, int32_t state)
{
    for (int i = 0; i < 40; ++i) {
        if (outing.Probe().m_StageState == state) {
            return true;
        }
        outing.Steps(40);
        outing.Tap(DIK_Z);
    }
    return outing.Probe().m_StageState == state;
}

// The pause menu's quit item, answered quit once the dialog has faded in.
bool QuitFromPause(StageOuting& outing, int32_t stateAfter)
{
    if (!outing.OpenPauseMenu()) {
        return false;
    }
    outing.ChoosePauseItem(PAUSE_ITEM_QUIT);
    outing.Steps(25);
    outing.Tap(DIK_LEFT);
    outing.Steps(10);
    outing.Tap(DIK_Z);
    return UntilState(outing, stateAfter, 60);
}

void FreeFishing(CPlayerProfile& p)
{
    p.m_GameMode = GAME_MODE_FREE_FISHING;
    p.m_LakeSpot = 0;
}

void PaidTournament(CPlayerProfile& p) { Tournament(p, 1); }

void Event(CPlayerProfile& p)
{
    p.m_GameMode = GAME_MODE_EVENT;
    p.m_EventChoice = 0;
    p.m_EventPicked = 1;
    p.m_LakeSpot = 0;
}

// Into the pause menu and on to the item's state.
std::function<bool(StageOuting&)> PauseItem(PauseMenuItem choice, StageState state)
{
    return [choice, state](StageOuting& o) {
        if (!o.OpenPauseMenu()) {
            return false;
        }
        o.ChoosePauseItem(choice);
        return o.Probe().m_StageState == state;
    };
}

struct ResetCase {
    StageState state;
    std::function<void(CPlayerProfile&)> prepare;
    FlowState flow;
    std::function<bool(StageOuting&)> reach;
    int settle; // steps in the state before the reset
};

// Each case twice, without and with a reset, and the frames after compared.
void ExpectResetsKeepTheOuting(std::initializer_list<ResetCase> cases)
{
    for (const ResetCase& c : cases) {
        SCOPED_TRACE(StageStateName(c.state));
        const ResetRun plain = RunOuting(c.prepare, c.flow, c.reach, c.settle, false);
        SCOPED_TRACE(PlayPhaseName(plain.phase));
        const ResetRun reset = RunOuting(c.prepare, c.flow, c.reach, c.settle, true);
        ASSERT_EQ(plain.state, c.state);
        ASSERT_EQ(reset.state, c.state);
        EXPECT_EQ(reset.reset, S_OK);
        EXPECT_EQ(reset.stateAfterReset, reset.state);
        EXPECT_EQ(reset.phaseAfterReset, reset.phase);
        ASSERT_EQ(reset.frames.size(), plain.frames.size());
        for (size_t frame = 0; frame < plain.frames.size(); ++frame) {
            const auto& got = reset.frames[frame];
            const auto& want = plain.frames[frame];
            size_t at = 0;
            while (at < got.size() && at < want.size() && got[at] == want[at]) {
                ++at;
            }
            if (at < got.size() || at < want.size()) {
                ADD_FAILURE() << "frame " << frame << " after the reset, mark " << at << ": "
                              << (at < got.size() ? got[at] : "(none)") << " where the outing without a reset had "
                              << (at < want.size() ? want[at] : "(none)");
                break;
            }
        }
        bool drew = false;
        for (const auto& frame : reset.frames) {
            drew = drew || frame.size() > 1;
        }
        EXPECT_TRUE(drew);
    }
}

} // namespace

TEST(StageDeviceReset, PlayStatesKeepTheOutingGoing)
{
    ExpectResetsKeepTheOuting({
        {STAGE_TIMED_PLAY, [](CPlayerProfile& p) { Tournament(p, 0); }, FLOW_STAGE,
         [](StageOuting& o) { return o.UntilPhase(PHASE_BOAT_AND_AIM, 200); }, 0},
        {STAGE_FREE_PLAY, FreeFishing, FLOW_STAGE, [](StageOuting& o) { return o.UntilPhase(PHASE_BOAT_AND_AIM, 200); },
         0},
        // The lure out on the water, the line paid out.
        {STAGE_FREE_PLAY, FreeFishing, FLOW_STAGE,
         [](StageOuting& o) {
             if (!o.UntilPhase(PHASE_BOAT_AND_AIM, 200)) {
                 return false;
             }
             o.Steps(40);
             o.Tap(DIK_Z);
             if (!o.StepUntil([](CStageProbe& s) { return s.m_CameraRig.AimSettled() != 0; }, 400)) {
                 return false;
             }
             o.Steps(20);
             o.Tap(DIK_Z);
             return o.UntilPhase(PHASE_RETRIEVE, 600);
         },
         0},
        {STAGE_DEMO, [](CPlayerProfile&) {}, FLOW_DEMO_STAGE, [](StageOuting&) { return true; }, 5},
        {STAGE_LURE_SELECT, FreeFishing, FLOW_STAGE,
         [](StageOuting& o) {
             if (!o.UntilPhase(PHASE_BOAT_AND_AIM, 200)) {
                 return false;
             }
             o.GuardsRunOut();
             o.Key(DIK_SPACE, true);
             const bool open = UntilState(o, STAGE_LURE_SELECT, 3);
             o.Key(DIK_SPACE, false);
             return open;
         },
         10},
        {STAGE_TIME_UP, PaidTournament, FLOW_STAGE, [](StageOuting& o) { return UntilDayEnds(o, STAGE_TIME_UP); }, 5},
    });
}

TEST(StageDeviceReset, PauseMenuAndItsScenesKeepTheOutingGoing)
{
    ExpectResetsKeepTheOuting({
        {STAGE_PAUSE_MENU, FreeFishing, FLOW_STAGE, [](StageOuting& o) { return o.OpenPauseMenu(); }, 10},
        {STAGE_SPOT_SELECT, FreeFishing, FLOW_STAGE, PauseItem(PAUSE_ITEM_SPOT, STAGE_SPOT_SELECT), 10},
        {STAGE_DISPLAY_SETTINGS, FreeFishing, FLOW_STAGE, PauseItem(PAUSE_ITEM_DISPLAY, STAGE_DISPLAY_SETTINGS), 10},
        {STAGE_CATCH_RECORDS, FreeFishing, FLOW_STAGE, PauseItem(PAUSE_ITEM_RECORDS, STAGE_CATCH_RECORDS), 10},
        {STAGE_PAUSE_CONFIRM, FreeFishing, FLOW_STAGE, PauseItem(PAUSE_ITEM_QUIT, STAGE_PAUSE_CONFIRM), 10},
        {STAGE_LEAVING_FOR_SPOT, FreeFishing, FLOW_STAGE,
         [](StageOuting& o) {
             if (!o.OpenPauseMenu()) {
                 return false;
             }
             o.ChoosePauseItem(PAUSE_ITEM_SPOT);
             o.AnswerSpotSelect(3);
             o.Step();
             return o.Probe().m_StageState == STAGE_LEAVING_FOR_SPOT;
         },
         2},
    });
}

TEST(StageDeviceReset, ResultStatesKeepTheOutingGoing)
{
    ExpectResetsKeepTheOuting({
        {STAGE_QUIT_TO_RESULTS, PaidTournament, FLOW_STAGE,
         [](StageOuting& o) {
             o.Situation().EnterPhase(PHASE_FADE_IN_AT_BOAT);
             return QuitFromPause(o, STAGE_QUIT_TO_RESULTS);
         },
         0},
        {STAGE_RESULTS_AFTER_TIME_UP, PaidTournament, FLOW_STAGE,
         [](StageOuting& o) { return UntilDayEnds(o, STAGE_RESULTS_AFTER_TIME_UP); }, 0},
        {STAGE_RESULTS_BOARD, PaidTournament, FLOW_STAGE,
         [](StageOuting& o) { return UntilDayEnds(o, STAGE_RESULTS_BOARD); }, 10},
        {STAGE_RESULT_PANEL, Event, FLOW_STAGE, [](StageOuting& o) { return UntilDayEnds(o, STAGE_RESULT_PANEL); }, 10},
        {STAGE_AFTER_BOARD, PaidTournament, FLOW_STAGE,
         [](StageOuting& o) { return UntilDayEnds(o, STAGE_RESULTS_BOARD) && DecideUntil(o, STAGE_AFTER_BOARD); }, 3},
        {STAGE_AFTER_PANEL, Event, FLOW_STAGE,
         [](StageOuting& o) {
             // A largemouth bass was landed.
             o.Situation().BookCatch(LandedFish{FISH_SPECIES_LARGEMOUTH, 0, 1500.0f, 0.045f});
             return UntilDayEnds(o, STAGE_RESULT_PANEL) && DecideUntil(o, STAGE_AFTER_PANEL);
         },
         3},
    });
}
