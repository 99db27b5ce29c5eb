// Compares the pictures of two folders of the frame benchmark's shots
// (bench_frames_gl --shots), one by one by name, and prints for each the
// largest channel difference, the pixels moved and the PSNR. Exits 1 when a
// picture is missing from the second folder or moved beyond the tolerance
// (WithinTolerance: no channel off by more than --max-levels=N, default 2,
// or a PSNR of at least --min-psnr=DB, default 48), 2 when the arguments or
// the files cannot be used.
//
//   picture_tolerance EXACT_DIR OTHER_DIR [--max-levels=N] [--min-psnr=DB]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "picturetolerance/PictureMeasures.h"

int main(int argc, char** argv)
{
    std::vector<std::string> folders;
    uint32_t maxLevels = 2;
    double minPsnr = 48.0;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--max-levels=", 13) == 0) {
            maxLevels = static_cast<uint32_t>(std::atoi(argv[i] + 13));
        } else if (std::strncmp(argv[i], "--min-psnr=", 11) == 0) {
            minPsnr = std::atof(argv[i] + 11);
        } else {
            folders.push_back(argv[i]);
        }
    }
    if (folders.size() != 2) {
        std::fprintf(stderr, "usage: picture_tolerance EXACT_DIR OTHER_DIR [--max-levels=N] [--min-psnr=DB]\n");
        return 2;
    }
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folders[0], error)) {
        if (entry.path().extension() == ".ppm") names.push_back(entry.path().filename().string());
    }
    if (error || names.empty()) {
        std::fprintf(stderr, "picture_tolerance: no pictures in %s\n", folders[0].c_str());
        return 2;
    }
    std::sort(names.begin(), names.end());
    uint32_t same = 0, within = 0, beyond = 0, worstLevels = 0;
    double worstPsnr = 1e9;
    for (const std::string& name : names) {
        Picture a, b;
        if (!ReadPpm(folders[0] + "/" + name, &a)) {
            std::fprintf(stderr, "picture_tolerance: cannot read %s/%s\n", folders[0].c_str(), name.c_str());
            return 2;
        }
        if (!ReadPpm(folders[1] + "/" + name, &b)) {
            std::printf("%s: missing from %s\n", name.c_str(), folders[1].c_str());
            ++beyond;
            continue;
        }
        const PictureDifference d = ComparePictures(a, b);
        const bool ok = WithinTolerance(d, maxLevels, minPsnr);
        if (!d.sameSize) {
            std::printf("%s: sizes differ\n", name.c_str());
        } else if (d.maxLevels == 0) {
            std::printf("%s: identical\n", name.c_str());
        } else {
            std::printf("%s: max %u levels, %llu pixels moved, PSNR %.1f dB%s\n", name.c_str(), d.maxLevels,
                        static_cast<unsigned long long>(d.pixelsMoved), d.psnr, ok ? "" : "  BEYOND THE TOLERANCE");
            worstLevels = std::max(worstLevels, d.maxLevels);
            worstPsnr = std::min(worstPsnr, d.psnr);
        }
        same += d.sameSize && d.maxLevels == 0;
        within += ok && d.maxLevels > 0;
        beyond += !ok;
    }
    std::printf("%zu pictures: %u identical, %u moved within the tolerance (%u levels or %.0f dB), %u beyond;"
                " worst %u levels, PSNR %.1f dB\n",
                names.size(), same, within, maxLevels, minPsnr, beyond, worstLevels, within ? worstPsnr : 0.0);
    return beyond ? 1 : 0;
}
