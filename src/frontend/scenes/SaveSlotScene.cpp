/*
 * Shows the save slots and a button bar, and lets the player load or save a slot, clear it or go
 * back; m_Loads decides which kind of screen it is. Update runs three phases, fade in, running and
 * fade out, and while running StepRunning hands each frame to the current m_Step. A slot is
 * chosen, blinks, gets an action from the bar, and then passes through a question and usually a
 * message before the selection returns. The steps share m_DialogLevel for fades, m_Frames for
 * timing and m_LastInput for the input guard, so whoever changes m_Step must leave these as the
 * next step expects.
 */
#include "frontend/scenes/SaveSlotScene.h"

#include <algorithm>
#include <cstring>

#include "engine/app/ScreenMetrics.h"
#include "engine/app/SharedResources.h"
#include "engine/platform/KeyMouseInput.h"
#include "engine/platform/MusicPlayer.h"
#include "engine/platform/PlayerProfile.h"
#include "engine/platform/SaveData.h"
#include "engine/platform/SoundBank.h"
#include "frontend/screens/MenuInput.h"

namespace {

constexpr int32_t kTitleLoad = 7;
constexpr int32_t kTitleSave = 8;
constexpr int32_t kBackButton = 2;
constexpr int32_t kTimedFrames = 20;
constexpr D3DCOLOR kWhite = 0xFFFFFFFFu;
constexpr float kYesX = 414.0f, kNoX = 528.0f, kHighlightY = 379.0f;

// Cells given colour 0 start out unseen and are brought up by the dialog steps; the white ones
// show from the start. Question and message share one position, which lets one fade into the other
// in place.
constexpr PlacedCell kPanel = {CELL_EMBLEM_PANEL_SHORT, 0, 9, kWhite};
constexpr PlacedCell kCaptionFrame = {CELL_CAPTION_FRAME, 230, 21, kWhite};
constexpr PlacedCell kLoadCaption = {CELL_CAPTION_LOAD_GAME, 213, 29, kWhite};
constexpr PlacedCell kSaveCaption = {CELL_CAPTION_SAVE_GAME, 213, 29, kWhite};
constexpr PlacedCell kQuestion = {CELL_VALUE_SAVE_HERE, 216, 384, 0};
constexpr PlacedCell kMessage = {CELL_VALUE_SAVED, 216, 384, 0};
constexpr PlacedCell kYes = {CELL_VALUE_YES, 432, 384, 0};
constexpr PlacedCell kNo = {CELL_VALUE_NO, 548, 384, 0};
constexpr PlacedCell kHighlight = {CELL_ANSWER_HIGHLIGHT, 414, 379, 0};

} // namespace

CSaveSlotScene::~CSaveSlotScene() { DeleteDeviceObjects(); }

void CSaveSlotScene::Play(int32_t sound) { PlayMenuSound(m_Sounds, sound); }

// Each slot row covers the full width and is 80 high with a gap of 8: row 0 spans y 112 to 192,
// row 1 200 to 280. The answer rectangles are 96 by 32 and start at the highlight's own positions.
// The result depends on the canvas scale, so it must be redone when that changes.
void CSaveSlotScene::LayOutRects()
{
    for (int32_t i = 0; i < SAVE_SCENE_SLOTS; ++i) {
        m_SlotRects[i] = ScaledRect(0, 112.0f + 88.0f * float(i), 640, 192.0f + 88.0f * float(i), m_Canvas.m_ScaleX,
                                    m_Canvas.m_ScaleY);
    }
    m_YesRect = ScaledRect(kYesX, 379, 510, 411, m_Canvas.m_ScaleX, m_Canvas.m_ScaleY);
    m_NoRect = ScaledRect(kNoX, 379, 624, 411, m_Canvas.m_ScaleX, m_Canvas.m_ScaleY);
}

// Asks the save image itself. The range test matters because m_Cursor can also stand on the back
// row, which has no record; that case and a missing image both give false.
bool CSaveSlotScene::SlotInUse(int32_t slot) const
{
    return m_SaveImage && slot >= 0 && slot < SAVE_SCENE_SLOTS && m_SaveImage->GetSlot(slot).inUse != 0;
}

// Copies the record's texts into the panel but leaves m_Filled to the caller. The slot is not
// checked here, so it must be a real one.
void CSaveSlotScene::ShowRecord(int32_t slot)
{
    if (!m_SaveImage) {
        return;
    }
    const CSaveSlot& record = m_SaveImage->GetSlot(slot);
    m_Panels[slot].SetSlot(record.name, record.points, record.playTime);
}

