// The panel shown after a fish is landed: a banner for the kind of catch
// that zooms in with a flash, a plaque of six pieces and the species' banner
// that fade in, and the weight, the length and the points gained counting up
// from zero with a tick each frame.
#pragma once

#include <cstdint>

#include "engine/render/Sprite2D.h"
#include "engine/ui/HudDigits.h"

class CSharedResources;
class CSoundBank;

class CCatchPanel {
public:
    // Makes every sprite and read-out; keeps the sound bank. Returns 1.
    int Load(IDirect3DDevice8* device, CSharedResources* shared);
    // Places and uploads every sprite; with showCount the points row is shown.
    void Layout(int showCount);
    // Prepares a run (kind 0 to 3, grade 0 to 3 the catch category, the
    // weight in grams, the length value, the points); the panel stays
    // inactive until the stage sets m_Active.
    void Show(int32_t kind, int32_t grade, float weight, float second, int32_t count);
    void Update();
    // textures: the HUD's block, "pt00.dds", "pt01.dds", "pt02.dds".
    void Render(IDirect3DDevice8* device, IDirect3DTexture8* const* textures);
    HRESULT Restore(IDirect3DDevice8* device);
    HRESULT Invalidate();
    void Release();

    CSprite2D m_WeightLabel;
    CSprite2D m_SecondLabel;
    CSprite2D m_KindBanners[4];
    CSprite2D m_Flash;
    CSprite2D m_GradeBanners[4];
    CSprite2D m_Letters[6];
    CLargeReadout m_Weight;
    CDecimalReadout m_Second;
    CCountReadout m_Count;
    float m_Targets[3] = {};
    float m_Counters[3] = {};
    float m_Steps[3] = {};
    float m_Scale = 0;
    float m_Alpha = 0;
    int32_t m_Kind = 0;
    int32_t m_Grade = 0;
    int32_t m_Active = 0;
    int32_t m_ShowCount = 0;
    int32_t m_Counted = 0;
    int32_t m_Zoomed = 0;
    int32_t m_KindShown = 0;

private:
    CSoundBank* m_Sounds = nullptr;

    void ShowCounters();
    void SetLetterRow(int32_t grade);
};
