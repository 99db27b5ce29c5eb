/*
 * Builds a tournament day's ranking and plays it back as a state machine. Init draws random
 * weights for the rivals, sorts them with the player's, and pays the points at once, so the states
 * only display a settled result. Update slides the heading in, unfolds the rows, waits for a
 * press, and then either ends the board or goes on to the message and, for the first three places,
 * the prize count. Render paints the rows, a dark shade over them and the messages on top.
 * Restore, Invalidate and Release go through the same set of drawable members, so a new one
 * belongs in all three.
 */
#include "stage/hud/ResultsBoard.h"

#include <algorithm>
#include <cstdio>

#include "engine/app/SharedResources.h"
#include "engine/platform/GameRandom.h"
#include "engine/platform/KeyMouseInput.h"
#include "engine/platform/PlayerProfile.h"
#include "engine/platform/SoundBank.h"
#include "engine/platform/TournamentRanks.h"
#include "engine/ui/CellSprite.h"
#include "host/os/HostClock.h"
#include "stage/hud/NoticePopup.h"
#include "stage/hud/SpriteGroup.h"
#include "stage/play/rules/StageRecords.h"

namespace {

// One rival's fixed catch pattern. The name is an index into kRivalNames, and bands[k] is how many
// catches are weighed with BandWeight(k).
struct Rival {
    int32_t name;
    uint8_t bands[7]; // catches in each weight band
};

// Each rank's fifteen rivals in their table order.
const Rival kRivals[5][RESULTS_RIVALS] = {
    {{14, {1, 1, 1, 0, 1, 0, 0}},
     {13, {1, 2, 0, 0, 1, 0, 0}},
     {12, {1, 0, 0, 1, 1, 0, 0}},
     {11, {2, 2, 0, 1, 0, 0, 0}},
     {10, {1, 0, 1, 0, 0, 1, 0}},
     {9, {1, 0, 0, 2, 0, 0, 0}},
     {8, {1, 0, 0, 0, 0, 1, 0}},
     {7, {1, 1, 0, 1, 0, 0, 0}},
     {6, {1, 3, 0, 0, 0, 0, 0}},
     {5, {2, 1, 1, 0, 0, 0, 0}},
     {4, {1, 0, 0, 0, 1, 0, 0}},
     {3, {0, 1, 0, 1, 0, 0, 0}},
     {2, {1, 2, 0, 0, 0, 0, 0}},
     {1, {0, 2, 0, 0, 0, 0, 0}},
     {0, {1, 1, 0, 0, 0, 0, 0}}},
    {{10, {1, 1, 1, 0, 0, 1, 0}},
     {14, {2, 1, 1, 0, 1, 0, 0}},
     {8, {2, 1, 0, 0, 0, 1, 0}},
     {9, {1, 1, 0, 2, 0, 0, 0}},
     {12, {1, 0, 0, 1, 1, 0, 0}},
     {11, {2, 2, 0, 1, 0, 0, 0}},
     {5, {2, 2, 1, 0, 0, 0, 0}},
     {7, {1, 2, 1, 0, 0, 0, 0}},
     {6, {3, 2, 0, 0, 0, 0, 0}},
     {2, {3, 2, 0, 0, 0, 0, 0}},
     {4, {1, 0, 0, 0, 1, 0, 0}},
     {1, {3, 1, 0, 0, 0, 0, 0}},
     {3, {0, 1, 0, 1, 0, 0, 0}},
     {13, {1, 2, 0, 0, 0, 0, 0}},
     {0, {1, 2, 0, 0, 0, 0, 0}}},
    {{2, {3, 2, 0, 0, 1, 0, 0}},
     {10, {1, 1, 1, 0, 0, 1, 0}},
     {14, {2, 1, 1, 0, 1, 0, 0}},
     {9, {1, 1, 0, 2, 0, 0, 0}},
     {7, {1, 2, 2, 0, 0, 0, 0}},
     {8, {1, 1, 0, 0, 0, 1, 0}},
     {5, {2, 2, 1, 0, 0, 0, 0}},
     {4, {2, 0, 0, 0, 1, 0, 0}},
     {0, {1, 2, 1, 0, 0, 0, 0}},
     {11, {3, 2, 0, 0, 0, 0, 0}},
     {1, {3, 1, 0, 0, 0, 0, 0}},
     {3, {0, 1, 0, 1, 0, 0, 0}},
     {12, {1, 0, 0, 1, 0, 0, 0}},
     {13, {1, 2, 0, 0, 0, 0, 0}},
     {6, {0, 2, 0, 0, 0, 0, 0}}},
    {{2, {3, 2, 0, 0, 1, 0, 0}},
     {6, {1, 0, 0, 0, 1, 1, 0}},
     {14, {2, 1, 1, 0, 1, 0, 0}},
     {0, {1, 2, 1, 1, 0, 0, 0}},
     {9, {1, 1, 0, 2, 0, 0, 0}},
     {7, {1, 2, 2, 0, 0, 0, 0}},
     {10, {1, 1, 1, 1, 0, 0, 0}},
     {8, {1, 1, 0, 0, 0, 1, 0}},
     {5, {2, 2, 1, 0, 0, 0, 0}},
     {1, {3, 1, 1, 0, 0, 0, 0}},
     {4, {2, 0, 0, 0, 1, 0, 0}},
     {12, {1, 0, 1, 1, 0, 0, 0}},
     {11, {3, 1, 0, 0, 0, 0, 0}},
     {3, {0, 1, 0, 1, 0, 0, 0}},
     {13, {1, 2, 0, 0, 0, 0, 0}}},
    {{2, {3, 3, 0, 0, 1, 0, 0}},
     {6, {1, 1, 0, 0, 1, 1, 0}},
     {14, {2, 1, 1, 0, 1, 0, 0}},
     {0, {1, 2, 1, 1, 0, 0, 0}},
     {9, {1, 1, 0, 2, 0, 0, 0}},
     {3, {0, 1, 0, 1, 1, 0, 0}},
     {7, {1, 2, 2, 0, 0, 0, 0}},
     {1, {3, 2, 1, 0, 0, 0, 0}},
     {10, {1, 1, 1, 1, 0, 0, 0}},
     {8, {1, 1, 0, 0, 0, 1, 0}},
     {4, {2, 1, 0, 0, 1, 0, 0}},
     {5, {2, 2, 1, 0, 0, 0, 0}},
     {11, {3, 1, 1, 0, 0, 0, 0}},
     {12, {1, 0, 1, 1, 0, 0, 0}},
     {13, {2, 2, 0, 0, 0, 0, 0}}},
};

// Each fits the name bar: see RESULTS_NAME_FITS.
const char* const kRivalNames[RESULTS_RIVALS] = {
    "AMOS", "BETH", "CAL", "DORA", "ELI", "FAYE", "GUS", "HAL", "IVY", "JED", "KAY", "LEN", "MAE", "NED", "OLA",
};

// The place numbers' cells on "pt02.dds".

// One draw of a weight band, in grams.
float BandWeight(int band)
{
    // The factors stretch a draw over its band: a draw of 0 gives the lower end, and 32767 gives
    // about 1000 in band 0, 1001 + 499 = 1500 in band 1 and 5001 + 1999 = 7000 in the default
    // band.
    const float r = static_cast<float>(GameRand());
    switch (band) {
    case 0:
        return r * 0.03051851f;
    case 1:
        return 1001.0f + r * 0.015228736f;
    case 2:
        return 1501.0f + r * 0.015228736f;
    case 3:
        return 2001.0f + r * 0.030487992f;
    case 4:
        return 3001.0f + r * 0.030487992f;
    case 5:
        return 4001.0f + r * 0.030487992f;
    default:
        return 5001.0f + r * 0.0610065f;
    }
}

D3DCOLOR Faded(int32_t alpha) { return (static_cast<uint32_t>(alpha) << 24) | 0xFFFFFFu; }

void Place(CSprite2D& s, float x, float y)
{
    s.SetPosition(x, y, 0, 1);
    s.Upload();
}

// Unlike the result panel, the board takes the left button like Z and Enter in every wait, under
// the same time guard.
bool Pressed(CKeyMouseInput* input)
{
    return input && (input->PadButtonZ(0) || input->PadButtonEnter(0) || input->LeftDown());
}

} // namespace