// Returns 1 on success and a failure code otherwise. The order matters in two places: the canvas
// scale is read before the rectangles are laid out, and the bar gets its sound pointer before the
// bank is loaded, so a failed load has to clear both copies.
HRESULT CSaveSlotScene::Init(IDirect3DDevice8* device, CSoundDevice* sound, CSharedResources* shared,
                             CPlayerProfile* profile)
{
    if (!device || !shared) {
        return E_FAIL;
    }
    m_Profile = profile;
    // Every field a later step reads is set before anything can fail.
    m_Phase = FADE_IN;
    m_Step = SLOT_SELECTION;
    m_Frames = 0;
    m_Cursor = 0;
    m_DialogChoice = 1;
    m_Action = ACTION_LOAD_OR_SAVE;
    m_Pulse = 127;
    m_DialogLevel = 0;
    m_Result = SAVE_SLOT_BACK;
    m_LastInput = MenuNow();
    m_PulseRising = 1;
    m_CursorOnSlot = 1;
    m_Canvas.ReadScale(device);
    LayOutRects();

    static constexpr const char* kSheets[SHEET_COUNT] = {"pb00.dds", "pb02.dds", "pb03.dds"};
    m_Canvas.Load(device, *shared, kSheets, m_Sheets);

    MakeMenuBackground(m_Sprites[SPRITE_BACKGROUND], device);
    MakeCellSprite(m_Sprites[SPRITE_PANEL], device, kPanel);
    MakeCellSprite(m_Sprites[SPRITE_CAPTION_FRAME], device, kCaptionFrame);
    MakeCellSprite(m_Sprites[SPRITE_CAPTION], device, m_Loads ? kLoadCaption : kSaveCaption);
    MakeCellSprite(m_Sprites[SPRITE_QUESTION], device, kQuestion);
    MakeCellSprite(m_Sprites[SPRITE_MESSAGE], device, kMessage);
    MakeCellSprite(m_Sprites[SPRITE_YES], device, kYes);
    MakeCellSprite(m_Sprites[SPRITE_NO], device, kNo);
    MakeCellSprite(m_Sprites[SPRITE_HIGHLIGHT], device, kHighlight);

    m_Sounds = &shared->m_SoundBank;
    m_Music = &shared->m_MusicPlayer;
    m_TitleStrip.Load(device, m_Loads ? kTitleLoad : kTitleSave);
    m_Bar.Load(device, m_Sounds);
    m_Bar.SetMode(BUTTON_BAR_OK_CLEAR_BACK);
    // The scene starts black. Unlike a bare success, a fader, quad, target
    // or music that cannot be made fails the scene.
    if (!m_Canvas.m_Fader.Create(device, 0xFF000000u)) {
        return E_FAIL;
    }
    for (int32_t i = 0; i < SAVE_SCENE_SLOTS; ++i) {
        m_Panels[i].Load(device, &shared->m_TextureLibrary, i);
        SetPanelBrightness(i, 127);
        m_Panels[i].SetColour(0x7F7F7F7Fu);
        m_Panels[i].SetTextColour(0xFF727272u);
        m_InUse[i] = 0;
        if (SlotInUse(i)) {
            // Set only on a loading screen; on a saving screen m_InUse stays 0 even for a used
            // slot, and SlotInUse is the one to ask.
            m_InUse[i] = m_Loads ? 1 : 0;
            ShowRecord(i);
            m_Panels[i].m_Filled = 1;
        }
    }
    if (FAILED(m_Canvas.CreateTarget(device))) {
        return E_FAIL;
    }
    if (FAILED(m_Sounds->LoadAll(sound, profile))) {
        m_Sounds = nullptr; // the scene runs silent
        m_Bar.m_Sounds = nullptr;
    }
    HRESULT hr = m_Music->Select(MENU_MUSIC_MENUS);
    if (FAILED(hr)) {
        return hr;
    }
    m_Music->ApplyVolume();

    m_Canvas.m_Emblem.Place(device, false);

    // An unreadable save file kept aside is told in the message line: in
    // place of "no data" on a load screen without slots, else as a message
    // the scene opens with.
    const bool keptAside = m_SaveImage && m_SaveImage->TakeKeptAsideNotice();
    // With nothing to load there is no slot to choose, so the scene goes straight to a step whose
    // only way out is back, and the message shows at full strength at once.
    if (m_Loads && !m_InUse[0] && !m_InUse[1] && !m_InUse[2]) {
        m_Step = NO_SAVED_DATA;
        TakeCell(m_Sprites[SPRITE_MESSAGE], keptAside ? CELL_KEPT_ASIDE : CELL_NO_DATA);
        ColourSprite(m_Sprites[SPRITE_MESSAGE], kWhite);
    } else if (keptAside) {
        // m_DialogLevel and m_Frames are still 0 from the top of Init, which is what this fade in
        // needs to start from.
        m_Step = MESSAGE_OPENING;
        TakeCell(m_Sprites[SPRITE_MESSAGE], CELL_KEPT_ASIDE);
        ColourSprite(m_Sprites[SPRITE_MESSAGE], 0);
    }
    m_Music->Play(MUSIC_LOOPED);
    return 1;
}

