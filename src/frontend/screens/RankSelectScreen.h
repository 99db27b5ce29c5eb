// The tournament's rank select: a free row and the five ranks the player's
// points can pay for, each with its panel and entry cost. Deciding a paid
// rank asks yes or no; yes counts the points down by the cost and ends the
// screen with the rank stored in the profile. Results: 0 a rank paid, 1
// back, 2 the free row.
#pragma once

#include <cstdint>

#include "engine/platform/TournamentRanks.h"
#include "engine/ui/PanelDigits.h"
#include "frontend/screens/ConfirmDialog.h"
#include "frontend/screens/MenuScreen.h"
#include "frontend/screens/MenuStripes.h"

constexpr int32_t RANK_ROWS = 6;
// The cost each row shows and asks: the free row shows the first rank's.
constexpr int32_t kRankEntryCosts[RANK_ROWS] = {TournamentEntry(0), TournamentEntry(0), TournamentEntry(1),
                                                TournamentEntry(2), TournamentEntry(3), TournamentEntry(4)};

enum RankSelectResult : int32_t {
    RANK_RESULT_PAID = 0,
    RANK_RESULT_BACK = 1,
    RANK_RESULT_FREE = 2,
};

// How many rows points list: the free row and every rank they can pay for.
int32_t RankRowsFor(int32_t points);

class CRankSelectScreen : public CMenuScreen {
public:
    int32_t OnDecide() override;
    void LayoutScreenHitRects() override;
    HRESULT Load(IDirect3DDevice8* device, CSoundDevice* sound, CSharedResources* shared,
                 CPlayerProfile* profile) override;
    HRESULT FrameMove(CKeyMouseInput* input) override;
    HRESULT Render(IDirect3DDevice8* device) override;
    HRESULT RestoreDeviceObjects(IDirect3DDevice8* device) override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;
    int32_t GetResult() override { return m_Result; }

    CSprite2D m_Panels[RANK_ROWS];
    CSprite2D m_PointsCaption;
    CSprite2D m_PointsUnit;
    CSprite2D m_CostCaption;
    CSprite2D m_CostBar;
    IDirect3DTexture8* m_DigitSheet = nullptr;
    CPanelDigits m_PointsReadout;
    CPanelDigits m_CostReadout;
    CMenuStripes m_Stripes;
    CConfirmDialog m_Confirm;
    int32_t m_ConfirmOpen = 0;
    int32_t m_RowCount = 1;
    int32_t m_Result = RANK_RESULT_BACK;
    int32_t m_PanelLevels[RANK_ROWS + 1] = {};
    int32_t m_CostLevel = 0;
    int32_t m_TargetPoints = 0, m_ShownPoints = 0, m_Step = 0;
    int32_t m_ShownCost = 1000;
    float m_CostBarWidth = 0, m_CostBarSpeed = 2;

private:
    void MoveTo(int32_t row);
    void Browse(CKeyMouseInput* input);
    void Confirm(CKeyMouseInput* input);
    void SetPointsGrey(int32_t level);
    bool OnPaidRow() const { return m_Cursor >= 1 && m_Cursor < m_RowCount; }
};
