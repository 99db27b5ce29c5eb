// The display settings: the window size (nine sizes), the screen mode
// (window or full screen) and the music switch, on the option-box machine.
// Sizes the display cannot offer in the current mode show grey and cannot
// be chosen. Applying a size or mode selects it in the application and
// queues its window command; the device reset runs between frame steps.
#pragma once

#include <cstdint>

#include "engine/app/AppWindow.h"
#include "frontend/screens/OptionScreen.h"

constexpr int32_t DISPLAY_SIZES = WINDOW_SIZE_COUNT;

class CDisplaySettingsScreen : public COptionScreen {
public:
    HRESULT Load(IDirect3DDevice8* device, CSoundDevice* sound, CSharedResources* shared,
                 CPlayerProfile* profile) override;
    void OnLeaveDone() override;
    HRESULT Render(IDirect3DDevice8* device) override;
    HRESULT RestoreDeviceObjects(IDirect3DDevice8* device) override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;
    int32_t GetResult() override { return 0; }

    int32_t OptionCount(int32_t row) const override { return row == 0 ? DISPLAY_SIZES : 2; }
    CSprite2D& Option(int32_t row, int32_t option) override;
    float OptionX(int32_t row, int32_t option) const override;
    int32_t CurrentValue(int32_t row) const override { return row == 0 ? m_Size : row == 1 ? m_Mode : m_Music; }
    CSprite2D& ValueLabel(int32_t row) override;
    bool Available(int32_t row, int32_t option) const override;
    void StartChoice() override;
    void ApplyChoice() override;
    bool MoveToBackSelectsFirst() const override { return false; }

    CSprite2D m_SizeOptions[DISPLAY_SIZES];
    CSprite2D m_SizeLabel;
    CSprite2D m_ModeOptions[2];
    CSprite2D m_ModeLabels[2];
    CSprite2D m_MusicOptions[2];
    CSprite2D m_MusicLabels[2];
    int32_t m_Size = 8, m_PreviousSize = 8;
    int32_t m_Mode = 0, m_PreviousMode = 0;
    int32_t m_Music = 1;
    int32_t m_AvailableFlags[DISPLAY_SIZES] = {};
    int32_t m_FitsFlags[DISPLAY_SIZES] = {};
    CAppWindow* m_Host = AppWindow();

private:
    void ShowSize(int32_t size);
};
