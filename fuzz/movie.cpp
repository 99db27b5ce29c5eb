// Feeds bytes through the movie decoder as the logo movie would be read:
// open, then decode pictures and sound until the stream ends.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/video/MovieDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MovieDecoder decoder;
    if (FAILED(decoder.Open(std::vector<uint8_t>(data, data + size)))) {
        return 0;
    }
    MovieVideoFrame video;
    MovieAudioChunk audio;
    for (int i = 0; i < 2000; ++i) {
        MovieDecodeResult r = decoder.Decode(video, audio);
        if (r == MovieDecodeResult::End || r == MovieDecodeResult::Error) {
            break;
        }
    }
    return 0;
}
