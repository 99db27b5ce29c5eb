// A menu screen as a scene of the game flow or of the stage's pause menu:
// the scene holds its screen by value and forwards the scene interface to
// the screen's common operations. Each of the seven menu scenes is one
// instance; their differences (when they stop updating, what they answer,
// how a failed restore is reported) are the screen's traits below.
#pragma once

#include <cstdint>

#include "engine/app/Scene.h"
#include "frontend/screens/MenuScreen.h"
#include "host/gfx/D3D8.h"

// The behaviour every menu scene has unless its screen says otherwise:
// it keeps updating the screen once done, answers the screen's result and
// reports a failed restore as E_FAIL.
struct MenuSceneTraits {
    static constexpr bool kStopsWhenDone = false;
    static constexpr bool kRestoreFailsAsEFail = true;
};

template <typename Screen>
struct MenuSceneOf : MenuSceneTraits {
    static int32_t Answer(Screen& screen) { return screen.GetResult(); }
};

template <typename Screen>
class CMenuScene : public CScene {
public:
    CMenuScene() = default;
    ~CMenuScene() override { DeleteDeviceObjects(); }

    // Fails when the screen could not be made, so the shell shows its error box.
    HRESULT Init(IDirect3DDevice8* device, CSoundDevice* sound, CSharedResources* shared,
                 CPlayerProfile* profile) override
    {
        return FAILED(m_Screen.LoadCommon(device, sound, shared, profile)) || !m_Screen.m_Loaded ? E_FAIL : 0;
    }

    HRESULT Update(CKeyMouseInput* input) override
    {
        if (m_Screen.m_Done) {
            if (!m_Done) {
                m_Result = MenuSceneOf<Screen>::Answer(m_Screen);
            }
            m_Done = 1;
            if (MenuSceneOf<Screen>::kStopsWhenDone) {
                return 1;
            }
        }
        m_Screen.UpdateCommon(input);
        return 1;
    }

    HRESULT Render(IDirect3DDevice8* device) override
    {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
        return m_Screen.RenderCommon(device);
    }

    HRESULT DeleteDeviceObjects() override { return m_Screen.DeleteCommon(); }

    HRESULT RestoreDeviceObjects(IDirect3DDevice8* device) override
    {
        HRESULT hr = m_Screen.RestoreCommon(device);
        if (FAILED(hr)) {
            return MenuSceneOf<Screen>::kRestoreFailsAsEFail ? E_FAIL : hr;
        }
        return 0;
    }

    HRESULT InvalidateDeviceObjects() override
    {
        m_Screen.InvalidateCommon();
        return 0;
    }

    int32_t GetResult() override { return m_Done ? m_Result : MenuSceneOf<Screen>::Answer(m_Screen); }
    int32_t AllowsQuitOverlay() override { return 1; }

    Screen m_Screen;
    int32_t m_Result = 0;
};
