// Free fishing's conditions: the weather, the fish count and the time of
// day, each with three values written to the profile as soon as one is
// chosen. The back row's first button goes on (result 1), the second goes
// back (result 0).
#pragma once

#include <cstdint>

#include "frontend/screens/ConfirmDialog.h"
#include "frontend/screens/OptionScreen.h"

enum ConditionsResult : int32_t {
    CONDITIONS_BACK = 0,
    CONDITIONS_GO_ON = 1,
};

class CConditionsScreen : public COptionScreen {
public:
    HRESULT Load(IDirect3DDevice8* device, CSoundDevice* sound, CSharedResources* shared,
                 CPlayerProfile* profile) override;
    HRESULT FrameMove(CKeyMouseInput* input) override;
    void RenderItemLabels(IDirect3DDevice8* device) override;
    void RenderOverlay(IDirect3DDevice8* device) override;
    HRESULT Render(IDirect3DDevice8* device) override;
    HRESULT RestoreDeviceObjects(IDirect3DDevice8* device) override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;
    int32_t GetResult() override { return m_Result; }

    int32_t OptionCount(int32_t) const override { return 3; }
    CSprite2D& Option(int32_t row, int32_t option) override { return m_Options[row][option]; }
    float OptionX(int32_t row, int32_t option) const override;
    int32_t CurrentValue(int32_t row) const override { return m_Values[row]; }
    CSprite2D& ValueLabel(int32_t row) override { return m_ValueLabels[row]; }
    void StartChoice() override;
    void ApplyChoice() override;

    CSprite2D m_Options[OPTION_ROWS][3];
    CSprite2D m_ValueLabels[OPTION_ROWS];
    CConfirmDialog m_Dialog;
    int32_t m_Values[OPTION_ROWS] = {};
    int32_t m_Result = CONDITIONS_BACK;
};
