/*
 * Turns the running scene into a few numbers and one-line texts that a caller can log or compare.
 * Each function casts the scene to CStage by itself and gives a default or a "none" text when the
 * cast fails, so a null scene or another kind of scene needs no check beforehand. Nothing is kept
 * between calls, so their order is free.
 */
#include "StageProbe.h"

#include <cmath>
#include <cstdio>

#include "stage/play/Stage.h"
#include "world/tackle/Lure.h"

StageProbe ProbeStage(CScene* scene)
{
    StageProbe probe;
    if (auto* stage = dynamic_cast<CStage*>(scene)) {
        probe.isStage = true;
        probe.stageState = stage->m_StageState;
        probe.playPhase = stage->m_PlayPhase;
        probe.underWater = stage->m_ViewFlag;
    }
    return probe;
}

std::string DescribeShown(CScene* scene)
{
    auto* stage = dynamic_cast<CStage*>(scene);
    if (!stage) {
        return {};
    }
    char text[96];
    const int32_t state = stage->m_StageState;
    if (state == 9 || state == 16) {
        const CResultsBoard& board = stage->m_ResultsBoard;
        // Places count from 0 inside the board: 0 prints as 1 and 9 as 10, which leaves 0 free for
        // a player out of the top ten.
        const int32_t place = board.m_PlayerPlace == RESULTS_OUT_OF_TOP_TEN ? 0 : board.m_PlayerPlace + 1;
        std::snprintf(text, sizeof text, "board rank %d place %d weights", board.m_Rank, place);
        // Copied into a string first, because the loop reuses the buffer for each row.
        std::string out = text;
        for (int32_t i = 0; i < RESULTS_ROWS; ++i) {
            const ResultsEntry& e = board.m_Standings[i];
            std::snprintf(text, sizeof text, " %.0f%s", static_cast<double>(e.weight),
                          e.angler == RESULTS_RIVALS ? "*" : "");
            out += text;
        }
        return out;
    }
    if (state == 10 || state == 17) {
        const CResultPanel& panel = stage->m_ResultPanel;
        std::snprintf(text, sizeof text, "panel goal %d success %d", panel.m_GoalType, panel.m_Success);
        return text;
    }
    if ((state == 0 || state == 1) && stage->m_PlayPhase == 16) {
        // Without an engaged fish control falls through to the empty text, even in this phase.
        if (const CFish* fish = stage->m_FishSchool.EngagedFish()) {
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
    CLure* lure = stage ? stage->CurrentLure() : nullptr;
    if (!lure) {
        return "lure none";
    }
    // The line eye, which lies on the body of every kind (the placement's
    // origin may stand off it); row vectors through the view and the
    // projection, as the device draws.
    const D3DXVECTOR3 p = lure->LineEyeWorld();
    const D3DXMATRIX& v = stage->m_Camera.m_View;
    const D3DXMATRIX& j = stage->m_Camera.m_Projection;
    float e[4];
    for (int c = 0; c < 4; ++c) {
        // The point counts as having a fourth coordinate of 1, so the view's last row, its
        // translation, is added whole.
        e[c] = p.x * v.m[0][c] + p.y * v.m[1][c] + p.z * v.m[2][c] + v.m[3][c];
    }
    float clip[4];
    for (int c = 0; c < 4; ++c) {
        clip[c] = e[0] * j.m[0][c] + e[1] * j.m[1][c] + e[2] * j.m[2][c] + e[3] * j.m[3][c];
    }
    // Leaving here also keeps the divisions below from a zero divisor.
    if (clip[3] <= 0.0f) {
        return "lure behind";
    }
    char text[64];
    // Dividing by clip[3] gives -1 to 1 across the picture, and Y is flipped because clip space
    // points up: a quotient of 0.5 prints as 0.75 for X but 0.25 for Y. Nothing is clamped, so a
    // lure off the picture prints below 0 or above 1.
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
    const CTransform& t = stage->m_Boat.m_Placement;
    const D3DXMATRIX& m = t.m_Orientation;
    char text[96];
    // The last number is a heading in radians from the orientation's third row: 0 when it points
    // along +z, about 1.571 along +x.
    std::snprintf(text, sizeof text, "boat %.2f %.2f %.3f", static_cast<double>(t.m_Position.x),
                  static_cast<double>(t.m_Position.z), static_cast<double>(std::atan2(m.m[2][0], m.m[2][2])));
    return text;
}
