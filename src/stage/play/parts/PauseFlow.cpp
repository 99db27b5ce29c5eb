/*
 * Holds the requests and the screens that can lie over the outing: the lure overlay, the pause
 * menu, the confirm dialog and one sub-scene for each kind. Each Open call creates or takes over
 * its screen and readies it for the device, and the matching Close call frees device objects
 * before destroying it. Between the two, the Invalidate and Restore calls carry whatever is open
 * through a device reset, skipping empty slots.
 */
#include "stage/play/parts/PauseFlow.h"

#include "world/tackle/Lure.h"

void CPauseFlow::DropRequests()
{
    m_LureSelectRequest = 0;
    m_PauseRequest = 0;
}

void CPauseFlow::Restart()
{
    DropRequests();
    m_OverlayFromPause = 0;
}

HRESULT CPauseFlow::OpenLureOverlay(CLureSet* lures, IDirect3DDevice8* device, CSoundDevice* sound,
                                    CSharedResources* shared, CPlayerProfile* profile)
{
    m_LureOverlay = std::make_unique<CLureSelectOverlay>();
    m_LureOverlay->SetLureSet(lures);
    m_LureOverlay->SetLureFactory(CreateLure);
    const HRESULT hr = m_LureOverlay->Init(device, sound, shared, profile);
    if (FAILED(hr)) {
        return hr;
    }
    // The request is cleared only after Init succeeds; on failure it stays set and the overlay
    // stays held until CloseLureOverlay.
    m_LureSelectRequest = 0;
    return 0;
}

HRESULT CPauseFlow::OpenMenu(IDirect3DDevice8* device, CSharedResources* shared, CPlayerProfile* profile,
                             int32_t lureEnabled, PauseMenuVariant variant)
{
    m_OverlayFromPause = 0;
    m_PauseRequest = 0;
    m_Menu = std::make_unique<CPauseMenu>();
    return m_Menu->Load(device, shared, profile, lureEnabled, variant);
}

HRESULT CPauseFlow::OpenConfirmDialog(IDirect3DDevice8* device, CSoundBank* sounds, bool leavesAtOnce)
{
    m_ConfirmDialog = std::make_unique<CPauseConfirmDialog>();
    const HRESULT hr = m_ConfirmDialog->Load(device, sounds, leavesAtOnce);
    // Unlike the lure request, this one is cleared whether or not the load succeeded.
    m_PauseRequest = 0;
    return hr;
}

HRESULT CPauseFlow::OpenSubScene(StageSubScene kind, CScene* scene, IDirect3DDevice8* device, CSoundDevice* sound,
                                 CSharedResources* shared, CPlayerProfile* profile)
{
    std::unique_ptr<CScene>& slot = m_SubScenes[kind];
    // The slot owns the scene from here on, even if its Init fails. A null scene empties the slot
    // and gives E_FAIL.
    slot.reset(scene);
    if (!slot) {
        return E_FAIL;
    }
    return slot->Init(device, sound, shared, profile);
}

void CPauseFlow::CloseMenu()
{
    if (m_Menu) {
        m_Menu->Release();
        m_Menu.reset();
    }
}

void CPauseFlow::CloseConfirmDialog()
{
    if (m_ConfirmDialog) {
        m_ConfirmDialog->Release();
        m_ConfirmDialog.reset();
    }
}

void CPauseFlow::CloseLureOverlay()
{
    if (m_LureOverlay) {
        // Device objects go first, while the overlay still exists to release them.
        m_LureOverlay->DeleteDeviceObjects();
        m_LureOverlay.reset();
    }
}

void CPauseFlow::CloseSubScene(StageSubScene kind)
{
    std::unique_ptr<CScene>& scene = m_SubScenes[kind];
    if (scene) {
        scene->DeleteDeviceObjects();
        scene.reset();
    }
}

// The confirm dialog is left as it is; it closes only through CloseConfirmDialog.
void CPauseFlow::CloseScenes()
{
    CloseLureOverlay();
    CloseMenu();
    for (StageSubScene kind : STAGE_SUBSCENES) {
        CloseSubScene(kind);
    }
}

void CPauseFlow::ReplaceSubScene(StageSubScene kind, CScene* scene)
{
    // Closing first frees the old scene's device objects, which reset alone would not ask for. The
    // new scene is not initialized here, and null just leaves the slot empty.
    CloseSubScene(kind);
    m_SubScenes[kind].reset(scene);
}

HRESULT CPauseFlow::RestoreDialogs(IDirect3DDevice8* device)
{
    HRESULT hr = 0;
    if (m_ConfirmDialog) {
        hr = m_ConfirmDialog->Restore(device);
    }
    // If the confirm dialog fails to restore, the menu is not tried and that failure is returned.
    if (SUCCEEDED(hr) && m_Menu) {
        hr = m_Menu->Restore(device);
    }
    return hr;
}

HRESULT CPauseFlow::RestoreScenes(IDirect3DDevice8* device)
{
    HRESULT hr = 0;
    if (m_LureOverlay) {
        hr = m_LureOverlay->RestoreDeviceObjects(device);
    }
    for (const std::unique_ptr<CScene>& scene : m_SubScenes) {
        // After the first failure the remaining scenes are passed over, so hr still holds that
        // failure at the end.
        if (SUCCEEDED(hr) && scene) {
            hr = scene->RestoreDeviceObjects(device);
        }
    }
    return hr;
}

void CPauseFlow::InvalidateDialogs()
{
    if (m_ConfirmDialog) {
        m_ConfirmDialog->Invalidate();
    }
    if (m_Menu) {
        m_Menu->Invalidate();
    }
}

void CPauseFlow::InvalidateScenes()
{
    if (m_LureOverlay) {
        m_LureOverlay->InvalidateDeviceObjects();
    }
    for (const std::unique_ptr<CScene>& scene : m_SubScenes) {
        if (scene) {
            scene->InvalidateDeviceObjects();
        }
    }
}