CResultsBoard::CResultsBoard() : m_Font(12, 0) {}

CResultsBoard::~CResultsBoard() { Release(); }

// The place counts from 0. A rank or place outside the table gives 0, so a caller needs no range
// check of its own.
int32_t CResultsBoard::PrizeOf(int32_t rank, int32_t place)
{
    if (rank < 0 || rank >= TOURNAMENT_RANKS || place < 0 || place >= TOURNAMENT_PRIZE_PLACES) return 0;
    return kTournamentRanks[rank].prizes[place];
}

const char* CResultsBoard::RivalName(int32_t rank, int32_t angler)
{
    if (rank < 0 || rank > 4 || angler < 0 || angler >= RESULTS_RIVALS) return "";
    // Goes through two tables: rank 0, angler 0 holds name 14, "OLA", while rank 1, angler 0 holds
    // name 10, "KAY".
    return kRivalNames[kRivals[rank][angler].name];
}

// The row is a position after sorting, and the angler stored there tells whose name it is. The
// player's name points into this board's own buffer, so the pointer is good only as long as the
// board.
const char* CResultsBoard::RowName(int32_t row) const
{
    if (row < 0 || row >= RESULTS_ROWS) return "";
    const int32_t angler = m_Standings[row].angler;
    return angler == RESULTS_PLAYER ? m_PlayerName : RivalName(ClampedRank(), angler);
}

