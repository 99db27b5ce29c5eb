// The pause flow as a part of the outing: the pause menu, its confirm dialog,
// the lure overlay and the three front-end scenes the menu opens, each held
// while it is open, and the requests the play phases make to open the
// overlay or the menu (and whether the overlay was opened from the menu).
// The stage's states open and run them; the part closes them, each with its
// own release of its device objects.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/app/Scene.h"
#include "stage/hud/LureSelectOverlay.h"
#include "stage/hud/PauseConfirmDialog.h"
#include "stage/hud/PauseMenu.h"

// The front-end scenes the pause menu opens. The game application, which may
// name the scenes above the stage, makes them.
enum StageSubScene : int32_t {
    STAGE_SUBSCENE_SPOT_SELECT = 0,
    STAGE_SUBSCENE_DISPLAY_SETTINGS = 1,
    STAGE_SUBSCENE_CATCH_RECORDS = 2,
};
constexpr int32_t STAGE_SUBSCENE_COUNT = 3;
constexpr StageSubScene STAGE_SUBSCENES[STAGE_SUBSCENE_COUNT] = {
    STAGE_SUBSCENE_SPOT_SELECT, STAGE_SUBSCENE_DISPLAY_SETTINGS, STAGE_SUBSCENE_CATCH_RECORDS};

class CPauseFlow {
public:
    // The slot of the sub-scene of that kind (empty while it is closed).
    std::unique_ptr<CScene>& SubScene(StageSubScene kind);
    const CScene* SubScene(StageSubScene kind) const;

    // Each closed with its device objects freed; nothing when it is not open.
    void CloseMenu();
    void CloseConfirmDialog();
    void CloseLureOverlay();
    void CloseSubScene(StageSubScene kind);
    // The overlay, the menu and the three sub-scenes closed (the dialog
    // stays for the day's release).
    void CloseScenes();
    // The sub-scene of that kind handed over to another scene, which is run
    // and closed as the one it replaces would be.
    void ReplaceSubScene(StageSubScene kind, CScene* scene);

    std::unique_ptr<CPauseMenu> m_Menu;
    std::unique_ptr<CPauseConfirmDialog> m_ConfirmDialog;
    std::unique_ptr<CLureSelectOverlay> m_LureOverlay;
    int32_t m_LureSelectRequest = 0;
    int32_t m_PauseRequest = 0;
    int32_t m_OverlayFromPause = 0;

private:
    std::unique_ptr<CScene> m_SubScenes[STAGE_SUBSCENE_COUNT];
};