// Gives a sprite another cell. The comparison by address picks out the message sprite, whose
// current cell is also kept in m_MessageCell.
void CSaveSlotScene::TakeCell(CSprite2D& s, int32_t cell)
{
    if (&s == &m_Sprites[SPRITE_MESSAGE]) {
        m_MessageCell = cell;
    }
    SetCellUV(s, MenuCellOf(static_cast<MenuCellId>(cell)));
    s.Upload();
}

void CSaveSlotScene::PlaceHighlight(int32_t choice)
{
    m_Sprites[SPRITE_HIGHLIGHT].SetPosition(choice == 0 ? kYesX : kNoX, kHighlightY, 0, 0);
    m_Sprites[SPRITE_HIGHLIGHT].Upload();
}

// The message is left out on purpose: it has its own level so that it can rise while these four
// sink.
void CSaveSlotScene::SetDialogColours()
{
    for (int32_t s : {SPRITE_QUESTION, SPRITE_YES, SPRITE_NO, SPRITE_HIGHLIGHT}) {
        ColourSprite(m_Sprites[s], FadeWhite(m_DialogLevel));
    }
}

void CSaveSlotScene::SetMessageLevel(int32_t level) { ColourSprite(m_Sprites[SPRITE_MESSAGE], FadeWhite(level)); }

// Multiplying by 0x01010101 copies the brightness into all four colour bytes: 127 becomes
// 0x7F7F7F7F. The text gets nine tenths of it and stays opaque: 127 * 0.9 is cut to 114, giving
// 0xFF727272. The value must stay within 0 to 255, or it would spill into the neighbouring bytes.
void CSaveSlotScene::SetPanelBrightness(int32_t slot, int32_t brightness)
{
    m_Brightness[slot] = brightness;
    const uint32_t b = static_cast<uint32_t>(brightness);
    const uint32_t t = static_cast<uint32_t>(float(brightness) * 0.9f);
    m_Panels[slot].SetColour(b * 0x01010101u);
    m_Panels[slot].SetTextColour(0xFF000000u | t * 0x010101u);
}

// True on the 21st call, and the count is then back at 0 for the next step. That outlasts the 16
// calls a fade of 16 a step needs between 0 and 255, so a fade is complete when its step ends. A
// step timed this way must be entered with m_Frames at 0.
bool CSaveSlotScene::TimedStepEnds()
{
    if (++m_Frames > kTimedFrames) {
        m_Frames = 0;
        return true;
    }
    return false;
}

bool CSaveSlotScene::DecideWithGuard(CKeyMouseInput* input) const
{
    return MenuDecide(input) && MenuGuardPassed(m_LastInput, MENU_GUARD_MS);
}

// Input is looked at only in the running phase, and a null input merely skips the step while the
// title and the emblem keep moving. The guard is stamped as the fade in ends, so a key pressed
// during the fade does not decide at once.
HRESULT CSaveSlotScene::Update(CKeyMouseInput* input)
{
    switch (m_Phase) {
    case FADE_IN:
        if (m_Canvas.FadeIn()) {
            m_Phase = RUNNING;
            m_LastInput = MenuNow();
        }
        break;
    case RUNNING: {
        if (input) {
            StepRunning(input);
        }
        m_TitleStrip.Update();
        m_Canvas.m_Emblem.Turn();
        break;
    }
    default:
        if (m_Canvas.FadeOut()) {
            m_Done = 1;
        }
        break;
    }
    return 0;
}

