/*
 * Runs the stage's HUD, notice, menus, result screens, demo logo and lure overlay with plain text
 * lines and simple counters instead of artwork. Text goes through CPlaceholderText, which draws
 * nothing until its font has loaded. The owner loads an object, updates it once a frame and polls
 * its fields or return value for the outcome; the objects call nothing back. Frame counters time
 * the banners, the notice and the opening of the menu and the dialog, while the millisecond clock
 * spaces out key presses, so one press does not act on several frames.
 */
#include "stage/play/StagePlaceholders.h"

#include <cstdio>

#include "engine/app/SharedResources.h"
#include "engine/platform/KeyMouseInput.h"
#include "engine/platform/PlayerProfile.h"
#include "engine/platform/SoundBank.h"
#include "host/input/DInputKeys.h"
#include "host/os/HostClock.h"
#include "stage/play/StageRecords.h"
#include "world/tackle/LureSet.h"

namespace {

constexpr float kAdvance = 10.0f;
constexpr uint32_t kGuardMs = 150;

// True once the guard has run out, not while it holds: at exactly 150 ms input is still refused,
// at 151 ms it is taken.
bool Guarded(uint32_t last)
{
    return HostGetMilliseconds() - last > kGuardMs;
}

// The pad button is a level that must exceed 100, while Enter counts at any value but 0.
bool DecidePressed(CKeyMouseInput* input)
{
    return input->PadButtonZ(0) > 100 || input->PadButtonEnter(0) != 0;
}

} // namespace

// ---- text -------------------------------------------------------------------

void CPlaceholderText::Load(IDirect3DDevice8* device)
{
    // Loading again first gives up the old font and textures, so an object can be loaded
    // repeatedly without keeping both sets.
    Release();
    // A null device or a failed font leaves the flag false, which turns drawing, restoring and
    // invalidating into no-ops.
    m_Loaded = device && SUCCEEDED(m_Font.InitDeviceObjects(device, &m_Library));
}

void CPlaceholderText::Draw(float x, float y, const char* text)
{
    if (m_Loaded) {
        m_Font.DrawText(x, y, 0xFFFFFFFFu, text, kAdvance, FONT_SCALED | FONT_FILTERED);
    }
}

void CPlaceholderText::Restore()
{
    if (m_Loaded) {
        m_Font.RestoreDeviceObjects();
    }
}

void CPlaceholderText::Invalidate()
{
    // The loaded flag is kept here, so Restore can bring the same font back after a device reset.
    if (m_Loaded) {
        m_Font.InvalidateDeviceObjects();
    }
}

void CPlaceholderText::Release()
{
    if (m_Loaded) {
        m_Font.DeleteDeviceObjects();
        m_Loaded = false;
    }
    // Outside the test, so textures a failed font load left in the library are released too.
    m_Library.ReleaseAll();
}

// ---- HUD ----------------------------------------------------------------------

void CPlaceholderBanner::Start()
{
    // Starting a banner that is still running begins its count again from zero.
    m_Active = 1;
    m_Done = 0;
    m_Counter = 0;
}

void CPlaceholderBanner::Update()
{
    // An idle banner does not count. With m_Frames at 60 it is active until the 60th update, which
    // sets m_Done; that flag then stays up until the next Start or HUD load.
    if (m_Active && ++m_Counter >= m_Frames) {
        m_Active = 0;
        m_Done = 1;
    }
}

void CPlaceholderCatchPanel::Show(int32_t kind, int32_t grade, float weight, float second, int32_t count)
{
    m_Kind = kind;
    m_Grade = grade;
    m_Weight = weight;
    m_Second = second;
    m_Count = count;
    // The panel is filled but left inactive: it is neither drawn nor counted until m_Active is set
    // from outside.
    m_Active = 0;
    m_Counted = 0;
    m_Frames = 0;
}

void CPlaceholderCatchPanel::Update()
{
    // m_Counted comes up on the 111th active update and stays until the next Show.
    if (m_Active && !m_Counted && ++m_Frames > 110) {
        m_Counted = 1;
    }
}

void CPlaceholderRodReelWidget::CenterCursor(CKeyMouseInput* input)
{
    m_Angle = 0.0f;
}