int32_t CResultsBoard::Prize() const { return PrizeOf(m_Rank, m_PlayerPlace); }

// Keeps the index inside the five rival tables. Prize passes the raw m_Rank instead, so a rank of
// -1 meets the rivals of table 0 but wins 0.
int32_t CResultsBoard::ClampedRank() const { return m_Rank < 0 ? 0 : (m_Rank > 4 ? 4 : m_Rank); }

// Fills all sixteen entries, sorts them and finds the player's place. The rivals' weights are
// drawn anew on each call, so a second call can change the ranking and the place; whatever shows
// or pays the result has to come after it.
void CResultsBoard::MakeStandings(float playerWeight)
{
    const int32_t rank = ClampedRank();
    for (int b = 0; b < RESULTS_RIVALS; ++b) {
        float weight = 0;
        // Each band is drawn once and multiplied by its count, so a rival's catches in one band
        // all weigh the same: three in band 1 with a draw of 0 add 3 * 1001 = 3003. A band with a
        // count of 0 still uses up a draw, which makes 105 draws for the fifteen rivals.
        for (int band = 0; band < 7; ++band)
            weight += BandWeight(band) * static_cast<float>(kRivals[rank][b].bands[band]);
        m_Standings[b] = {b, weight};
    }
    m_Standings[RESULTS_PLAYER] = {RESULTS_PLAYER, playerWeight};
    // The player first among equals, then the rivals in table order.
    std::stable_sort(std::begin(m_Standings), std::end(m_Standings), [](const ResultsEntry& a, const ResultsEntry& b) {
        if (a.weight != b.weight) return a.weight > b.weight;
        // The player's entry is stored last, so a stable sort alone would leave it behind rivals
        // of equal weight; this test lifts it ahead of them. For two rivals it is false both ways,
        // which leaves their order alone.
        return (a.angler == RESULTS_PLAYER) > (b.angler == RESULTS_PLAYER);
    });
    // Stays at this value when the player isn't found in the ten rows, that is, at sorted
    // positions 10 to 15.
    m_PlayerPlace = RESULTS_OUT_OF_TOP_TEN;
    for (int j = 0; j < RESULTS_ROWS; ++j)
        if (m_Standings[j].angler == RESULTS_PLAYER) m_PlayerPlace = j;
}