void CSaveSlotScene::StepRunning(CKeyMouseInput* input)
{
    switch (m_Step) {
    case SLOT_SELECTION:
        StepSlotSelection(input);
        break;
    case BLINK:
        StepBlink(input);
        break;
    case ACTION_SELECTION:
        StepActionSelection(input);
        break;
    case DIALOG_OPENING:
        m_DialogLevel = std::min(255, m_DialogLevel + 16);
        SetDialogColours();
        if (TimedStepEnds()) {
            m_Step = ASKING;
        }
        break;
    case ASKING:
        StepAsking(input);
        break;
    case CLOSING_AFTER_CLEAR:
    case CLOSING_AFTER_NO:
        // Both closings fade the question and return to the slots. They differ only in that the
        // bar is updated after a clear and stands still after a no.
        m_DialogLevel = std::max(0, m_DialogLevel - 16);
        SetDialogColours();
        if (m_Step == CLOSING_AFTER_CLEAR) {
            m_Bar.Update();
        }
        if (TimedStepEnds()) {
            m_Step = SLOT_SELECTION;
            m_Bar.m_Highlight = 0;
        }
        break;
    case DIALOG_TO_MESSAGE:
        m_DialogLevel = std::max(0, m_DialogLevel - 16);
        SetDialogColours();
        // The two levels add up to 255, so the question turns into the message. When DecideAction
        // comes here with the level at 0, no question was shown and the message appears at full
        // strength on the first step.
        SetMessageLevel(255 - m_DialogLevel);
        if (TimedStepEnds()) {
            m_Step = MESSAGE;
        }
        break;
    case MESSAGE_OPENING:
        m_DialogLevel = std::min(255, m_DialogLevel + 16);
        SetMessageLevel(m_DialogLevel);
        if (TimedStepEnds()) {
            m_Step = MESSAGE;
        }
        break;
    case MESSAGE: {
        // A click counts only on the step the button goes down, so one held over from the question
        // does not dismiss the message. Unlike the key, it has no guard time.
        const bool pressed = DecideWithGuard(input) || (input->LeftDown() && !input->LeftWasDown());
        if (m_Loads) {
            // On a loading screen the message also ends by itself on the 61st step. A result of 1
            // then ends the scene; any other fades the message and goes back to the slots. A
            // saving screen waits for the player.
            if (pressed || ++m_Frames > 60) {
                m_DialogLevel = 255;
                m_Frames = 0;
                if (m_Result == 1) {
                    m_Phase = FADE_OUT;
                } else {
                    m_Step = MESSAGE_CLOSING;
                }
            }
        } else if (pressed) {
            m_DialogLevel = 255;
            m_Frames = 0;
            m_Step = MESSAGE_CLOSING;
            Play(BANK_SOUND_DECISION);
        }
        break;
    }
    case MESSAGE_CLOSING:
        m_DialogLevel = std::max(0, m_DialogLevel - 16);
        SetMessageLevel(m_DialogLevel);
        m_Bar.Update();
        if (TimedStepEnds()) {
            m_Step = SLOT_SELECTION;
            m_Bar.m_Highlight = 0;
        }
        break;
    case NO_SAVED_DATA:
        // Either mouse button or a decide leaves. The phase changes in the same step, so this step
        // does not run again and the sound plays once.
        if ((MenuDecide(input) || input->LeftDown() || input->RightDown()) &&
            MenuGuardPassed(m_LastInput, MENU_GUARD_MS)) {
            m_Bar.Press(kBackButton);
            m_Phase = FADE_OUT;
            m_Result = SAVE_SLOT_BACK;
            Play(BANK_SOUND_DECIDED);
        }
        // Set on every step to keep the bar on the back button, as the other buttons have nothing
        // to act on.
        m_Bar.m_Choice = kBackButton;
        m_Bar.Update();
        break;
    default:
        break;
    }
}

