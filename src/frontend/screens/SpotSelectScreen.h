// The spot select: the two lakes are the item rows, the shown lake's map is
// the background, and a window on the right shows one spot of it with its
// name between two arrows that step through the lake's spots. Deciding the
// other lake cross-fades to its map; go on asks yes or no and ends the
// screen with the shown lake (its cursor) and spot; back answers the back row.
#pragma once

#include <cstdint>

#include "engine/platform/PlayerProfile.h"
#include "frontend/screens/ConfirmDialog.h"
#include "frontend/screens/MenuScreen.h"

constexpr int32_t SPOT_LAKES = 2;
constexpr int32_t SPOT_PICTURES = 5;

enum SpotSelectStep : int32_t {
    SPOT_STEP_BROWSING = 2,
    SPOT_STEP_LAKE_CHANGE = 3,
    SPOT_STEP_SPOT_CHANGE = 4,
    SPOT_STEP_CONFIRM = 6,
};

// The lake spot number (0 to 4) of a spot of a lake.
constexpr int32_t SpotPictureIndex(int32_t lake, int32_t spot) { return spot + (lake == 1 ? 2 : 0); }
constexpr int32_t kLakeSpotCounts[SPOT_LAKES] = {2, 3};

class CSpotSelectScreen : public CMenuScreen {
public:
    int32_t OnDecide() override;
    void OnLeaveDone() override;
    void LayoutScreenHitRects() override;
    void RenderBackground(IDirect3DDevice8* device) override;
    void RenderListMask(IDirect3DDevice8* device) override;
    HRESULT Load(IDirect3DDevice8* device, CSoundDevice* sound, CSharedResources* shared,
                 CPlayerProfile* profile) override;
    HRESULT FrameMove(CKeyMouseInput* input) override;
    HRESULT Render(IDirect3DDevice8* device) override;
    HRESULT RestoreDeviceObjects(IDirect3DDevice8* device) override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;

    void UpdateConfirm(CKeyMouseInput* input);
    void StartSpotStep(int32_t direction);
    // The lake spot the screen ended on: 0 to 4, or 5 for back.
    int32_t ChosenSpot() const;

    IDirect3DTexture8* m_SecondMap = nullptr;
    IDirect3DTexture8* m_SpotSheets[3] = {};
    CSprite2D m_SecondBackground;
    CSprite2D m_LakeCaptions[SPOT_LAKES];
    CSprite2D m_Pictures[SPOT_PICTURES];
    CSprite2D m_Captions[SPOT_PICTURES];
    CSprite2D m_LeftArrow;
    CSprite2D m_RightArrow;
    CSprite2D m_Flash;
    CConfirmDialog m_Confirm;
    int32_t m_NewPictureLevel = 0, m_OldPictureLevel = 0;
    int32_t m_NewCaptionLevel = 0, m_OldCaptionLevel = 0;
    int32_t m_MapLevel = 0;
    int32_t m_FrameCount = 0;
    int32_t m_Step = SPOT_STEP_BROWSING;
    int32_t m_ShownLake = 0, m_PreviousLake = 0;
    int32_t m_ShownSpot = 0, m_PreviousSpot = 0;
    int32_t m_Turn = 0;
    int32_t m_Direction = 0;
    float m_FlashScale = 1.0f;
    CIntRect m_LeftRect, m_RightRect, m_RowsRect;

private:
    IDirect3DTexture8* SheetOf(int32_t picture) const;
    CSprite2D& BackgroundOf(int32_t lake) { return lake == 0 ? m_Background : m_SecondBackground; }
    IDirect3DTexture8* MapOf(int32_t lake) const { return lake == 0 ? m_Textures[MENU_TEX_BACKGROUND] : m_SecondMap; }
    void CrossFadeCaptions(int32_t previousLake);
};
