// The interface of an outing: everything the stage draws over the lake.
// It holds the read-outs, the widgets, the catch panel and the four banners,
// with a camera of its own for the banners and the 3D widgets. The stage
// loads it, calls its Update and Render once per frame with the play phase,
// passes the device events on, and reaches into its members to feed values,
// start banners and read the button.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/render/Camera.h"
#include "stage/hud/CatchPanel.h"
#include "stage/hud/EffectQuad.h"
#include "stage/hud/HudReadouts.h"
#include "stage/hud/HudWidgets.h"
#include "stage/play/StageTypes.h"

class CKeyMouseInput;
class CPlayerProfile;
class CSharedResources;

enum HudSheet { HUD_SHEET_PT00 = 0, HUD_SHEET_PT01 = 1, HUD_SHEET_PT02 = 2 };

class CGameHud {
public:
    CGameHud();
    ~CGameHud();
    CGameHud(const CGameHud&) = delete;
    CGameHud& operator=(const CGameHud&) = delete;

    // Loads every member for the profile's mode and spot and takes the
    // three sheets of "data\shuhen\pt.tpk". 0, or E_FAIL when a member or a
    // sheet cannot be had.
    HRESULT Load(IDirect3DDevice8* device, CSharedResources* shared, CPlayerProfile* profile);
    void Update(CKeyMouseInput* input, PlayPhase playPhase);
    // 1 when the alert turns on from off (its blink restarts), else 0.
    int SetAlert(int on);
    void Render(IDirect3DDevice8* device, PlayPhase playPhase);
    HRESULT Restore(IDirect3DDevice8* device);
    HRESULT Invalidate();
    void Release();

    // The banners; null where one could not be allocated, and then skipped.
    CRiseEffect* StrikeBanner() { return m_Strike.get(); }
    CSpinGrowFastEffect* LostFishBanner() { return m_LostFish.get(); }
    CSpinInEffect* StartBanner() { return m_Start.get(); }
    CGrowEffect* TimeUpBanner() { return m_TimeUp.get(); }
    const CRiseEffect* StrikeBanner() const { return m_Strike.get(); }
    const CSpinGrowFastEffect* LostFishBanner() const { return m_LostFish.get(); }
    const CSpinInEffect* StartBanner() const { return m_Start.get(); }
    const CGrowEffect* TimeUpBanner() const { return m_TimeUp.get(); }
    IDirect3DTexture8* Sheet(int which) { return m_Textures ? m_Textures[which] : nullptr; }
    const IDirect3DTexture8* Sheet(int which) const { return m_Textures ? m_Textures[which] : nullptr; }

    CCamera m_Camera;
    CCountdownReadout m_Countdown;
    CDistanceReadout m_Distance;
    CTargetWeightReadout m_TargetWeight;
    CPointsReadout m_Points;
    CTemperatureReadout m_Temperature;
    CWindArrow m_WindArrow;
    CHudButton m_Button;
    CRodReelWidget m_RodReel;
    CTensionGauge m_Gauge;
    CHudAlert m_Alert;
    CCatchPanel m_CatchPanel;
    CWipeBar m_WipeBar;
    int32_t m_ShowCountdown = 1;
    int32_t m_ShowPoints = 1;
    int32_t m_ShowTargetWeight = 1;
    int32_t m_AlertOn = 0;
    int32_t m_ShowGauge = 1;

private:
    std::unique_ptr<IDirect3DTexture8*[]> m_Textures; // three; the textures are the shared library's
    std::unique_ptr<CRiseEffect> m_Strike;
    std::unique_ptr<CSpinGrowFastEffect> m_LostFish;
    std::unique_ptr<CSpinInEffect> m_Start;
    std::unique_ptr<CGrowEffect> m_TimeUp;

    // The banners in order: strike, lost fish, start, time up.
    CEffectQuad* Banner(int i) const;
    void SetFieldOfView(IDirect3DDevice8* device, float fovY);
};