// Keys come first, then the mouse, then the animation. Choosing or leaving by key or by a click on
// a slot returns before the animation, since the brightness code further down would otherwise
// alter what ChooseSlot has just set.
void CSaveSlotScene::StepSlotSelection(CKeyMouseInput* input)
{
    const bool guard = MenuGuardPassed(m_LastInput, MENU_GUARD_MS);
    if (MenuDown(input) && guard) {
        ++m_Cursor;
        m_CursorOnSlot = 1;
        if (m_Cursor == kBackRow) {
            m_CursorOnSlot = 0;
        } else if (m_Cursor > kBackRow) {
            m_Cursor = 0;
        } else {
            // Skips rows that Selectable refuses: from slot 0 with slot 1 refused the cursor lands
            // on 2, and with both refused it stops on the back row.
            while (m_Cursor < kBackRow && !Selectable(m_Cursor)) {
                ++m_Cursor;
            }
            if (m_Cursor == kBackRow) {
                m_CursorOnSlot = 0;
            }
        }
        Play(BANK_SOUND_MOVE);
        m_LastInput = MenuNow();
    }
    // The guard is asked again instead of reusing the earlier result: a move down in this same
    // step has just stamped the time, and that keeps an up or a decide from acting on top of it.
    if (MenuUp(input) && MenuGuardPassed(m_LastInput, MENU_GUARD_MS)) {
        --m_Cursor;
        m_CursorOnSlot = 1;
        if (m_Cursor < 0) {
            m_Cursor = kBackRow;
            m_CursorOnSlot = 0;
        } else {
            // Walking up ends at the back row when no slot above can be chosen. The test for a
            // negative cursor comes before the next look at Selectable, so that is not asked about
            // row -1.
            while (!Selectable(m_Cursor)) {
                if (--m_Cursor < 0) {
                    m_Cursor = kBackRow;
                    m_CursorOnSlot = 0;
                    break;
                }
            }
        }
        Play(BANK_SOUND_MOVE);
        m_LastInput = MenuNow();
    }
    if (DecideWithGuard(input)) {
        if (m_Cursor == kBackRow) {
            Leave();
        } else {
            ChooseSlot();
        }
        return;
    }
    // Only a moving mouse takes the cursor, so a resting pointer does not fight the keys.
    if (input->MouseMoved()) {
        for (int32_t i = 0; i < SAVE_SCENE_SLOTS; ++i) {
            if (MenuCursorIn(input, m_SlotRects[i]) && Selectable(i)) {
                if (!m_CursorOnSlot) {
                    Play(BANK_SOUND_MOVE);
                }
                m_CursorOnSlot = 1;
                if (i != m_Cursor) {
                    m_Cursor = i;
                    Play(BANK_SOUND_MOVE);
                    break;
                }
            }
        }
    }
    for (int32_t i = 0; i < SAVE_SCENE_SLOTS; ++i) {
        if (input->ClickedIn(m_SlotRects[i]) && Selectable(i)) {
            m_Cursor = i;
            m_CursorOnSlot = 1;
            ChooseSlot();
            return;
        }
    }
    // The tab's pulse swings between 32 and 224. At 6 a step it climbs from 32 to 224 in 32 steps,
    // and the step after that is clamped and turns it round.
    if (m_PulseRising) {
        m_Pulse += 6;
        if (m_Pulse > 224) {
            m_Pulse = 224;
            m_PulseRising = 0;
        }
    } else {
        m_Pulse -= 6;
        if (m_Pulse < 32) {
            m_Pulse = 32;
            m_PulseRising = 1;
        }
    }
    for (int32_t i = 0; i < SAVE_SCENE_SLOTS; ++i) {
        // The lit panel brightens faster than the others dim: from 127 to 255 takes 16 steps at 8,
        // the way back 32 steps at 4.
        const bool lit = i == m_Cursor && m_CursorOnSlot;
        SetPanelBrightness(i, lit ? std::min(255, m_Brightness[i] + 8) : std::max(127, m_Brightness[i] - 4));
    }
    // The back row has no panel, so the index must be tested first.
    if (m_Cursor < kBackRow) {
        m_Panels[m_Cursor].SetTabColour(FadeWhite(m_Pulse));
    }
    // The pointer on the back button takes the light away from the slots. A click is then honoured
    // only while no slot is lit, which the hover has just seen to.
    m_Bar.HandleMouseButton(input, kBackButton);
    if (m_Bar.m_Hovered) {
        if (m_CursorOnSlot) {
            Play(BANK_SOUND_MOVE);
        }
        m_Bar.m_Highlight = 1;
        m_CursorOnSlot = 0;
    }
    if (m_CursorOnSlot) {
        m_Bar.m_Highlight = 0;
    } else {
        m_Bar.m_Choice = kBackButton;
        m_Bar.m_Highlight = 1;
        if (m_Bar.m_Clicked) {
            Leave();
            return;
        }
    }
    m_Bar.Update();
}

