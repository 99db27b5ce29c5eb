/*
 * Owns the screens opened from a paused outing and closes each in two steps, first its device
 * objects and then the object itself. An empty slot is passed over, so a close may be repeated.
 */
#include "stage/play/PauseFlow.h"

std::unique_ptr<CScene>& CPauseFlow::SubScene(StageSubScene kind) { return m_SubScenes[kind]; }

const CScene* CPauseFlow::SubScene(StageSubScene kind) const { return m_SubScenes[kind].get(); }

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
    // The old scene is closed first, since reset alone would delete it without the explicit
    // DeleteDeviceObjects call. The slot then owns the new scene; null leaves it empty.
    CloseSubScene(kind);
    m_SubScenes[kind].reset(scene);
}
