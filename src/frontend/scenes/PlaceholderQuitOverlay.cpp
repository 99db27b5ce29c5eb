/*
 * Turns Return or Escape into an answer, but only after an update has seen both up, so a key still
 * held from earlier does not count.
 */
#include "frontend/scenes/PlaceholderQuitOverlay.h"

#include "engine/platform/KeyMouseInput.h"

HRESULT CPlaceholderQuitOverlay::Init(IDirect3DDevice8* device, CSoundBank* sounds, CPlayerProfile* profile,
                                      int32_t variant)
{
    return 0;
}

int32_t CPlaceholderQuitOverlay::Update(CKeyMouseInput* input)
{
    bool leave = input && input->PadButtonEnter(0) != 0;
    bool cancel = input && input->PadButtonCancel(0) != 0;
    if (!leave && !cancel) {
        m_KeysReleased = true;
        return 0;
    }
    if (!m_KeysReleased) {
        return 0;
    }
    // Leave wins when both are down.
    m_Answer = leave ? 0 : 2;
    return 1;
}
