// The generated logo movie and broken copies of it, for the movie tests.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/video/MovieDecoder.h"

namespace movie_test {

inline std::vector<uint8_t> LogoMovieBytes()
{
    std::ifstream in(std::string(TARNWICK_DATA_ROOT) + "/data/mov/Vorthe_Logo_OP.mpg", std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct DecodedMovie {
    std::vector<MovieVideoFrame> frames;
    std::vector<MovieAudioChunk> audio;
    MovieDecodeResult last = MovieDecodeResult::Error;
};

// Decodes everything, with a bound on the steps so that a fault cannot hang the test.
inline DecodedMovie DecodeAll(MovieDecoder& decoder, int maxSteps = 100000)
{
    DecodedMovie out;
    for (int i = 0; i < maxSteps; ++i) {
        MovieVideoFrame video;
        MovieAudioChunk audio;
        MovieDecodeResult r = decoder.Decode(video, audio);
        if (r == MovieDecodeResult::Video) {
            out.frames.push_back(std::move(video));
        } else if (r == MovieDecodeResult::Audio) {
            out.audio.push_back(std::move(audio));
        } else {
            out.last = r;
            break;
        }
    }
    return out;
}

} // namespace movie_test
