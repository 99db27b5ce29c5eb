// The end of a tournament day: the standings of the player against the
// fifteen rival anglers of the player's rank, the top ten unfolding row by
// row, the player's row highlighted, and the prize for places 1 to 3 counted
// up and paid into the profile.
#pragma once

#include <cstdint>

#include "engine/render/Sprite2D.h"
#include "engine/ui/BitmapFont.h"
#include "engine/ui/HudDigits.h"
#include "stage/hud/PrizeCountUp.h"
#include "stage/hud/ResultsFrame.h"
#include "stage/hud/ScoreReadout.h"

class CCatchStats;
class CKeyMouseInput;
class CPlayerProfile;
class CSharedResources;
class CSoundBank;

constexpr int RESULTS_RIVALS = 15;
constexpr int RESULTS_PLAYER = 15; // the player's angler number in the standings
constexpr int RESULTS_ROWS = 10;
// The characters a row's name bar holds: the name starts 104 into the
// 200-wide bar, at 14 a character, and a capital's glyph is 22 wide.
constexpr int RESULTS_NAME_FITS = 6;
constexpr int RESULTS_OUT_OF_TOP_TEN = 15;

// How a board ends: placed in the top ten, out of it, or every rank won for
// the first time (the special bass comes out).
enum ResultsBoardResult { RESULTS_PLACED = 1, RESULTS_UNPLACED = 2, RESULTS_ALL_RANKS = 3 };

struct ResultsEntry {
    int32_t angler; // 0 to 14 a rival, 15 the player
    float weight;
};

class CResultsBoard {
public:
    enum State { SLIDE_IN, UNFOLD, WAIT, MESSAGE, PRIZE_IN, COUNT, FINAL_WAIT };

    CResultsBoard();
    ~CResultsBoard();
    CResultsBoard(const CResultsBoard&) = delete;
    CResultsBoard& operator=(const CResultsBoard&) = delete;

    // Sets the board up for the profile's rank with the day's catch and pays
    // the prize. Returns 1.
    int Init(IDirect3DDevice8* device, CSharedResources* shared, CPlayerProfile* profile, const CCatchStats* stats);
    void Update(CKeyMouseInput* input);
    void Render(IDirect3DDevice8* device);
    HRESULT Restore(IDirect3DDevice8* device);
    HRESULT Invalidate();
    void Release();

    // The rivals' weights drawn for the rank and the player's, heaviest
    // first; on equal weights the player comes before the rivals and the
    // rivals keep their table order.
    void MakeStandings(float playerWeight);

    static int32_t PrizeOf(int32_t rank, int32_t place);
    // The name of the rival in row angler (0 to 14) of the rank's table: the
    // fifteen names are shared by the five ranks, each table in its own order.
    static const char* RivalName(int32_t rank, int32_t angler);
    // The name on a row of the board: the player's, or its rival's.
    const char* RowName(int32_t row) const;

    int32_t IsDone() const { return m_Done; }
    int32_t Result() const { return m_Result; }

    CResultsFrame m_Frame;
    CSprite2D m_RankBanner;
    CSprite2D m_Places[RESULTS_ROWS];
    CSprite2D m_NameBars[RESULTS_ROWS];
    CSprite2D m_ScoreBars[RESULTS_ROWS];
    CScoreReadout m_Scores[RESULTS_ROWS];
    float m_RowScale[RESULTS_ROWS] = {};
    CSprite2D m_HighlightName;
    CSprite2D m_HighlightScore;
    CSprite2D m_Message;
    CSprite2D m_SubMessage;
    CSprite2D m_PrizeLabel;
    CCountReadout m_Prize;
    CBitmapFont m_Font;
    char m_PlayerName[32] = {};
    ResultsEntry m_Standings[RESULTS_RIVALS + 1] = {};
    int32_t m_Rank = 0;
    int32_t m_PlayerPlace = RESULTS_OUT_OF_TOP_TEN;
    int32_t m_MessageKind = 2; // 0 first place, 1 places 2 to 10, 2 out of the top ten
    State m_State = SLIDE_IN;
    int32_t m_Counter = 0;
    float m_Slide = -512;
    int32_t m_Pulse = 32;
    int32_t m_PulseStep = 6;
    int32_t m_MessageAlpha = 0;
    CPrizeCountUp m_PrizeCount;
    uint32_t m_LastInput = 0;
    int32_t m_Result = RESULTS_UNPLACED;
    int32_t m_Done = 0;
    int32_t m_Loaded = 0;

private:
    CSoundBank* m_Sounds = nullptr;
    CPlayerProfile* m_Profile = nullptr;

    void PlaceSlide(float x);
    void FadeMessages(int32_t alpha);
    int32_t Prize() const;
    int32_t ClampedRank() const; // the rank's table
};
