// The pause flow as a part of the outing: the pause menu, its confirm dialog,
// the lure overlay and the three front-end scenes the menu opens, each held
// while it is open, and the requests the play phases make to open the
// overlay or the menu (and whether the overlay was opened from the menu).
// The stage's states ask it to open them, run them and ask it to close them;
// the part makes each one, frees each one's device objects the way it needs,
// and passes the device steps on to those open.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/app/Scene.h"
#include "stage/hud/LureSelectOverlay.h"
#include "stage/hud/PauseConfirmDialog.h"
#include "stage/hud/PauseMenu.h"
#include "world/tackle/LureSet.h"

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
    // ---- the requests of the play phases, taken when the next play frame
    // starts ----
    void RequestPause() { m_PauseRequest = 1; }
    void RequestLureSelect() { m_LureSelectRequest = 1; }
    // The pause menu's lure item: the overlay opens from the menu and returns
    // to it.
    void OpenOverlayFromMenu() { m_OverlayFromPause = 1; }
    // The day's end takes back both requests; a new day all three.
    void DropRequests();
    // The menu closed with nothing chosen.
    void DropPauseRequest() { m_PauseRequest = 0; }
    void Restart();
    const int32_t& PauseRequested() const { return m_PauseRequest; }
    const int32_t& LureSelectRequested() const { return m_LureSelectRequest; }
    const int32_t& OverlayFromPause() const { return m_OverlayFromPause; }

    // ---- opening (each open's request taken) ----
    // The lure overlay over the outing's lure set; the request stays when it
    // cannot be made.
    HRESULT OpenLureOverlay(CLureSet* lures, IDirect3DDevice8* device, CSoundDevice* sound, CSharedResources* shared,
                            CPlayerProfile* profile);
    // The pause menu, its lure item enabled as given, in the variant of where
    // it was opened from.
    HRESULT OpenMenu(IDirect3DDevice8* device, CSharedResources* shared, CPlayerProfile* profile, int32_t lureEnabled,
                     PauseMenuVariant variant);
    // The quit item's yes-or-no, saying whether a yes leaves at once.
    HRESULT OpenConfirmDialog(IDirect3DDevice8* device, CSoundBank* sounds, bool leavesAtOnce);
    // A front-end scene the menu opens, made by the game application; E_FAIL
    // when none was made.
    HRESULT OpenSubScene(StageSubScene kind, CScene* scene, IDirect3DDevice8* device, CSoundDevice* sound,
                         CSharedResources* shared, CPlayerProfile* profile);

    // ---- what is open (null while closed) ----
    CPauseMenu* Menu() { return m_Menu.get(); }
    const CPauseMenu* Menu() const { return m_Menu.get(); }
    CPauseConfirmDialog* ConfirmDialog() { return m_ConfirmDialog.get(); }
    const CPauseConfirmDialog* ConfirmDialog() const { return m_ConfirmDialog.get(); }
    CLureSelectOverlay* LureOverlay() { return m_LureOverlay.get(); }
    const CLureSelectOverlay* LureOverlay() const { return m_LureOverlay.get(); }
    CScene* SubScene(StageSubScene kind) { return m_SubScenes[kind].get(); }
    const CScene* SubScene(StageSubScene kind) const { return m_SubScenes[kind].get(); }

    // ---- closing: each with its device objects freed; nothing when it is
    // not open ----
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

    // ---- the device steps of what is open: the dialog and the menu, then
    // (after the lure set's) the overlay and the sub-scenes ----
    HRESULT RestoreDialogs(IDirect3DDevice8* device);
    HRESULT RestoreScenes(IDirect3DDevice8* device);
    void InvalidateDialogs();
    void InvalidateScenes();

private:
    std::unique_ptr<CPauseMenu> m_Menu;
    std::unique_ptr<CPauseConfirmDialog> m_ConfirmDialog;
    std::unique_ptr<CLureSelectOverlay> m_LureOverlay;
    std::unique_ptr<CScene> m_SubScenes[STAGE_SUBSCENE_COUNT];
    int32_t m_LureSelectRequest = 0;
    int32_t m_PauseRequest = 0;
    int32_t m_OverlayFromPause = 0;
};