int CResultsBoard::Init(IDirect3DDevice8* device, CSharedResources* shared, CPlayerProfile* profile,
                        const CCatchStats* stats)
{
    Release();
    m_Sounds = shared ? &shared->m_SoundBank : nullptr;
    // Kept as a plain pointer and used again in Update, so the profile has to outlive the board's
    // run.
    m_Profile = profile;
    m_Rank = profile ? profile->m_RankIndex : 0;
    // A longer name is cut to 31 characters and the terminator. Without a profile the buffer keeps
    // what it held.
    if (profile) std::snprintf(m_PlayerName, sizeof m_PlayerName, "%s", profile->m_Name);
    // The heading a texel short of its cell's right edge.
    const HudCell& heading = HudCellOf(HUD_CELL_RESULTS);
    m_Frame.Create(device, 216, 48, HudCellPartUV(heading.id, 0, 0, heading.w - 1, heading.h));
    CreateCellSprite(m_RankBanner, device, 256, 40, HudCellUV(CNoticePopup::MessageCellOf(m_Rank)));
    PlaceSlide(-512);

    for (int i = 0; i < RESULTS_ROWS; ++i) {
        const float y = 40.0f * static_cast<float>(i);
        CreateCellSprite(m_Places[i], device, 64, 32, HudCellUV(HudCellOf(HUD_CELL_PLACE_1ST, i)));
        CreateCellSprite(m_NameBars[i], device, 200, 40, HudCellUV(HUD_CELL_ROW_BAR));
        CreateCellSprite(m_ScoreBars[i], device, 392, 40, HudCellUV(HUD_CELL_ROW_BAR_FLAT));
        m_Places[i].SetPosition(76, 76 + y, 0, 1);
        m_NameBars[i].SetPosition(56, 72 + y, 0, 1);
        m_ScoreBars[i].SetPosition(248, 72 + y, 0, 1);
        for (CSprite2D* s : {&m_Places[i], &m_NameBars[i], &m_ScoreBars[i]}) {
            // A vertical scale of 0 about the centre folds the row flat; UNFOLD opens it from
            // there.
            s->SetScale(1.0f, 0.0f, 0.5f, 0.5f, 1);
            s->Upload();
        }
        m_Scores[i].Create(device);
        m_Scores[i].SetPosition(344, 78 + y);
        m_Scores[i].SetRowScale(0);
        m_RowScale[i] = 0;
    }
    m_Font.InitDeviceObjects(device, shared ? &shared->m_TextureLibrary : nullptr);

    // Needs m_Rank from above and sets the m_PlayerPlace that the rest of Init relies on. Without
    // stats the player enters with a weight of 0.
    MakeStandings(stats ? stats->m_Total : 0.0f);
    for (int j = 0; j < RESULTS_ROWS; ++j) {
        m_Scores[j].SetValue(m_Standings[j].weight);
        m_Scores[j].Upload();
    }
    // Created even when the player has no row on the board, so that Restore, Invalidate and
    // Release can treat them alike; Render draws them only for a top-ten place.
    CreateCellSprite(m_HighlightName, device, 200, 40, HudCellUV(HUD_CELL_ROW_GLOW));
    CreateCellSprite(m_HighlightScore, device, 392, 40, HudCellUV(HUD_CELL_ROW_GLOW_FLAT));
    if (m_PlayerPlace == RESULTS_OUT_OF_TOP_TEN) {
        CreateCellSprite(m_Message, device, 296, 48, HudCellUV(HUD_CELL_OUT_OF_THE_TOP_TEN));
        m_Message.SetPosition(176, 152, 0, 1);
        CreateCellSprite(m_SubMessage, device, 216, 64, HudCellUV(HUD_CELL_BETTER_LUCK));
        m_SubMessage.SetPosition(200, 232, 0, 1);
        // Kind 2 makes the first press in WAIT end the board, with no message or prize states.
        m_MessageKind = 2;
    } else {
        const float y = 40.0f * static_cast<float>(m_PlayerPlace);
        m_HighlightName.SetPosition(56, 72 + y, 0, 1);
        m_HighlightScore.SetPosition(248, 72 + y, 0, 1);
        CreateCellSprite(m_Message, device, 296, 48, HudCellUV(HUD_CELL_CONGRATULATIONS));
        m_Message.SetPosition(176, 184, 0, 1);
        if (m_PlayerPlace == 0)
            CreateCellSprite(m_SubMessage, device, 168, 32, HudCellUV(HUD_CELL_CHAMPION));
        else
            CreateCellSprite(m_SubMessage, device, 168, 32, HudCellUV(HUD_CELL_IN_THE_TOP_TEN));
        m_SubMessage.SetPosition(232, 248, 0, 1);
        m_MessageKind = m_PlayerPlace == 0 ? 0 : 1;
        if (profile) {
            // Prize is 0 beyond the paid places, so it can be added for any top-ten place.
            profile->m_Points += Prize();
            // Any top-ten place marks the rank's bit, not only a first place. Rank 2 sets bit 2,
            // value 4; ranks 0 to 4 together make the 0x1F that Update looks for.
            profile->m_PrizeMask = static_cast<uint16_t>(profile->m_PrizeMask | (1u << m_Rank));
        }
    }
    CreateCellSprite(m_PrizeLabel, device, 160, 24, HudCellUV(HUD_CELL_PRIZE_PLATE));
    m_PrizeLabel.SetPosition(232, 300, 0, 1);
    m_Prize.Create(device, 264, 332);
    // All start fully transparent: the highlights get their colour in WAIT and the others in their
    // fade-in states.
    for (CSprite2D* s : {&m_Message, &m_SubMessage, &m_PrizeLabel, &m_HighlightName, &m_HighlightScore}) {
        s->SetColour(0);
        s->Upload();
    }
    m_Prize.SetColour(0);
    m_Prize.Upload();
    m_State = SLIDE_IN;
    m_Slide = -512;
    m_Counter = 0;
    m_Pulse = 32;
    m_PulseStep = 6;
    m_PrizeCount.Reset();
    m_Result = RESULTS_UNPLACED;
    m_Done = 0;
    m_Loaded = 1;
    m_LastInput = HostGetMilliseconds();
    return 1;
}

