// The five lake spots: the stage with each spot's own set-up (water layout,
// birds, light and fog presets by weather and time of day, sky, underwater
// colour, the night event at spots 3 to 5), its own objects (the waterfall
// at spot 1), its spot number and its render passes.
#pragma once

#include <cstdint>

#include "stage/play/Stage.h"
#include "world/environment/Waterfall.h"

// What the spots share: the set-up steps and the passes, by spot number.
class CStagePoint : public CStage {
public:
    explicit CStagePoint(int32_t spot) : m_Spot(spot) {}

protected:
    // The tests' way in.
    friend class CSpotProbe;

    int32_t SetupSpot() override;
    int32_t GetPointNumber() const override { return m_Spot; }
    void RenderScene(IDirect3DDevice8* device) override;
    void RenderReflection(IDirect3DDevice8* device) override;

    // 1 while the outing is the night event (spots 3 to 5, event goal 4).
    uint32_t m_Night = 0;
    D3DCOLOR m_UnderwaterColour = 0xFF103838;

    // Spot 1's waterfall is drawn by the passes when present.
    virtual void DrawSpotObjects(IDirect3DDevice8* device, int32_t nearOnly) {}
    void DrawSeeThrough(IDirect3DDevice8* device);
    void DrawSurfaceAndRod(IDirect3DDevice8* device, int32_t day);
    void DrawSkyAndBackground(IDirect3DDevice8* device, int32_t sunGlow);
    void BeginSurfaceEffects(IDirect3DDevice8* device);
    void EndAbovePass(IDirect3DDevice8* device);
    void DrawDayPass(IDirect3DDevice8* device);
    void DrawNightPass(IDirect3DDevice8* device);
    void DrawUnderwaterPass(IDirect3DDevice8* device);
    // The current lure, when the set draws it and it is above (1) or at or
    // below (0) the surface line.
    void DrawLureIf(IDirect3DDevice8* device, int32_t above);
    // The line over everything: lighting, fog and z test off; z test back on
    // after it, lighting and fog too when asked.
    void DrawLineOnTop(IDirect3DDevice8* device, int32_t restoreLightAndFog);
    int32_t CastTargetShown() const;
    int32_t CastDialShown() const;

    int32_t m_Spot;
};

class CStagePoint1 : public CStagePoint {
public:
    CStagePoint1() : CStagePoint(1) {}
    ~CStagePoint1() override;

protected:
    friend class CSpotProbe;

    int32_t SetupSpot() override;
    void UpdateSpot(CKeyMouseInput* input) override;
    void ReleaseSpotObjects() override;
    void StopSpotSounds() override;
    void DrawSpotObjects(IDirect3DDevice8* device, int32_t nearOnly) override;

private:
    CWaterfall m_Waterfall;
};

class CStagePoint2 : public CStagePoint {
public:
    CStagePoint2() : CStagePoint(2) {}
};

class CStagePoint3 : public CStagePoint {
public:
    CStagePoint3() : CStagePoint(3) {}
};

class CStagePoint4 : public CStagePoint {
public:
    CStagePoint4() : CStagePoint(4) {}
};

class CStagePoint5 : public CStagePoint {
public:
    CStagePoint5() : CStagePoint(5) {}
};

// The stage of a lake spot 0 to 4; null for any other.
CStage* NewStageForSpot(int32_t lakeSpot);