// The order must match the BANNERS texts in Render: 60 belongs to the strike, 120 to the lost
// fish, 90 to the start and 121 to time up.
CPlaceholderGameHud::CPlaceholderGameHud()
    : m_Banners{CPlaceholderBanner(60), CPlaceholderBanner(120), CPlaceholderBanner(90), CPlaceholderBanner(121)}
{
}

HRESULT CPlaceholderGameHud::Load(IDirect3DDevice8* device, CSharedResources* shared, CPlayerProfile* profile)
{
    m_CountdownValue = 99;
    m_Distance = 0;
    m_Points = 0;
    m_Gauge = 0;
    m_TargetWeight = 0;
    if (profile->m_GameMode == GAME_MODE_EVENT) {
        const int32_t goal = profile->m_EventChoice;
        // Event goals 1 and 2 ask for 3000 and goals 3 and 4 for 4000; other goals, like the other
        // game modes, leave 0.
        m_TargetWeight = goal == 1 || goal == 2 ? 3000.0f : (goal == 3 || goal == 4 ? 4000.0f : 0.0f);
    }
    m_ShowTargetWeight = 1;
    m_ShowGauge = 1;
    m_AlertOn = 0;
    m_ShowCountdown = 1;
    m_ShowPoints = 1;
    for (CPlaceholderBanner& b : m_Banners) {
        b.m_Active = 0;
        b.m_Done = 0;
    }
    // Assigning a fresh panel drops the last outing's catch along with its counters.
    m_CatchPanel = CPlaceholderCatchPanel{};
    m_Text.Load(device);
    return 0;
}

void CPlaceholderGameHud::Update(CKeyMouseInput* input, int32_t phase)
{
    for (CPlaceholderBanner& b : m_Banners) {
        b.Update();
    }
    m_ButtonClicked = 0;
    m_CatchPanel.Update();
}

void CPlaceholderGameHud::Render(IDirect3DDevice8* device, int32_t phase)
{
    char line[128];
    // Phases 2 to 14 show the play lines and 16 onwards the catch; phase 15 shows neither, only
    // banners. The tension line belongs to phase 13 alone.
    if (phase >= 2 && phase < 15) {
        if (m_ShowCountdown) {
            std::snprintf(line, sizeof line, "TIME %d", m_CountdownValue);
            m_Text.Draw(16, 16, line);
        }
        if (m_ShowPoints) {
            std::snprintf(line, sizeof line, "POINTS %d", m_Points);
            m_Text.Draw(460, 16, line);
        }
        if (m_ShowTargetWeight) {
            std::snprintf(line, sizeof line, "TARGET %.0f", m_TargetWeight);
            m_Text.Draw(460, 36, line);
        }
        std::snprintf(line, sizeof line, "LINE %.1f", m_Distance);
        m_Text.Draw(16, 440, line);
        if (phase == 13 && m_ShowGauge) {
            std::snprintf(line, sizeof line, m_AlertOn ? "TENSION %d !" : "TENSION %d", m_Gauge);
            m_Text.Draw(240, 440, line);
        }
    }
    if (phase >= 16 && m_CatchPanel.m_Active) {
        // The second measure is held in tenths of what is shown, so 452 prints as 45.2 CM.
        std::snprintf(line, sizeof line, "%.0f G  %.1f CM  %d PTS", m_CatchPanel.m_Weight, m_CatchPanel.m_Second / 10.0f,
                      m_CatchPanel.m_Count);
        m_Text.Draw(200, 400, line);
    }
    static const char* const BANNERS[BANNER_COUNT] = {"STRIKE!", "FISH LOST", "START", "TIME UP"};
    for (int32_t i = 0; i < BANNER_COUNT; ++i) {
        // All banners share one position, so two active at once would be drawn over each other.
        if (m_Banners[i].m_Active) {
            m_Text.Draw(270, 200, BANNERS[i]);
        }
    }
}

int32_t CPlaceholderGameHud::SetAlert(int32_t on)
{
    // Gives 1 only on the change from off to on, so a caller that sets the alert every frame can
    // react once. Repeating it or turning it off gives 0.
    const int32_t turnedOn = on && !m_AlertOn;
    m_AlertOn = on;
    return turnedOn;
}

