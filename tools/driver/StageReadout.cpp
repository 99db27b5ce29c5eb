/*
 * Reports a running stage as plain numbers and short texts, reading it through a small object that
 * each call builds on the stage and drops on return. The cast to CStage comes first everywhere,
 * and its failure gives defaults, an empty text or a "none" text. DescribeShown picks its text by
 * the stage's state, while DescribeLure projects a world point to the screen and DescribeBoat
 * prints position and heading.
 */
#include "StageReadout.h"

#include <cmath>
#include <cstdio>

#include "stage/seams/StageProbe.h"
#include "world/tackle/Lure.h"

StageReadout ReadStage(CScene* scene)
{
    // For a scene that is no stage the defaults stand: isStage false and -1 in the numbers.
    StageReadout readout;
    if (auto* stage = dynamic_cast<CStage*>(scene)) {
        // Built only after the cast has succeeded, since dereferencing a null stage would be
        // undefined.
        const CStageView probe(*stage);
        readout.isStage = true;
        readout.stageState = probe.m_StageState;
        readout.playPhase = probe.m_PlayPhase;
        readout.underWater = probe.m_CameraRig.UnderWater();
    }
    return readout;
}

std::string DescribeShown(CScene* scene)
{
    auto* stage = dynamic_cast<CStage*>(scene);
    if (!stage) {
        return {};
    }
    const CStageView probe(*stage);
    char text[96];
    const StageState state = probe.m_StageState;
    if (state == STAGE_RESULTS_BOARD || state == STAGE_AFTER_BOARD) {
        const CResultsBoard& board = probe.m_ResultsBoard;
        // The marker for out of the top ten has to be tested before 1 is added, or it would print
        // as an ordinary place.
        const int32_t place = board.m_PlayerPlace == RESULTS_OUT_OF_TOP_TEN ? 0 : board.m_PlayerPlace + 1;
        std::snprintf(text, sizeof text, "board rank %d place %d weights", board.m_Rank, place);
        std::string out = text;
        for (int32_t i = 0; i < RESULTS_ROWS; ++i) {
            const ResultsEntry& e = board.m_Standings[i];
            // Weights are rounded to whole numbers, so 1234.6 prints as 1235; the angler value
            // RESULTS_RIVALS marks the player's own row.
            std::snprintf(text, sizeof text, " %.0f%s", static_cast<double>(e.weight),
                          e.angler == RESULTS_RIVALS ? "*" : "");
            out += text;
        }
        return out;
    }
    if (state == STAGE_RESULT_PANEL || state == STAGE_AFTER_PANEL) {
        const CResultPanel& panel = probe.m_ResultPanel;
        std::snprintf(text, sizeof text, "panel goal %d success %d", panel.m_GoalType, panel.m_Success);
        return text;
    }
    // Both the state and the phase must match; the phase by itself doesn't select the catch text.
    if ((state == STAGE_TIMED_PLAY || state == STAGE_FREE_PLAY) && probe.m_PlayPhase == PHASE_CATCH_SHOWN) {
        if (const CFish* fish = probe.m_FishSchool.EngagedFish()) {
            std::snprintf(text, sizeof text, "catch species %d weight %.0f special %u", fish->m_Species,
                          static_cast<double>(fish->m_Weight), fish->m_Special);
            return text;
        }
    }
    return {};
}

std::string DescribeLure(CScene* scene)
{
    auto* stage = dynamic_cast<CStage*>(scene);
    if (!stage) {
        return "lure none";
    }
    const CStageView probe(*stage);
    // A stage can be running with no current lure, so this needs its own test after the cast.
    const CLure* lure = probe.CurrentLure();
    if (!lure) {
        return "lure none";
    }
    // The line eye, which lies on the body of every kind (the placement's
    // origin may stand off it); row vectors through the view and the
    // projection, as the device draws.
    const D3DXVECTOR3 p = lure->LineEyeWorld();
    const D3DXMATRIX& v = probe.m_CameraRig.Camera().m_View;
    const D3DXMATRIX& j = probe.m_CameraRig.Camera().m_Projection;
    float e[4];
    for (int c = 0; c < 4; ++c) {
        e[c] = p.x * v.m[0][c] + p.y * v.m[1][c] + p.z * v.m[2][c] + v.m[3][c];
    }
    float clip[4];
    for (int c = 0; c < 4; ++c) {
        // The view's result goes through the projection with all four components, since clip[3] is
        // the divisor used below.
        clip[c] = e[0] * j.m[0][c] + e[1] * j.m[1][c] + e[2] * j.m[2][c] + e[3] * j.m[3][c];
    }
    // A point level with the camera gives 0 here and counts as behind, so the divisions below only
    // see positive values.
    if (clip[3] <= 0.0f) {
        return "lure behind";
    }
    char text[64];
    // A lure in the middle of the picture has quotients of 0 and prints 0.5000 0.5000; the upper
    // left corner, -1 and 1, prints 0.0000 0.0000.
    std::snprintf(text, sizeof text, "lure %.4f %.4f", static_cast<double>(0.5f + 0.5f * clip[0] / clip[3]),
                  static_cast<double>(0.5f - 0.5f * clip[1] / clip[3]));
    return text;
}

std::string DescribeBoat(CScene* scene)
{
    auto* stage = dynamic_cast<CStage*>(scene);
    if (!stage) {
        return "boat none";
    }
    const CStageProbe probe(*stage);
    const CTransform& t = probe.m_Boat.m_Placement;
    const D3DXMATRIX& m = t.m_Orientation;
    char text[96];
    // Height is left out: the numbers are x, z and the turn about the vertical axis, which atan2
    // keeps within -pi to pi.
    std::snprintf(text, sizeof text, "boat %.2f %.2f %.3f", static_cast<double>(t.m_Position.x),
                  static_cast<double>(t.m_Position.z), static_cast<double>(std::atan2(m.m[2][0], m.m[2][2])));
    return text;
}
