// The mouse cursor: "data\shuhen\cursor.tpk" holding "cursor.dds", a 32 by 32
// arrow with its tip at the top left (the hot spot), white with a dark
// outline and a soft shadow.
#include "DdsWrite.h"
#include "PackWrite.h"
#include "SampleData.h"

namespace {

bool InArrow(float x, float y)
{
    // The outline of the arrow, clockwise from the tip.
    static const float kPoly[][2] = {{0, 0},     {12.5f, 12.5f}, {7.5f, 12.5f}, {10.5f, 19.5f},
                                     {8, 20.5f}, {5, 13.5f},     {0, 18}};
    const int n = sizeof kPoly / sizeof kPoly[0];
    bool inside = false;
    for (int i = 0, j = n - 1; i < n; j = i++) {
        float xi = kPoly[i][0], yi = kPoly[i][1], xj = kPoly[j][0], yj = kPoly[j][1];
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) {
            inside = !inside;
        }
    }
    return inside;
}

SampleImage CursorImage()
{
    SampleImage img(32, 32, 0x00000000);
    auto covered = [](int x, int y) { return x >= 0 && y >= 0 && InArrow(x + 0.5f, y + 0.5f); };
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            if (covered(x, y)) {
                bool edge = !covered(x - 1, y) || !covered(x + 1, y) || !covered(x, y - 1) || !covered(x, y + 1);
                img.At(x, y) = edge ? 0xFF10202Au : 0xFFF4F4EEu;
            } else if (covered(x - 1, y - 1) || covered(x - 2, y - 2)) {
                img.At(x, y) = 0x60000000u; // shadow down and to the right
            }
        }
    }
    return img;
}

bool WriteCursor(DataFolder& folder)
{
    Bytes pack;
    return BuildPackFile({{"cursor.dds", EncodeDds(CursorImage(), D3DFMT_A8R8G8B8, 1)}}, pack) &&
           folder.Write("data/shuhen/cursor.tpk", pack);
}

} // namespace

SAMPLEDATA_WRITER(cursor, 40, WriteCursor);