// Moves the rank banner along with the frame's title and heading, so the three slide as one.
void CResultsBoard::PlaceSlide(float x)
{
    m_Frame.PlaceSlide(x);
    Place(m_RankBanner, x + 4, 20);
}

void CResultsBoard::FadeMessages(int32_t alpha)
{
    m_Frame.SetShade(alpha);
    m_Message.SetColour(Faded(alpha));
    m_Message.Upload();
    m_SubMessage.SetColour(Faded(alpha));
    m_SubMessage.Upload();
}

void CResultsBoard::Update(CKeyMouseInput* input)
{
    if (!m_Loaded || m_Done) return;
    const uint32_t now = HostGetMilliseconds();
    switch (m_State) {
    case SLIDE_IN:
        // Places the old offset first and then shrinks it by a tenth. From -512 the 60th step
        // gives about -0.92, and that last offset is placed too before the state changes.
        PlaceSlide(m_Slide);
        m_Slide *= 0.9f;
        if (m_Slide > -1.0f) {
            PlaceSlide(m_Slide);
            m_State = UNFOLD;
            m_Counter = 0;
        }
        break;
    case UNFOLD:
        for (int k = 0; k < RESULTS_ROWS; ++k) {
            // Row k starts 8 * k frames in, so the rows open one after another. The last starts at
            // 72 and needs about 20 steps of 0.05, which ends before the counter passes 100.
            if (m_Counter < 8 * k || m_RowScale[k] >= 1.0f) continue;
            m_RowScale[k] = std::min(1.0f, m_RowScale[k] + 0.05f);
            for (CSprite2D* s : {&m_Places[k], &m_NameBars[k], &m_ScoreBars[k]}) {
                s->SetScale(1.0f, m_RowScale[k], 0.5f, 0.5f, 1);
                s->Upload();
            }
            m_Scores[k].SetRowScale(m_RowScale[k]);
            m_Scores[k].Upload();
        }
        if (++m_Counter > 100) {
            m_Counter = 0;
            m_State = WAIT;
        }
        break;
    case WAIT:
        if (m_PlayerPlace != RESULTS_OUT_OF_TOP_TEN) {
            m_Pulse += m_PulseStep;
            if (m_Pulse >= 224 || m_Pulse <= 32) {
                // Clamping to the limit before turning round keeps the next step inside the range,
                // so the direction can't flip twice. From 32 in steps of 6 the pulse reaches 224
                // after 32 frames and takes as many back.
                m_Pulse = m_Pulse >= 224 ? 224 : 32;
                m_PulseStep = -m_PulseStep;
            }
            // Only the alpha pulses; the tint stays the same.
            const D3DCOLOR c = (static_cast<uint32_t>(m_Pulse) << 24) | 0x4A59A6u;
            for (CSprite2D* s : {&m_HighlightName, &m_HighlightScore}) {
                s->SetColour(c);
                s->Upload();
            }
        }
        if (Pressed(input) && now - m_LastInput > 100) {
            m_LastInput = now;
            // Init has already set this day's bit, so this board can be the one that completes the
            // five. Setting m_SpecialBass makes the result come once per profile. This ending
            // skips the message and the prize count, but the points were paid in Init.
            if (m_Profile && m_Profile->m_PrizeMask == 0x1F && m_Profile->m_SpecialBass == 0) {
                m_Profile->m_SpecialBass = 1;
                m_Result = RESULTS_ALL_RANKS;
                m_Done = 1;
                if (m_Sounds) m_Sounds->Play(BANK_SOUND_DECIDED, 0);
            } else if (m_MessageKind == 2) {
                m_Result = RESULTS_UNPLACED;
                m_Done = 1;
                if (m_Sounds) m_Sounds->Play(BANK_SOUND_DECIDED, 0);
            } else {
                m_MessageAlpha = 0;
                m_State = MESSAGE;
                if (m_Sounds) m_Sounds->Play(BANK_SOUND_DECISION, 0);
            }
        }
        break;
    case MESSAGE:
        m_MessageAlpha += 8;
        if (m_MessageAlpha >= 256) {
            m_MessageAlpha = 255;
            // Places count from 0, so 0 to 2 are the first three; places 4 to 10 have no prize to
            // count and go straight to the last wait.
            m_State = m_PlayerPlace <= 2 ? PRIZE_IN : FINAL_WAIT;
        }
        FadeMessages(m_MessageAlpha);
        break;
    case PRIZE_IN:
        if (m_PrizeCount.FadeIn(&m_PrizeLabel, &m_Prize, Prize())) m_State = COUNT;
        break;
    case COUNT: {
        const bool counted = m_PrizeCount.Count(&m_Prize, m_Sounds);
        m_Prize.Upload();
        // A press cuts the count short. The time guard runs from the press that left WAIT.
        if (counted || (Pressed(input) && now - m_LastInput > 150)) {
            m_PrizeCount.Finish(&m_Prize, Prize());
            m_Prize.Upload();
            m_State = FINAL_WAIT;
            // Restarts the guard, so the press that cut the count short can't close the board on
            // the very next frame.
            m_LastInput = now;
        }
        break;
    }
    case FINAL_WAIT:
        if (Pressed(input) && now - m_LastInput > 150) {
            m_Result = RESULTS_PLACED;
            m_Done = 1;
            if (m_Sounds) m_Sounds->Play(BANK_SOUND_DECIDED, 0);
        }
        break;
    }
}

