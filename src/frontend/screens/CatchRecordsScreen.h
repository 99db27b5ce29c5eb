// The catch records: the four catch categories as rows; for the shown one
// the number caught, the longest and the heaviest as read-outs beside a lit
// fish of that kind. Deciding another row cross-fades read-outs and fish to
// it. Opened from the outing's pause menu; back ends it.
#pragma once

#include <cstdint>

#include "engine/platform/PlayerProfile.h"
#include "engine/render/Light.h"
#include "engine/ui/HudDigits.h"
#include "frontend/screens/MenuScreen.h"
#include "frontend/screens/MenuStripes.h"
#include "world/fish/FishViewModel.h"

// What a category's read-outs show: the count, the size in ten-thousandths
// and the weight in tenths, each held to what its read-out can show.
struct CatchRecordValues {
    int32_t count, size, weight;
};
CatchRecordValues CatchRecordValuesOf(const CatchRecord& record);

class CCatchRecordsScreen : public CMenuScreen {
public:
    int32_t OnDecide() override;
    void OnLeaveDone() override;
    void RenderItemLabels(IDirect3DDevice8* device) override;
    HRESULT Load(IDirect3DDevice8* device, CSoundDevice* sound, CSharedResources* shared,
                 CPlayerProfile* profile) override;
    HRESULT FrameMove(CKeyMouseInput* input) override;
    HRESULT Render(IDirect3DDevice8* device) override;
    HRESULT RestoreDeviceObjects(IDirect3DDevice8* device) override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;

    IDirect3DTexture8* m_OwnTextures[2] = {}; // "pb04.dds", "pt00.dds"
    CSprite2D m_Captions[4];                  // count, its unit, size, weight
    CFishViewModel m_Fish[CATCH_CATEGORY_COUNT];
    int32_t m_FishLoaded = 0;
    CHudDigits m_New[3]; // count, size, weight
    CHudDigits m_Old[3];
    CLight m_Light;
    D3DLIGHT8 m_KeptLight{};
    int32_t m_LightKept = 0;
    CMenuStripes m_Stripes;
    int32_t m_Shown = 0, m_Previous = 0;
    int32_t m_NewLevel = 255, m_OldLevel = 0;
    int32_t m_FrameCount = 0;
    int32_t m_Idle = 1;
    CCamera m_FishCamera;

private:
    void ShowValues(CHudDigits* readouts, int32_t category);
    void PutLightBack();
};