// Needs m_Cursor on a slot. It sets the final brightness at once instead of letting it climb, as
// the selection step that fades the panels no longer runs. The count starts at 0 because the blink
// uses it.
void CSaveSlotScene::ChooseSlot()
{
    for (int32_t i = 0; i < SAVE_SCENE_SLOTS; ++i) {
        const bool chosen = i == m_Cursor;
        m_Brightness[i] = chosen ? 255 : 127;
        m_Panels[i].SetColour(chosen ? 0xFFFFFFFFu : 0x7F7F7F7Fu);
        m_Panels[i].SetTextColour(chosen ? 0xFFE6E6E6u : 0xFF727272u);
    }
    Play(BANK_SOUND_DECISION);
    m_Frames = 0;
    m_Step = BLINK;
}

// Updates the bar itself, since its callers return before their own update.
void CSaveSlotScene::Leave()
{
    m_Bar.Press(kBackButton);
    m_Bar.Update();
    m_Phase = FADE_OUT;
    m_Result = SAVE_SLOT_BACK;
    Play(BANK_SOUND_DECIDED);
}

// Flashes the tab of the chosen slot, moving the pulse by 32 instead of 6 and going on from
// wherever the selection left it. m_Frames counts the times it reaches the top, not steps, so the
// action choice opens after three flashes. No key or button is read meanwhile.
void CSaveSlotScene::StepBlink(CKeyMouseInput* input)
{
    if (m_PulseRising) {
        m_Pulse += 32;
        if (m_Pulse > 224) {
            m_Pulse = 224;
            m_PulseRising = 0;
            ++m_Frames;
        }
    } else {
        m_Pulse -= 32;
        if (m_Pulse < 32) {
            m_Pulse = 32;
            m_PulseRising = 1;
        }
    }
    if (m_Cursor < kBackRow) {
        m_Panels[m_Cursor].SetTabColour(FadeWhite(m_Pulse));
    }
    if (m_Frames > 2) {
        m_Bar.m_Highlight = 1;
        m_Bar.m_Choice = 0;
        // The system cursor goes over the first bar button.
        input->MoveCursorTo(static_cast<int32_t>(404.0f * m_Canvas.m_ScaleX),
                            static_cast<int32_t>(458.0f * m_Canvas.m_ScaleY));
        m_Frames = 0;
        m_Step = ACTION_SELECTION;
    }
}

void CSaveSlotScene::StepActionSelection(CKeyMouseInput* input)
{
    // m_Clicked is read before HandleMouse runs, so a click recorded there is acted on one step
    // later. DecideAction clears it, which keeps one click from deciding twice.
    if (DecideWithGuard(input) || m_Bar.m_Clicked) {
        DecideAction();
        if (m_Step != ACTION_SELECTION || m_Phase != RUNNING) {
            return;
        }
    }
    // Backspace cancels only on a saving screen. The right mouse button cancels on both and needs
    // no guard time.
    const bool cancel = (input->PadButtonCancel(0) || (!m_Loads && MenuBackspace(input))) &&
                        MenuGuardPassed(m_LastInput, MENU_GUARD_MS);
    if (cancel || MenuRightPressed(input)) {
        m_Bar.m_Highlight = 0;
        m_Step = SLOT_SELECTION;
        Play(BANK_SOUND_BACK);
        return;
    }
    m_Bar.HandleKeys(input);
    m_Bar.HandleMouse(input);
    m_Bar.Update();
}

// Choice 0 loads or saves, the back button leaves, and the remaining one clears. Each question
// opens with no chosen and highlighted, so a hasty second decide changes nothing on disk or in the
// game.
void CSaveSlotScene::DecideAction()
{
    m_Bar.m_Clicked = 0;
    const bool inUse = SlotInUse(m_Cursor);
    switch (m_Bar.m_Choice) {
    case kBackButton:
        m_Phase = FADE_OUT;
        m_Result = SAVE_SLOT_BACK;
        Play(BANK_SOUND_DECIDED);
        return;
    case 0:
        m_Action = ACTION_LOAD_OR_SAVE;
        m_DialogChoice = 1;
        m_DialogLevel = 0;
        m_Frames = 0;
        // Loading an empty slot skips the question and tells that there is no data.
        if (m_Loads && !inUse) {
            m_Step = DIALOG_TO_MESSAGE;
            TakeCell(m_Sprites[SPRITE_MESSAGE], CELL_NO_DATA);
        } else {
            m_Step = DIALOG_OPENING;
            // Saving asks differently for a used slot and an empty one, so the player learns that
            // a record is about to be replaced.
            TakeCell(m_Sprites[SPRITE_QUESTION], m_Loads ? CELL_LOAD : (inUse ? CELL_SAVE_IN_USE : CELL_SAVE_EMPTY));
        }
        PlaceHighlight(1);
        Play(BANK_SOUND_DECISION);
        return;
    default:
        // On a saving screen there is nothing to clear in an empty slot, so a message fades in
        // instead of the question.
        if (!m_Loads && !inUse) {
            m_Frames = 0;
            m_DialogLevel = 0;
            m_Step = MESSAGE_OPENING;
            TakeCell(m_Sprites[SPRITE_MESSAGE], CELL_NO_DATA);
            ColourSprite(m_Sprites[SPRITE_MESSAGE], 0);
            Play(BANK_SOUND_CONFIRM);
            return;
        }
        m_DialogLevel = 0;
        m_Action = ACTION_CLEAR;
        m_DialogChoice = 1;
        m_Frames = 0;
        m_Step = DIALOG_OPENING;
        TakeCell(m_Sprites[SPRITE_QUESTION], CELL_CLEAR);
        PlaceHighlight(1);
        Play(BANK_SOUND_DECISION);
        return;
    }
}