void CResultsBoard::Render(IDirect3DDevice8* device)
{
    if (!m_Loaded || !device) return;
    m_Frame.DrawHeader(device, {&m_RankBanner});
    // The highlights go down before the bars, so they lie beneath the row. They use the pt02 sheet
    // that DrawHeader leaves bound.
    if (m_PlayerPlace != RESULTS_OUT_OF_TOP_TEN) {
        m_HighlightName.Draw(device);
        m_HighlightScore.Draw(device);
    }
    for (int i = 0; i < RESULTS_ROWS; ++i) {
        m_NameBars[i].Draw(device);
        m_ScoreBars[i].Draw(device);
        m_Places[i].Draw(device);
        // A folded row has no text. The text shares the row's scale and so opens with its bars.
        if (m_RowScale[i] > 0.0f)
            m_Font.DrawTextStretched(160, 80.0f + 40.0f * static_cast<float>(i), m_RowScale[i], 0xFFE6E6E6u, RowName(i),
                                     14, FONT_SCALED);
        // Drawing text can leave another texture bound, so the sheet is set again for the next
        // row's sprites.
        device->SetTexture(0, m_Frame.m_Sheets.pt02);
    }
    device->SetTexture(0, m_Frame.m_Sheets.pt00);
    for (CScoreReadout& s : m_Scores)
        s.Render(device);
    // Drawn after the rows and before the messages, so it darkens only the board. It unbinds the
    // texture, hence the new binding below.
    m_Frame.DrawShade(device);
    device->SetTexture(0, m_Frame.m_Sheets.pt00);
    m_Message.Draw(device);
    m_Prize.Render(device);
    device->SetTexture(0, m_Frame.m_Sheets.pt02);
    m_SubMessage.Draw(device);
    m_PrizeLabel.Draw(device);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
}

