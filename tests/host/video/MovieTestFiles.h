// The generated logo movie and broken copies of it, for the movie tests.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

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

// A scratch folder as the working directory, restored afterwards.
class ScratchDir {
public:
    ScratchDir()
    {
        char* cwd = getcwd(nullptr, 0);
        m_Old = cwd ? cwd : ".";
        std::free(cwd);
        std::string pattern = ::testing::TempDir() + "movieXXXXXX";
        m_Dir = mkdtemp(pattern.data()) ? pattern : std::string();
        if (!m_Dir.empty() && chdir(m_Dir.c_str()) != 0) {
            m_Dir.clear();
        }
    }
    ~ScratchDir()
    {
        if (chdir(m_Old.c_str()) != 0) {
            std::abort();
        }
    }
    bool Ok() const { return !m_Dir.empty(); }
    bool Write(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        FILE* f = std::fopen(name.c_str(), "wb");
        if (!f) {
            return false;
        }
        bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
        return std::fclose(f) == 0 && ok;
    }

private:
    std::string m_Old;
    std::string m_Dir;
};

} // namespace movie_test