void CSaveSlotScene::StepAsking(CKeyMouseInput* input)
{
    if (DecideWithGuard(input)) {
        m_DialogLevel = 255;
        m_Frames = 0;
        if (m_DialogChoice == 0) {
            // The step is set before PerformAction because a clear replaces it with
            // CLOSING_AFTER_CLEAR. Setting it afterwards would send a clear on to a message.
            m_Step = DIALOG_TO_MESSAGE;
            PerformAction();
        } else {
            m_Step = CLOSING_AFTER_NO;
            Play(BANK_SOUND_CONFIRM);
        }
    } else if (input->ClickedIn(m_YesRect)) {
        m_DialogChoice = 0;
        m_DialogLevel = 255;
        m_Frames = 0;
        m_Step = DIALOG_TO_MESSAGE;
        PerformAction();
        PlaceHighlight(0);
    } else if (input->ClickedIn(m_NoRect)) {
        m_DialogChoice = 1;
        m_DialogLevel = 255;
        m_Frames = 0;
        m_Step = CLOSING_AFTER_NO;
        PlaceHighlight(1);
        Play(BANK_SOUND_CONFIRM);
    }
    // The moves have no guard; the time they stamp holds off the decide.
    if (MenuLeft(input)) {
        if (m_DialogChoice != 0) {
            Play(BANK_SOUND_MOVE);
        }
        m_DialogChoice = 0;
        m_LastInput = MenuNow();
    }
    if (MenuRight(input)) {
        if (m_DialogChoice != 1) {
            Play(BANK_SOUND_MOVE);
        }
        m_DialogChoice = 1;
        m_LastInput = MenuNow();
    }
    // Unlike the keys, hovering stamps no time, so moving the pointer does not delay a decide.
    if (input->MouseMoved()) {
        if (MenuCursorIn(input, m_YesRect) && m_DialogChoice != 0) {
            m_DialogChoice = 0;
            Play(BANK_SOUND_MOVE);
        }
        if (MenuCursorIn(input, m_NoRect) && m_DialogChoice != 1) {
            m_DialogChoice = 1;
            Play(BANK_SOUND_MOVE);
        }
    }
    PlaceHighlight(m_DialogChoice);
}

// Carries out the confirmed action on slot m_Cursor, and sets the panel and the message cell to
// match. It does nothing without both a save image and a profile, even for a clear.
void CSaveSlotScene::PerformAction()
{
    if (!m_SaveImage || !m_Profile) {
        return;
    }
    if (m_Action == ACTION_CLEAR) {
        // Only a successful clear empties the panel and moves the cursor to the back row. If it
        // fails, the slot stays as shown and no sound is played; the question closes either way.
        if (m_SaveImage->ClearSlot(m_Cursor)) {
            ShowRecord(m_Cursor);
            m_Panels[m_Cursor].m_Filled = 0;
            if (m_Loads) {
                m_InUse[m_Cursor] = 0;
            }
            m_Cursor = kBackRow;
            m_CursorOnSlot = 0;
            Play(BANK_SOUND_BACK);
        }
        m_Step = CLOSING_AFTER_CLEAR;
        return;
    }
    if (m_Loads) {
        m_SaveImage->LoadSlot(m_Profile, m_Cursor);
        // The message step reads this result later to decide between ending the scene and
        // returning to the slots.
        m_Result = SAVE_SLOT_LOADED;
        TakeCell(m_Sprites[SPRITE_MESSAGE], CELL_LOADED);
        Play(BANK_SOUND_DECIDED);
    } else if (m_SaveImage->WriteSlot(m_Profile, m_Cursor)) {
        TakeCell(m_Sprites[SPRITE_MESSAGE], CELL_SAVED);
        // Read back from the save image after the write, so the panel shows what the slot now
        // holds.
        ShowRecord(m_Cursor);
        m_Panels[m_Cursor].m_Filled = 1;
        Play(BANK_SOUND_DECIDED);
    } else {
        // The panel keeps what it showed before.
        TakeCell(m_Sprites[SPRITE_MESSAGE], CELL_SAVE_FAILED);
        Play(BANK_SOUND_BACK);
    }
}

