// The load and save scenes: the save image's three slots as record panels,
// a slot chosen with the keys or the mouse, then an action from a button bar
// (load or save, clear, back), confirmed in a small yes/no dialog and
// reported by a one-line message. The first of them to open after a save
// file could not be read says so in the same line. The two scenes are twins: this base runs
// both, and CLoadGameScene and CSaveGameScene name which one it is.
#pragma once

#include <cstdint>

#include "engine/app/Scene.h"
#include "engine/render/Sprite2D.h"
#include "engine/ui/IntRect.h"
#include "engine/ui/MenuCells.h"
#include "frontend/screens/ButtonBar.h"
#include "frontend/screens/MenuCanvas.h"
#include "frontend/screens/RecordPanel.h"
#include "frontend/screens/TitleStrip.h"

class CMusicPlayer;
class CSaveData;
class CSoundBank;

constexpr int32_t SAVE_SCENE_SLOTS = 3;

// The load and save scenes answer whether a slot was loaded.
enum SaveSlotResult : int32_t {
    SAVE_SLOT_BACK = 0,
    SAVE_SLOT_LOADED = 1,
};

class CSaveSlotScene : public CScene {
public:
    explicit CSaveSlotScene(bool loads) : m_Loads(loads) {}
    ~CSaveSlotScene() override;

    HRESULT Init(IDirect3DDevice8* device, CSoundDevice* sound, CSharedResources* shared,
                 CPlayerProfile* profile) override;
    HRESULT Update(CKeyMouseInput* input) override;
    HRESULT Render(IDirect3DDevice8* device) override;
    HRESULT DeleteDeviceObjects() override;
    HRESULT RestoreDeviceObjects(IDirect3DDevice8* device) override;
    HRESULT InvalidateDeviceObjects() override;
    int32_t GetResult() override { return m_Result; }
    void SetSaveImage(CSaveData* image) override { m_SaveImage = image; }

    enum Phase : int32_t { FADE_IN = 0, RUNNING = 1, FADE_OUT = 2 };
    enum Step : int32_t {
        SLOT_SELECTION,
        BLINK,
        ACTION_SELECTION,
        DIALOG_OPENING,
        ASKING,
        CLOSING_AFTER_CLEAR,
        CLOSING_AFTER_NO,
        DIALOG_TO_MESSAGE,
        MESSAGE_OPENING,
        MESSAGE,
        MESSAGE_CLOSING,
        NO_SAVED_DATA,
    };
    // The sheets of "pbm.tpk" the scene draws from.
    enum Sheet : int32_t { SHEET_PB00, SHEET_PB02, SHEET_PB03, SHEET_COUNT };
    enum Action : int32_t { ACTION_LOAD_OR_SAVE = 0, ACTION_CLEAR = 1 };
    enum Sprite : int32_t {
        SPRITE_BACKGROUND,
        SPRITE_PANEL,
        SPRITE_CAPTION_FRAME,
        SPRITE_CAPTION,
        SPRITE_QUESTION,
        SPRITE_MESSAGE,
        SPRITE_YES,
        SPRITE_NO,
        SPRITE_HIGHLIGHT,
        SPRITE_COUNT,
    };
    // The question and message cells of "pb02.dds".
    enum Cell : int32_t {
        CELL_SAVE_EMPTY = ::CELL_VALUE_SAVE_HERE,
        CELL_SAVED = ::CELL_VALUE_SAVED,
        CELL_LOAD = ::CELL_VALUE_LOAD_THIS_GAME,
        CELL_LOADED = ::CELL_VALUE_LOADED,
        CELL_SAVE_FAILED = ::CELL_VALUE_SAVE_FAILED,
        CELL_SAVE_IN_USE = ::CELL_VALUE_OVERWRITE,
        CELL_CLEAR = ::CELL_VALUE_CLEAR_THIS_SLOT,
        CELL_NO_DATA = ::CELL_VALUE_NO_DATA,
        CELL_KEPT_ASIDE = ::CELL_NOTICE_SAVE_KEPT_ASIDE,
    };
    static constexpr int32_t kBackRow = SAVE_SCENE_SLOTS;

    const bool m_Loads;
    CMenuCanvas m_Canvas;
    IDirect3DTexture8* m_Sheets[SHEET_COUNT] = {}; // the shared texture library's
    CSprite2D m_Sprites[SPRITE_COUNT];
    CTitleStrip m_TitleStrip;
    CButtonBar m_Bar;
    CRecordPanel m_Panels[SAVE_SCENE_SLOTS];
    CSoundBank* m_Sounds = nullptr;
    CMusicPlayer* m_Music = nullptr;
    CPlayerProfile* m_Profile = nullptr;
    CSaveData* m_SaveImage = nullptr;
    int32_t m_Phase = FADE_IN;
    int32_t m_Step = SLOT_SELECTION;
    int32_t m_Frames = 0;
    int32_t m_Cursor = 0;
    int32_t m_DialogChoice = 1;
    int32_t m_Action = ACTION_LOAD_OR_SAVE;
    int32_t m_Brightness[SAVE_SCENE_SLOTS] = {127, 127, 127};
    int32_t m_Pulse = 127;
    int32_t m_DialogLevel = 0;
    int32_t m_Result = SAVE_SLOT_BACK;
    int32_t m_PulseRising = 1;
    int32_t m_CursorOnSlot = 1;
    int32_t m_InUse[SAVE_SCENE_SLOTS] = {}; // the load scene's
    CIntRect m_SlotRects[SAVE_SCENE_SLOTS];
    CIntRect m_YesRect;
    CIntRect m_NoRect;
    uint32_t m_LastInput = 0;
    int32_t m_MessageCell = CELL_SAVED; // the cell the message sprite shows

private:
    void LayOutRects();
    bool SlotInUse(int32_t slot) const;
    bool Selectable(int32_t slot) const { return !m_Loads || m_InUse[slot]; }
    void Play(int32_t sound);
    void TakeCell(CSprite2D& s, int32_t cell);
    void PlaceHighlight(int32_t choice);
    void SetDialogColours();
    void SetMessageLevel(int32_t level);
    void SetPanelBrightness(int32_t slot, int32_t brightness);
    void ShowRecord(int32_t slot);
    bool TimedStepEnds();
    bool DecideWithGuard(CKeyMouseInput* input) const;
    void StepSlotSelection(CKeyMouseInput* input);
    void ChooseSlot();
    void Leave();
    void StepBlink(CKeyMouseInput* input);
    void StepActionSelection(CKeyMouseInput* input);
    void DecideAction();
    void StepAsking(CKeyMouseInput* input);
    void PerformAction();
    void StepRunning(CKeyMouseInput* input);
    // Everything between the background and the emblem.
    void DrawScene(IDirect3DDevice8* device);
};

class CLoadGameScene : public CSaveSlotScene {
public:
    CLoadGameScene() : CSaveSlotScene(true) {}
};

class CSaveGameScene : public CSaveSlotScene {
public:
    CSaveGameScene() : CSaveSlotScene(false) {}
};
