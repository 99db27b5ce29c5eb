/*
 * Loads binary PPM pictures and measures how far two of them differ. ReadPpm takes the header
 * apart with HeaderNumber, which moves the shared file position, so the numbers must be read in
 * file order. ComparePictures then fills a PictureDifference, and WithinTolerance turns that into
 * a verdict.
 */
#include "picturetolerance/PictureMeasures.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

// The next number of the header, past white space and comments.
bool HeaderNumber(FILE* f, uint32_t* value)
{
    int c = std::fgetc(f);
    while (c == '#' || c == ' ' || c == '\t' || c == '\n' || c == '\r') {
        if (c == '#') {
            // The EOF test ends an unfinished comment; with no digit after it the number is
            // refused.
            while (c != '\n' && c != EOF)
                c = std::fgetc(f);
        }
        c = std::fgetc(f);
    }
    uint64_t v = 0;
    bool any = false;
    while (c >= '0' && c <= '9') {
        v = v * 10 + static_cast<uint64_t>(c - '0');
        // Stopping here keeps v from overflowing and the product width * height * 3 well within 64
        // bits.
        if (v > 100000) return false;
        any = true;
        c = std::fgetc(f);
    }
    *value = static_cast<uint32_t>(v);
    // Exactly one white-space byte is taken after the digits, so after the third number the file
    // stands at the first pixel byte.
    return any && (c == ' ' || c == '\t' || c == '\n' || c == '\r');
}

} // namespace

bool ReadPpm(const std::string& path, Picture* picture)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    uint32_t width = 0, height = 0, levels = 0;
    const bool ok = std::fgetc(f) == 'P' && std::fgetc(f) == '6' && HeaderNumber(f, &width) &&
                    HeaderNumber(f, &height) && HeaderNumber(f, &levels) && levels == 255 && width && height;
    // A header that promises more pixels than the file holds is refused
    // before anything is allocated for them.
    const bool whole = ok && [&] {
        const long start = std::ftell(f);
        if (start < 0 || std::fseek(f, 0, SEEK_END) != 0) return false;
        const long end = std::ftell(f);
        // Longer files pass: a 4 by 2 picture needs 24 bytes or more. The seek back undoes the
        // jump to the end.
        return end >= start && std::fseek(f, start, SEEK_SET) == 0 &&
               static_cast<uint64_t>(end - start) >= static_cast<uint64_t>(width) * height * 3;
    }();
    if (whole) {
        picture->width = width;
        picture->height = height;
        picture->rgb.resize(static_cast<size_t>(width) * height * 3);
    }
    // On a short read the picture already has its new size, so only the result tells whether its
    // pixels are usable.
    const bool read = whole && std::fread(picture->rgb.data(), 1, picture->rgb.size(), f) == picture->rgb.size();
    std::fclose(f);
    return read;
}

PictureDifference ComparePictures(const Picture& a, const Picture& b)
{
    PictureDifference d;
    d.sameSize = a.width == b.width && a.height == b.height && a.rgb.size() == b.rgb.size();
    // The other measures stay 0 here, so sameSize must be looked at first.
    if (!d.sameSize) return d;
    uint64_t squares = 0;
    for (size_t p = 0; p < a.rgb.size(); p += 3) {
        bool moved = false;
        for (size_t c = p; c < p + 3; ++c) {
            const int diff = std::abs(static_cast<int>(a.rgb[c]) - static_cast<int>(b.rgb[c]));
            squares += static_cast<uint64_t>(diff * diff);
            if (static_cast<uint32_t>(diff) > d.maxLevels) d.maxLevels = static_cast<uint32_t>(diff);
            moved = moved || diff != 0;
        }
        d.pixelsMoved += moved ? 1 : 0;
    }
    const double mse = a.rgb.empty() ? 0.0 : static_cast<double>(squares) / static_cast<double>(a.rgb.size());
    // Equal pictures would divide by zero, hence infinity. Every channel off by 1 gives an mse of
    // 1 and about 48.1 dB.
    d.psnr = mse > 0.0 ? 10.0 * std::log10(255.0 * 255.0 / mse) : std::numeric_limits<double>::infinity();
    return d;
}

bool WithinTolerance(const PictureDifference& d, uint32_t maxLevels, double minPsnr)
{
    // Either limit is enough: one channel off by 40 in a 100 by 100 picture fails a maxLevels of 2
    // but has about 60.9 dB.
    return d.sameSize && (d.maxLevels <= maxLevels || d.psnr >= minPsnr);
}