HRESULT CSaveSlotScene::Render(IDirect3DDevice8* device)
{
    return m_Canvas.Render(device, m_Sprites[SPRITE_BACKGROUND], [this](IDirect3DDevice8* d) { DrawScene(d); });
}

// Each sheet is bound before the sprites cut from it, and the first sheet again after the caption
// used another. The highlight is drawn before the answers so that their text stays on top.
// Question and message are drawn in every frame; their colours alone decide what is seen.
void CSaveSlotScene::DrawScene(IDirect3DDevice8* device)
{
    device->SetTexture(0, m_Sheets[SHEET_PB00]);
    m_Sprites[SPRITE_PANEL].Draw(device);
    m_Sprites[SPRITE_CAPTION_FRAME].Draw(device);
    device->SetTexture(0, m_Sheets[SHEET_PB03]);
    m_Sprites[SPRITE_CAPTION].Draw(device);
    m_TitleStrip.Render(device);
    device->SetTexture(0, m_Sheets[SHEET_PB00]);
    m_Bar.Render(device);
    m_Sprites[SPRITE_HIGHLIGHT].Draw(device);
    device->SetTexture(0, m_Sheets[SHEET_PB02]);
    for (int32_t s : {SPRITE_QUESTION, SPRITE_YES, SPRITE_NO, SPRITE_MESSAGE}) {
        m_Sprites[s].Draw(device);
    }
    for (CRecordPanel& panel : m_Panels) {
        panel.Render(device);
    }
}

// Stops at the first failure and returns it, leaving the rest unrestored. The rectangles come last
// because they use the canvas scale, which belongs to the view restored just before.
HRESULT CSaveSlotScene::RestoreDeviceObjects(IDirect3DDevice8* device)
{
    HRESULT hr = m_Canvas.RestoreTarget(device, m_Sprites);
    if (FAILED(hr)) {
        return hr;
    }
    hr = m_Bar.Restore(device);
    if (FAILED(hr)) {
        return hr;
    }
    for (CRecordPanel& panel : m_Panels) {
        hr = panel.Restore(device);
        if (FAILED(hr)) {
            return hr;
        }
    }
    hr = m_Canvas.m_Fader.RestoreDeviceObjects(device);
    if (FAILED(hr)) {
        return hr;
    }
    hr = m_Canvas.RestoreView(device);
    if (FAILED(hr)) {
        return hr;
    }
    LayOutRects();
    return 0;
}

// The render target and the screen quad are released outright, while the sprites, bar, panels and
// fader are only told to let go. RestoreDeviceObjects has to run before the scene is drawn again.
HRESULT CSaveSlotScene::InvalidateDeviceObjects()
{
    m_Canvas.m_RenderTarget.Release();
    for (CSprite2D& s : m_Sprites) {
        s.InvalidateDeviceObjects();
    }
    m_Bar.Invalidate();
    for (CRecordPanel& panel : m_Panels) {
        panel.Invalidate();
    }
    m_Canvas.m_Fader.InvalidateDeviceObjects();
    m_Canvas.m_ScreenQuad.Release();
    return 0;
}

// Also called by the destructor, so it has to cope with a scene whose Init stopped early. The
// sheets were loaded through the shared resources and are not released here.
HRESULT CSaveSlotScene::DeleteDeviceObjects()
{
    for (CSprite2D& s : m_Sprites) {
        s.Release();
    }
    m_Bar.Delete();
    for (CRecordPanel& panel : m_Panels) {
        panel.Delete();
    }
    m_Canvas.m_Fader.Release();
    m_Canvas.m_ScreenQuad.Release();
    return m_Canvas.m_RenderTarget.Release();
}
