// The measures behind the picture tolerance: a picture moved by a channel
// step must show its largest difference and its PSNR, and the tolerance must
// let through only what stays under both bounds' union.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "picturetolerance/PictureMeasures.h"

namespace {

Picture Grey(uint32_t width, uint32_t height, uint8_t level)
{
    Picture p;
    p.width = width;
    p.height = height;
    p.rgb.assign(static_cast<size_t>(width) * height * 3, level);
    return p;
}

TEST(PictureMeasuresTest, DifferenceAndTolerance)
{
    struct Case {
        const char* what;
        uint32_t moved;     // pixels whose green channel moves
        int step;           // by this many levels
        uint32_t maxLevels; // expected
        double psnr;        // expected, dB (0: infinite)
        bool within;        // under 2 levels or 48 dB
    } cases[] = {
        {"the same picture", 0, 0, 0, 0.0, true},
        {"every pixel one level", 100 * 100, 1, 1, 20 * std::log10(255.0) + 10 * std::log10(3.0), true},
        {"every pixel two levels", 100 * 100, 2, 2, 20 * std::log10(127.5) + 10 * std::log10(3.0), true},
        {"one pixel a 5-bit step", 1, 8, 8, 10 * std::log10(255.0 * 255.0 * 30000.0 / 64.0), true},
        {"a tenth of the pixels a 5-bit step", 1000, 8, 8, 10 * std::log10(255.0 * 255.0 * 30.0 / 64.0), false},
        {"every pixel three levels", 100 * 100, 3, 3, 20 * std::log10(85.0) + 10 * std::log10(3.0), false},
    };
    for (const Case& c : cases) {
        const Picture a = Grey(100, 100, 100);
        Picture b = a;
        for (uint32_t p = 0; p < c.moved; ++p)
            b.rgb[p * 3 + 1] = static_cast<uint8_t>(100 + c.step);
        const PictureDifference d = ComparePictures(a, b);
        EXPECT_TRUE(d.sameSize) << c.what;
        EXPECT_EQ(d.maxLevels, c.maxLevels) << c.what;
        EXPECT_EQ(d.pixelsMoved, c.moved) << c.what;
        if (c.moved) {
            EXPECT_NEAR(d.psnr, c.psnr, 1e-6) << c.what;
        } else {
            EXPECT_TRUE(std::isinf(d.psnr)) << c.what;
        }
        EXPECT_EQ(WithinTolerance(d, 2, 48.0), c.within) << c.what;
    }
    const PictureDifference sizes = ComparePictures(Grey(100, 100, 0), Grey(100, 99, 0));
    EXPECT_FALSE(sizes.sameSize);
    EXPECT_FALSE(WithinTolerance(sizes, 2, 48.0)) << "pictures of two sizes";
}

} // namespace

// A picture file read whole, and every short or lying one refused without
// allocating what its header promises.
TEST(PictureMeasuresTest, ReadPpmTakesOnlyWholePictures)
{
    const std::string pixels(2 * 2 * 3, '\x40');
    struct Case {
        const char* what;
        std::string bytes;
        bool read;
    } cases[] = {
        {"a whole 2 x 2 picture", "P6\n2 2\n255\n" + pixels, true},
        {"a comment in the header", "P6\n# shot\n2 2\n255\n" + pixels, true},
        {"one byte short", "P6\n2 2\n255\n" + pixels.substr(1), false},
        {"a header that promises 100000 x 100000", "P6\n100000 100000\n255\n" + pixels, false},
        {"a number past the limit", "P6\n100001 2\n255\n" + pixels, false},
        {"not a P6 file", "P5\n2 2\n255\n" + pixels, false},
        {"16-bit levels", "P6\n2 2\n65535\n" + pixels, false},
        {"no header at all", "", false},
    };
    const std::string path = testing::TempDir() + "/picture-measures.ppm";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(c.bytes.data(), 1, c.bytes.size(), f);
        std::fclose(f);
        Picture picture;
        EXPECT_EQ(ReadPpm(path, &picture), c.read);
        if (c.read) {
            EXPECT_EQ(picture.width, 2u);
            EXPECT_EQ(picture.rgb.size(), pixels.size());
        } else {
            EXPECT_LE(picture.rgb.size(), pixels.size()) << "nothing allocated for the promised pixels";
        }
    }
    std::remove(path.c_str());
}