HRESULT CResultsBoard::Restore(IDirect3DDevice8* device)
{
    if (!m_Loaded) return 0;
    HRESULT hr = m_Frame.Restore(device);
    if (FAILED(hr)) return hr;
    hr = RestoreSprites(device,
                        {&m_RankBanner, &m_HighlightName, &m_HighlightScore, &m_Message, &m_SubMessage, &m_PrizeLabel});
    if (FAILED(hr)) return hr;
    for (int i = 0; i < RESULTS_ROWS; ++i) {
        hr = RestoreSprites(device, {&m_Places[i], &m_NameBars[i], &m_ScoreBars[i]});
        if (FAILED(hr)) return hr;
        // Applies the current scale again, so a board restored in the middle of UNFOLD shows each
        // row as far open as it was.
        for (CSprite2D* s : {&m_Places[i], &m_NameBars[i], &m_ScoreBars[i]}) {
            s->SetScale(1.0f, m_RowScale[i], 0.5f, 0.5f, 1);
            s->Upload();
        }
        hr = m_Scores[i].Restore(device);
        if (FAILED(hr)) return hr;
    }
    hr = m_Prize.Restore(device);
    if (FAILED(hr)) return hr;
    // Reached only when everything before it succeeded; the first failure is returned at once and
    // leaves the rest unrestored.
    return m_Font.RestoreDeviceObjects();
}

HRESULT CResultsBoard::Invalidate()
{
    if (!m_Loaded) return 0;
    m_Frame.Invalidate();
    InvalidateSprites({&m_RankBanner, &m_HighlightName, &m_HighlightScore, &m_Message, &m_SubMessage, &m_PrizeLabel});
    for (int i = 0; i < RESULTS_ROWS; ++i) {
        InvalidateSprites({&m_Places[i], &m_NameBars[i], &m_ScoreBars[i]});
        m_Scores[i].InvalidateBuffers();
    }
    m_Prize.InvalidateBuffers();
    m_Font.InvalidateDeviceObjects();
    return 0;
}

// Does nothing unless Init has finished, which makes it fit for the destructor, for a repeated
// call and for the start of Init.
void CResultsBoard::Release()
{
    if (!m_Loaded) return;
    ReleaseSprites({&m_RankBanner, &m_HighlightName, &m_HighlightScore, &m_Message, &m_SubMessage, &m_PrizeLabel});
    for (int i = 0; i < RESULTS_ROWS; ++i) {
        ReleaseSprites({&m_Places[i], &m_NameBars[i], &m_ScoreBars[i]});
        m_Scores[i].Release();
    }
    m_Prize.Release();
    m_Font.DeleteDeviceObjects();
    m_Frame.Release();
    m_Loaded = 0;
}
