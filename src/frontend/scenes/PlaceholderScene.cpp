#include "frontend/scenes/PlaceholderScene.h"

#include "engine/platform/KeyMouseInput.h"
#include "host/gfx/D3D8.h"

CPlaceholderScene::CPlaceholderScene(const char* name, int32_t allowsQuitOverlay, uint32_t frameLimit)
    : m_Name(name), m_AllowsQuitOverlay(allowsQuitOverlay), m_FrameLimit(frameLimit)
{
}

HRESULT CPlaceholderScene::Init(IDirect3DDevice8* device, CSoundDevice* sound, CSharedResources* shared,
                                CPlayerProfile* profile)
{
    return 0;
}

HRESULT CPlaceholderScene::Update(CKeyMouseInput* input)
{
    if (m_Done) {
        return 0;
    }
    ++m_Frames;
    bool decide = input && input->PadButtonEnter(0) != 0;
    bool cancel = m_FrameLimit != 0 && input && input->PadButtonCancel(0) != 0;
    if (!decide && !cancel) {
        m_KeysReleased = true;
    } else if (m_KeysReleased) {
        m_Done = 1;
    }
    if (m_FrameLimit != 0 && m_Frames >= m_FrameLimit) {
        m_Done = 1;
    }
    return 0;
}

HRESULT CPlaceholderScene::Render(IDirect3DDevice8* device)
{
    return device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, D3DCOLOR_XRGB(0, 0, 0), 1.0f, 0);
}