HRESULT CPlaceholderGameHud::Restore(IDirect3DDevice8* device)
{
    m_Text.Restore();
    return 0;
}

HRESULT CPlaceholderGameHud::Invalidate()
{
    m_Text.Invalidate();
    return 0;
}

void CPlaceholderGameHud::Release()
{
    m_Text.Release();
}

// ---- notice -------------------------------------------------------------------

int32_t CPlaceholderNoticePopup::Load(IDirect3DDevice8* device, int32_t index, CTextureLibrary* textures)
{
    m_Loaded = 1;
    m_Shown = 0;
    m_Finished = 0;
    return 1;
}

void CPlaceholderNoticePopup::Start()
{
    // The notice runs 244 updates from here: 91 in phase 0, 121 holding in phase 1 and 32 fading
    // out in phase 2. Phase 3 is at rest.
    m_Counter = 90;
    m_Phase = 0;
    m_Alpha = 0;
    m_Shown = 1;
    m_Finished = 0;
}

void CPlaceholderNoticePopup::Update()
{
    if (m_Phase == 0) {
        // The test comes after the decrement and asks for below zero, so a count of 90 lasts 91
        // updates.
        if (--m_Counter < 0) {
            m_Counter = 120;
            m_Phase = 1;
        }
        // Alpha climbs by 4 and is capped: 252 after 63 updates, then 255 from the 64th on.
        m_Alpha = m_Alpha + 4 > 255 ? 255 : m_Alpha + 4;
    } else if (m_Phase == 1) {
        if (--m_Counter < 0) {
            m_Phase = 2;
        }
    } else if (m_Phase == 2) {
        m_Alpha -= 8;
        // From 255 in steps of 8, alpha is 7 after 31 updates; the 32nd takes it to -1, which is
        // set to 0 and ends the notice.
        if (m_Alpha < 0) {
            m_Alpha = 0;
            m_Finished = 1;
            m_Phase = 3;
        }
    }
}

void CPlaceholderNoticePopup::Render(IDirect3DDevice8* device) {}

void CPlaceholderNoticePopup::Release()
{
    m_Shown = 0;
    m_Loaded = 0;
}

// ---- pause menu -----------------------------------------------------------------

HRESULT CPlaceholderPauseMenu::Load(IDirect3DDevice8* device, CSharedResources* shared, CPlayerProfile* profile,
                                    int32_t lureEnabled, int32_t variant)
{
    m_LureEnabled = lureEnabled;
    static const int32_t CURSORS[4] = {0, 0, 1, 3};
    // The variant picks the row the menu opens on: 0 and 1 give row 0, 2 gives row 1 and 3 gives
    // row 3. A variant outside the table falls back to row 0.
    m_Cursor = variant >= 0 && variant < 4 ? CURSORS[variant] : 0;
    // Row 0 is the lure change, so without it the cursor starts one row lower.
    if (m_Cursor == 0 && !lureEnabled) {
        m_Cursor = 1;
    }
    m_Done = 0;
    m_Frames = 0;
    m_LastInput = HostGetMilliseconds();
    // Only the address is kept, so the shared resources must outlive the menu.
    m_Sounds = &shared->m_SoundBank;
    m_Text.Load(device);
    return 0;
}

void CPlaceholderPauseMenu::Update(CKeyMouseInput* input)
{
    // The menu takes input once it has opened (its panel grows for about 34 steps).
    if (m_Done || ++m_Frames < 34 || !Guarded(m_LastInput)) {
        // Updates 1 to 33 are refused whatever is pressed. Load also stamps m_LastInput, so a slow
        // press that opened the menu has to clear the guard as well.
        return;
    }
    if (DecidePressed(input)) {
        m_LastInput = HostGetMilliseconds();
        if (m_Cursor != 0 || m_LureEnabled) {
            m_Done = 1;
        }
    } else if (input->PadButtonCancel(0) > 100 || (input->m_KeyState[DIK_BACK] & 0x80)) {
        m_LastInput = HostGetMilliseconds();
        // 5 lies one past the last item, which lets the caller tell backing out from a chosen row.
        m_Cursor = 5;
        m_Done = 1;
    } else if (input->PadNumDown(0) || input->PadAxisY(0) < -20000) {
        m_LastInput = HostGetMilliseconds();
        // Past row 4 the cursor wraps to the first usable row, 0 with the lure change enabled and
        // 1 without; moving up wraps the other way by the same rule.
        m_Cursor = m_Cursor >= 4 ? (m_LureEnabled ? 0 : 1) : m_Cursor + 1;
        m_Sounds->Play(4, 0);
    } else if (input->PadNumUp(0) || input->PadAxisY(0) > 20000) {
        m_LastInput = HostGetMilliseconds();
        m_Cursor = m_Cursor <= (m_LureEnabled ? 0 : 1) ? 4 : m_Cursor - 1;
        m_Sounds->Play(4, 0);
    }
}

