// The event mode's picture menu: five events, each with a title, a picture
// of its goal and a label that cross-fade as the cursor moves. Deciding an
// event asks yes or no; yes ends the screen with the event as its result
// (0 to 4), the back row answers 5.
#pragma once

#include <cstdint>

#include "engine/platform/EventGoals.h"
#include "frontend/screens/ConfirmDialog.h"
#include "frontend/screens/MenuScreen.h"

constexpr int32_t PICTURE_MENU_ENTRIES = EVENT_GOAL_COUNT;
// The picture menu answers the event goal of the picture taken (EventGoal),
// or this for back.
constexpr int32_t PICTURE_MENU_BACK = 5;

class CPictureMenuScreen : public CMenuScreen {
public:
    int32_t OnDecide() override;
    HRESULT Load(IDirect3DDevice8* device, CSoundDevice* sound, CSharedResources* shared,
                 CPlayerProfile* profile) override;
    HRESULT FrameMove(CKeyMouseInput* input) override;
    HRESULT Render(IDirect3DDevice8* device) override;
    HRESULT RestoreDeviceObjects(IDirect3DDevice8* device) override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;

    void UpdateConfirm(CKeyMouseInput* input);

    IDirect3DTexture8* m_OwnTextures[2] = {}; // "pb06.dds", "pb07.dds"
    CSprite2D m_Titles[PICTURE_MENU_ENTRIES];
    CSprite2D m_Pictures[PICTURE_MENU_ENTRIES];
    CSprite2D m_Labels[PICTURE_MENU_ENTRIES];
    CSprite2D m_LabelFrame;
    CConfirmDialog m_Confirm;
    int32_t m_EntryLevels[PICTURE_MENU_ENTRIES + 1] = {};
    int32_t m_FrameLevel = 0;
    int32_t m_ConfirmOpen = 0;

private:
    void FadeEntry(int32_t entry, bool in);
};
