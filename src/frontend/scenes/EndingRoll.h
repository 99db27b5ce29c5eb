// The ending's picture roll: fifteen pictures cut from one 512 by 512 sheet
// rise up the screen one after another, half a layout unit per frame step.
// Each picture starts the next once its hold has run out; pictures 0 to 13
// leave at the top, the last rises from further down, comes to rest in the
// middle of the screen and stays there, and the roll is finished when its
// own hold has run out. The caller sets the sheet as the texture.
#pragma once

#include <cstdint>

#include "engine/render/Sprite2D.h"

constexpr int32_t ENDING_ROLL_PICTURES = 15;

struct RollPicture {
    CSprite2D sprite;
    int32_t hold = 0; // frame steps left until the next picture starts
    float x = 0;      // layout units
    float y = 0;
    uint32_t finished = 0;
    uint32_t active = 0; // only active pictures are updated and drawn
};

// Where a picture lies on the sheet (texels) and how it rolls.
struct RollCell {
    int32_t left, top, right, bottom;
    float x;
    float startY;
    int32_t hold;
};

extern const RollCell g_EndingRollCells[ENDING_ROLL_PICTURES];

class CEndingRoll {
public:
    CEndingRoll() = default;
    ~CEndingRoll() { Release(); }
    CEndingRoll(const CEndingRoll&) = delete;
    CEndingRoll& operator=(const CEndingRoll&) = delete;

    // Returns 1; picture 0 is active.
    int Load(IDirect3DDevice8* device);
    void Update();
    uint32_t IsFinished() const { return m_Pictures[ENDING_ROLL_PICTURES - 1].finished; }
    void Draw(IDirect3DDevice8* device);
    // The first failure of the sprites, else 0.
    HRESULT RestoreDeviceObjects(IDirect3DDevice8* device);
    void InvalidateDeviceObjects();
    void Release();

    const RollPicture& Picture(int32_t i) const { return m_Pictures[i]; }

private:
    void UpdatePicture(int32_t i);

    RollPicture m_Pictures[ENDING_ROLL_PICTURES];
};