void CPlaceholderPauseMenu::Render(IDirect3DDevice8* device)
{
    static const char* const ITEMS[5] = {"CHANGE LURE", "CATCH RECORDS", "CHANGE SPOT", "DISPLAY SETTINGS",
                                         "QUIT FISHING"};
    m_Text.Draw(250, 120, "PAUSE");
    for (int32_t i = 0; i < 5; ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "%s %s", i == m_Cursor ? ">" : " ", ITEMS[i]);
        m_Text.Draw(230, 164.0f + 36.0f * static_cast<float>(i), line);
    }
}

void CPlaceholderPauseMenu::Release()
{
    m_Text.Release();
}

// ---- confirm dialog -------------------------------------------------------------

HRESULT CPlaceholderPauseConfirmDialog::Load(IDirect3DDevice8* device, CSoundBank* sounds, int32_t leaveFlag)
{
    // 0 quits and 1 continues. Both values start at 1, so a hasty decision keeps the outing going.
    m_Choice = 1;
    m_Result = 1;
    m_Closing = 0;
    m_Counter = 0;
    m_LastInput = HostGetMilliseconds();
    return 0;
}

int32_t CPlaceholderPauseConfirmDialog::Update(CKeyMouseInput* input)
{
    ++m_Counter;
    if (m_Closing) {
        // The counter restarted at the decision, so 1 is returned from the 22nd update after it;
        // m_Result is final by then.
        return m_Counter > 21;
    }
    if (m_Counter < 21 || !Guarded(m_LastInput)) {
        return 0;
    }
    // Directions are tested before the decide button, so a frame with both only moves the choice.
    if (input->PadStickX(0) < 0.0f || input->PadNumLeft(0)) {
        m_Choice = 0;
        m_LastInput = HostGetMilliseconds();
    } else if (input->PadStickX(0) > 0.0f || input->PadNumRight(0)) {
        m_Choice = 1;
        m_LastInput = HostGetMilliseconds();
    } else if (DecidePressed(input)) {
        m_Result = m_Choice;
        m_Closing = 1;
        m_Counter = 0;
    } else if (input->PadButtonCancel(0) > 100) {
        // Cancelling means continue, even with the cursor on quit.
        m_Result = 1;
        m_Closing = 1;
        m_Counter = 0;
    }
    return 0;
}

void CPlaceholderPauseConfirmDialog::Render(IDirect3DDevice8* device)
{
    m_Text.Draw(230, 200, "QUIT FISHING?");
    m_Text.Draw(230, 240, m_Choice == 0 ? "> QUIT   CONTINUE" : "  QUIT > CONTINUE");
}

void CPlaceholderPauseConfirmDialog::Release()
{
    m_Text.Release();
}

// ---- results ----------------------------------------------------------------------

int32_t CPlaceholderResultsBoard::Init(IDirect3DDevice8* device, CSharedResources* shared, CPlayerProfile* profile,
                                       const CCatchStats* stats)
{
    if (m_Loaded) {
        Release();
    }
    m_Total = stats->m_Total;
    // 1 stands for any catch at all and 2 for an empty day. The total is copied, so later changes
    // to the stats do not show.
    m_Result = stats->m_Total > 0.0f ? 1 : 2;
    m_Done = 0;
    m_StartTime = HostGetMilliseconds();
    m_Text.Load(device);
    m_Loaded = 1;
    return 1;
}

