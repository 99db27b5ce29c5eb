/*
 * Steps a chain of sprites up the screen: Update moves the active ones, and a picture whose hold
 * has run out switches on its neighbour, so the table of cells sets the whole timing. Load must
 * come first, since it fills the counters that Update then runs down.
 */
#include "frontend/scenes/EndingRoll.h"

namespace {

constexpr float kSheet = 512.0f;
constexpr int32_t kLast = ENDING_ROLL_PICTURES - 1;
// The last picture comes to rest here; the others end once above this.
constexpr float kRestY = 224.0f;
// The tallest cells are 56 high, so a picture at -64 is wholly above the screen.
constexpr float kGoneY = -64.0f;
constexpr float kRise = 0.5f;

} // namespace

const RollCell g_EndingRollCells[ENDING_ROLL_PICTURES] = {
    {0, 0, 360, 56, 264, 480, 400},    {0, 56, 240, 96, 320, 480, 400},    {0, 96, 240, 136, 320, 480, 400},
    {0, 136, 240, 176, 320, 480, 400}, {0, 176, 240, 216, 320, 480, 400},  {0, 216, 240, 256, 320, 480, 400},
    {0, 256, 240, 296, 320, 480, 400}, {0, 296, 240, 336, 320, 480, 400},  {0, 336, 296, 376, 320, 480, 400},
    {0, 376, 240, 416, 320, 480, 400}, {0, 416, 248, 456, 320, 480, 400},  {0, 456, 240, 496, 320, 480, 400},
    {240, 56, 480, 96, 320, 480, 400}, {240, 96, 512, 152, 320, 480, 400}, {240, 156, 312, 188, 284, 820, 2400},
};

int CEndingRoll::Load(IDirect3DDevice8* device)
{
    for (int32_t i = 0; i < ENDING_ROLL_PICTURES; ++i) {
        const RollCell& c = g_EndingRollCells[i];
        RollPicture& p = m_Pictures[i];
        p.sprite.Create(device, float(c.right - c.left), float(c.bottom - c.top), float(c.left) / kSheet,
                        float(c.top) / kSheet, float(c.right) / kSheet, float(c.bottom) / kSheet);
        // Picture 0 can be drawn before the first Update, so it has to wait just below the screen.
        p.sprite.SetPosition(c.x, 480.0f, 0.0f, 1);
        p.x = c.x;
        p.y = c.startY;
        p.hold = c.hold;
        p.sprite.Upload();
        p.finished = 0;
        p.active = 0;
    }
    m_Pictures[0].active = 1;
    return 1;
}

void CEndingRoll::Update()
{
    // Ascending order lets a picture switched on in this pass be placed in the same pass, before
    // it is drawn. With a hold of 400, starts are exactly 400 steps, or 200 units, apart.
    for (int32_t i = 0; i < ENDING_ROLL_PICTURES; ++i) {
        if (m_Pictures[i].active) {
            UpdatePicture(i);
        }
    }
}

void CEndingRoll::UpdatePicture(int32_t i)
{
    RollPicture& p = m_Pictures[i];
    p.sprite.SetPosition(p.x, p.y, 0.0f, 1);
    p.sprite.Upload();
    p.y -= kRise;
    if (i == kLast) {
        if (p.y < kRestY) {
            p.y = kRestY;
        }
    } else if (p.y < kGoneY) {
        p.finished = 1;
        p.active = 0;
    }
    // The hold has to run out while the picture is still active, or the next would never start:
    // 400 ends on the 401st step, and the way from 480 to below -64 takes 1089.
    if (--p.hold < 0) {
        if (i < kLast) {
            m_Pictures[i + 1].active = 1;
        } else {
            // Active is left set, so the resting picture goes on being drawn.
            p.finished = 1;
        }
    }
}

void CEndingRoll::Draw(IDirect3DDevice8* device)
{
    for (int32_t i = 0; i < ENDING_ROLL_PICTURES; ++i) {
        if (m_Pictures[i].active) {
            m_Pictures[i].sprite.Draw(device);
        }
    }
}

HRESULT CEndingRoll::RestoreDeviceObjects(IDirect3DDevice8* device)
{
    for (int32_t i = 0; i < ENDING_ROLL_PICTURES; ++i) {
        HRESULT hr = m_Pictures[i].sprite.RestoreDeviceObjects(device, 1);
        if (FAILED(hr)) {
            return hr;
        }
    }
    return 0;
}

void CEndingRoll::InvalidateDeviceObjects()
{
    for (int32_t i = 0; i < ENDING_ROLL_PICTURES; ++i) {
        m_Pictures[i].sprite.InvalidateDeviceObjects();
    }
}

void CEndingRoll::Release()
{
    for (int32_t i = 0; i < ENDING_ROLL_PICTURES; ++i) {
        m_Pictures[i].sprite.Release();
    }
}
