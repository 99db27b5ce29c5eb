// The main menu: one item per game mode (tournament, event, free fishing),
// each with a description panel that cross-fades as the cursor moves, a bass
// on show at the right, and a back row of save and quit. Its result is the
// cursor: 0, 1, 2 the modes, 3 save. Without its bass the screen is not made.
#pragma once

#include <cstdint>

#include "frontend/screens/MenuScreen.h"
#include "frontend/screens/MenuStripes.h"
#include "world/fish/FishViewModel.h"

constexpr int32_t MAIN_MENU_ITEMS = 3;

// The main menu's answer: the row taken, or the bar's save button.
enum MainMenuResult : int32_t {
    MAIN_MENU_TOURNAMENT = 0,
    MAIN_MENU_EVENT = 1,
    MAIN_MENU_FREE_FISHING = 2,
    MAIN_MENU_SAVE = 3,
};

class CMainMenuScreen : public CMenuScreen {
public:
    int32_t OnDecide() override;
    HRESULT Load(IDirect3DDevice8* device, CSoundDevice* sound, CSharedResources* shared,
                 CPlayerProfile* profile) override;
    HRESULT FrameMove(CKeyMouseInput* input) override;
    HRESULT Render(IDirect3DDevice8* device) override;
    HRESULT RestoreDeviceObjects(IDirect3DDevice8* device) override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;

    CSprite2D m_Descriptions[MAIN_MENU_ITEMS];
    CMenuStripes m_Stripes;
    int32_t m_PanelLevels[MAIN_MENU_ITEMS + 1] = {};
    CCamera m_FishCamera;
    CFishViewModel m_Fish;
    int32_t m_FishLoaded = 0;

private:
    void MoveCursorTo(int32_t row);
};
