// Decodes an MPEG movie held in memory, one picture or one stretch of sound
// at a time, on whichever thread calls it. Pictures come out as rows of blue,
// green and red bytes, bottom row first, each row padded to four bytes (the
// form a video renderer receives for 24-bit RGB); sound comes out as 22050 Hz
// stereo 16-bit samples. The movie is outside input: a broken or truncated
// file ends the stream (Error or End), it never crashes.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "host/os/HostTypes.h"

struct MovieVideoFrame {
    std::vector<uint8_t> pixels; // pitch x height bytes
    int64_t startMicros = 0;     // from the start of the movie
    int64_t endMicros = 0;
};

struct MovieAudioChunk {
    std::vector<int16_t> samples; // interleaved left, right
    int64_t startSample = 0;      // at 22050 Hz from the start of the movie
};

enum class MovieDecodeResult {
    Video, // a picture was written
    Audio, // a chunk of sound was written
    End,   // the movie has ended
    Error, // the file broke off or cannot be read further
};

constexpr int MOVIE_AUDIO_RATE = 22050;
constexpr int MOVIE_AUDIO_CHANNELS = 2;
// Pictures larger than this are refused when the movie is opened.
constexpr int MOVIE_MAX_DIMENSION = 2048;

class MovieDecoder {
public:
    MovieDecoder();
    ~MovieDecoder();
    MovieDecoder(const MovieDecoder&) = delete;
    MovieDecoder& operator=(const MovieDecoder&) = delete;

    // Takes the whole file. Fails with E_FAIL when it is no MPEG movie, has no
    // video stream that can be decoded, or has pictures of no or too large a size.
    HRESULT Open(std::vector<uint8_t> file);
    void Close();
    bool IsOpen() const;

    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    // Bytes per row of a picture: width x 3 rounded up to a multiple of 4.
    int Pitch() const { return m_Pitch; }
    bool HasAudio() const;

    // Decodes until one picture or one chunk of sound is ready. After End or
    // Error every further call returns the same.
    MovieDecodeResult Decode(MovieVideoFrame& video, MovieAudioChunk& audio);

private:
    struct State;
    std::unique_ptr<State> m_State;
    int m_Width = 0;
    int m_Height = 0;
    int m_Pitch = 0;
};