void CPlaceholderResultsBoard::Update(CKeyMouseInput* input)
{
    // A decision counts only after a full second, so the press that ended the play cannot dismiss
    // the board unseen.
    if (!m_Done && HostGetMilliseconds() - m_StartTime > 1000 && DecidePressed(input)) {
        m_Done = 1;
    }
}

void CPlaceholderResultsBoard::Render(IDirect3DDevice8* device)
{
    char line[64];
    std::snprintf(line, sizeof line, "RESULTS  %.0f G", m_Total);
    m_Text.Draw(220, 200, line);
}

void CPlaceholderResultsBoard::Release()
{
    m_Text.Release();
    m_Loaded = 0;
}

int32_t CPlaceholderResultPanel::Init(IDirect3DDevice8* device, CSharedResources* shared, CPlayerProfile* profile)
{
    if (m_Loaded) {
        Release();
    }
    // The goal is read once, here; the text and the result both follow this value.
    m_Result = profile->m_EventGoalMet ? 1 : 2;
    m_Done = 0;
    m_StartTime = HostGetMilliseconds();
    m_Text.Load(device);
    m_Loaded = 1;
    return 1;
}

void CPlaceholderResultPanel::Update(CKeyMouseInput* input)
{
    if (!m_Done && HostGetMilliseconds() - m_StartTime > 1000 && DecidePressed(input)) {
        m_Done = 1;
    }
}

void CPlaceholderResultPanel::Render(IDirect3DDevice8* device)
{
    m_Text.Draw(240, 200, m_Result == 1 ? "GOAL MET" : "GOAL MISSED");
}

void CPlaceholderResultPanel::Release()
{
    m_Text.Release();
    m_Loaded = 0;
}

// ---- demo logo ----------------------------------------------------------------------

int32_t CPlaceholderLogoSprite::Load(IDirect3DDevice8* device, CTextureLibrary* textures)
{
    m_Text.Load(device);
    m_Loaded = 1;
    return 1;
}

void CPlaceholderLogoSprite::Render(IDirect3DDevice8* device)
{
    m_Text.Draw(16, 440, "DEMO");
}

void CPlaceholderLogoSprite::Release()
{
    m_Text.Release();
    m_Loaded = 0;
}

// ---- lure overlay ---------------------------------------------------------------------

HRESULT CPlaceholderLureSelectOverlay::Init(IDirect3DDevice8* device, CSoundDevice* sound, CSharedResources* shared,
                                            CPlayerProfile* profile)
{
    m_Shared = shared;
    // Browsing starts on the lure in use and works on a copy, so the set stays unchanged until a
    // decision.
    m_Browsed = shared->m_LureSet.m_CurrentSlot;
    m_LastInput = HostGetMilliseconds();
    m_Text.Load(device);
    return 0;
}

HRESULT CPlaceholderLureSelectOverlay::Update(CKeyMouseInput* input)
{
    if (m_Done || !Guarded(m_LastInput)) {
        return 0;
    }
    if (input->PadStickX(0) < 0.0f) {
        // Adding the count before subtracting 1 keeps the remainder from going negative: slot 0
        // wraps to the last slot.
        m_Browsed = (m_Browsed + LURE_CATEGORY_COUNT - 1) % LURE_CATEGORY_COUNT;
        m_LastInput = HostGetMilliseconds();
    } else if (input->PadStickX(0) > 0.0f) {
        m_Browsed = (m_Browsed + 1) % LURE_CATEGORY_COUNT;
        m_LastInput = HostGetMilliseconds();
    } else if (DecidePressed(input)) {
        // The only place the shared set is changed; cancelling leaves its slot alone.
        m_Shared->m_LureSet.SelectSlot(m_Browsed);
        m_Done = 1;
    } else if (input->PadButtonCancel(0) > 100 || (input->m_KeyState[DIK_BACK] & 0x80)) {
        m_Done = 1;
    }
    return 0;
}

HRESULT CPlaceholderLureSelectOverlay::Render(IDirect3DDevice8* device)
{
    char line[64];
    // Slots count from 0, the player's numbers from 1.
    std::snprintf(line, sizeof line, "LURE %d", m_Browsed + 1);
    m_Text.Draw(280, 220, line);
    return 0;
}

HRESULT CPlaceholderLureSelectOverlay::DeleteDeviceObjects()
{
    m_Text.Release();
    return 0;
}
