// The opening logo movie, "data/mov/Vorthe_Logo_OP.mpg": an MPEG-1 system
// stream with MPEG-1 video and MP2 audio, encoded with libavcodec from frames
// drawn here. The game's name stands on a slowly rolling water background,
// fading in from black and out again, with a two-note chime at the start.
#include "Movie.h"
#include "PixelFont.h"
#include "SampleData.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/mathematics.h>
}

using namespace logo_movie;

namespace {

// The title's glyphs, looked up once: every pixel of every frame asks.
const PixelGlyph* TitleGlyph(int letter)
{
    static const PixelGlyph* const glyphs[8] = {
        FindPixelGlyph('T'), FindPixelGlyph('A'), FindPixelGlyph('R'), FindPixelGlyph('N'),
        FindPixelGlyph('W'), FindPixelGlyph('I'), FindPixelGlyph('C'), FindPixelGlyph('K'),
    };
    return glyphs[letter];
}

bool GlyphCovers(int x, int y)
{
    int gx = x - kTextLeft;
    int gy = y - kTextTop;
    if (gx < 0 || gy < 0 || gy >= 7 * kGlyphScale) {
        return false;
    }
    int letter = gx / kGlyphAdvance;
    if (letter >= 8) {
        return false;
    }
    const PixelGlyph* glyph = TitleGlyph(letter);
    return glyph && PixelGlyphBit(*glyph, (gx % kGlyphAdvance) / kGlyphScale, gy / kGlyphScale);
}

// One picture of the movie as RGB bytes, top row first.
void DrawFrame(int index, std::vector<uint8_t>& rgb)
{
    rgb.resize(size_t(kWidth) * kHeight * 3);
    int fade = std::min({kFadeFrames, index, kFrameCount - 1 - index});
    float light = float(fade) / kFadeFrames;
    float t = float(index) / kFramesPerSecond;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            float r, g, b;
            if (y < kBandRows) {
                r = kTopBand.r, g = kTopBand.g, b = kTopBand.b;
            } else if (y >= kHeight - kBandRows) {
                r = kBottomBand.r, g = kBottomBand.g, b = kBottomBand.b;
            } else if (GlyphCovers(x, y)) {
                r = kText.r, g = kText.g, b = kText.b;
            } else if (GlyphCovers(x - 2, y - 2)) {
                r = 4, g = 12, b = 24; // the letters' shadow
            } else {
                float depth = float(y) / kHeight;
                float wave = std::sin(6.2831853f * (float(x) / 90.0f + float(y) / 150.0f - t * 0.6f)) +
                             0.5f * std::sin(6.2831853f * (float(x) / 37.0f - t * 1.3f));
                r = 12 + 10 * wave;
                g = 50 + 40 * depth + 14 * wave;
                b = 90 + 30 * depth + 18 * wave;
            }
            uint8_t* p = &rgb[(size_t(y) * kWidth + x) * 3];
            p[0] = uint8_t(std::clamp(r * light, 0.0f, 255.0f));
            p[1] = uint8_t(std::clamp(g * light, 0.0f, 255.0f));
            p[2] = uint8_t(std::clamp(b * light, 0.0f, 255.0f));
        }
    }
}

// BT.601 studio range, as MPEG-1 decoders assume; chroma averaged over 2x2.
void RgbToYuv420(const std::vector<uint8_t>& rgb, AVFrame* frame)
{
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const uint8_t* p = &rgb[(size_t(y) * kWidth + x) * 3];
            frame->data[0][y * frame->linesize[0] + x] = uint8_t(((66 * p[0] + 129 * p[1] + 25 * p[2] + 128) >> 8) + 16);
        }
    }
    for (int y = 0; y < kHeight / 2; ++y) {
        for (int x = 0; x < kWidth / 2; ++x) {
            int r = 0, g = 0, b = 0;
            for (int k = 0; k < 4; ++k) {
                const uint8_t* p = &rgb[(size_t(2 * y + k / 2) * kWidth + 2 * x + k % 2) * 3];
                r += p[0], g += p[1], b += p[2];
            }
            r /= 4, g /= 4, b /= 4;
            frame->data[1][y * frame->linesize[1] + x] = uint8_t(((-38 * r - 74 * g + 112 * b + 128) >> 8) + 128);
            frame->data[2][y * frame->linesize[2] + x] = uint8_t(((112 * r - 94 * g - 18 * b + 128) >> 8) + 128);
        }
    }
}

// A soft two-note chime: a bell-like partial pair at 0 s and at 0.35 s.
void ChimeSample(int i, int16_t& left, int16_t& right)
{
    double v = 0;
    const double notes[2][2] = {{0.0, 659.25}, {0.35, 987.77}};
    for (const auto& note : notes) {
        double t = double(i) / kAudioRate - note[0];
        if (t < 0 || i >= kChimeSamples) {
            continue;
        }
        double env = std::exp(-4.0 * t) * std::min(1.0, t * 200.0);
        v += env * (std::sin(6.283185307 * note[1] * t) + 0.3 * std::sin(6.283185307 * note[1] * 2.01 * t));
    }
    left = int16_t(std::lround(v * 9000.0));
    right = int16_t(std::lround(v * 8000.0));
}

int WriteToBytes(void* opaque, uint8_t* buf, int size)
{
    Bytes* out = static_cast<Bytes*>(opaque);
    out->insert(out->end(), buf, buf + size);
    return size;
}

struct Encoder {
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;

    ~Encoder()
    {
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        av_packet_free(&packet);
        av_frame_free(&frame);
        if (format) {
            if (format->pb) {
                av_freep(&format->pb->buffer);
                avio_context_free(&format->pb);
            }
            avformat_free_context(format);
        }
    }
};

// Sends one frame (or the flush, for null) and writes the packets it gives.
bool Encode(Encoder& e, AVCodecContext* codec, AVStream* stream, AVFrame* frame)
{
    if (avcodec_send_frame(codec, frame) < 0) {
        return false;
    }
    for (;;) {
        int rc = avcodec_receive_packet(codec, e.packet);
        if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) {
            return true;
        }
        if (rc < 0) {
            return false;
        }
        av_packet_rescale_ts(e.packet, codec->time_base, stream->time_base);
        e.packet->stream_index = stream->index;
        if (av_interleaved_write_frame(e.format, e.packet) < 0) {
            return false;
        }
    }
}

// The encoder's rate-control buffer goes to the muxer by hand: the system
// stream header needs it, and the muxer reads it from the stream.
bool CopyBufferProperties(AVCodecContext* codec, AVStream* stream)
{
    for (int i = 0; i < codec->nb_coded_side_data; ++i) {
        const AVPacketSideData& sd = codec->coded_side_data[i];
        if (sd.type != AV_PKT_DATA_CPB_PROPERTIES) {
            continue;
        }
        uint8_t* dst = av_stream_new_side_data(stream, sd.type, sd.size);
        if (!dst) {
            return false;
        }
        std::memcpy(dst, sd.data, sd.size);
    }
    return true;
}

bool OpenVideo(Encoder& e)
{
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG1VIDEO);
    if (!codec || !(e.video = avcodec_alloc_context3(codec))) {
        return false;
    }
    AVCodecContext* c = e.video;
    c->width = kWidth;
    c->height = kHeight;
    c->time_base = {1, kFramesPerSecond};
    c->framerate = {kFramesPerSecond, 1};
    c->pix_fmt = AV_PIX_FMT_YUV420P;
    c->bit_rate = 1200000;
    c->rc_max_rate = 2400000;
    c->rc_buffer_size = 224 * 1024 * 8;
    c->gop_size = 12;
    c->max_b_frames = 0;
    c->thread_count = 1;
    c->flags |= AV_CODEC_FLAG_BITEXACT;
    if (avcodec_open2(c, codec, nullptr) < 0) {
        return false;
    }
    e.videoStream = avformat_new_stream(e.format, nullptr);
    if (!e.videoStream || avcodec_parameters_from_context(e.videoStream->codecpar, c) < 0) {
        return false;
    }
    e.videoStream->time_base = c->time_base;
    return CopyBufferProperties(c, e.videoStream);
}

bool OpenAudio(Encoder& e)
{
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MP2);
    if (!codec || !(e.audio = avcodec_alloc_context3(codec))) {
        return false;
    }
    AVCodecContext* c = e.audio;
    c->sample_fmt = AV_SAMPLE_FMT_S16;
    c->sample_rate = kAudioRate;
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    if (av_channel_layout_copy(&c->ch_layout, &stereo) < 0) {
        return false;
    }
    c->bit_rate = 160000;
    c->time_base = {1, kAudioRate};
    c->thread_count = 1;
    c->flags |= AV_CODEC_FLAG_BITEXACT;
    if (avcodec_open2(c, codec, nullptr) < 0) {
        return false;
    }
    e.audioStream = avformat_new_stream(e.format, nullptr);
    if (!e.audioStream || avcodec_parameters_from_context(e.audioStream->codecpar, c) < 0) {
        return false;
    }
    e.audioStream->time_base = c->time_base;
    return true;
}

bool EncodeMovie(Bytes& out)
{
    av_log_set_level(AV_LOG_ERROR);
    Encoder e;
    if (avformat_alloc_output_context2(&e.format, nullptr, "mpeg", nullptr) < 0 || !e.format) {
        return false;
    }
    e.format->flags |= AVFMT_FLAG_BITEXACT;
    const int ioSize = 32768;
    uint8_t* ioBuffer = static_cast<uint8_t*>(av_malloc(ioSize));
    if (!ioBuffer) {
        return false;
    }
    e.format->pb = avio_alloc_context(ioBuffer, ioSize, 1, &out, nullptr, WriteToBytes, nullptr);
    if (!e.format->pb) {
        av_free(ioBuffer);
        return false;
    }
    e.packet = av_packet_alloc();
    e.frame = av_frame_alloc();
    if (!e.packet || !e.frame || !OpenVideo(e) || !OpenAudio(e)) {
        return false;
    }
    if (avformat_write_header(e.format, nullptr) < 0) {
        return false;
    }

    AVFrame* picture = av_frame_alloc();
    AVFrame* sound = av_frame_alloc();
    bool ok = picture && sound;
    if (ok) {
        picture->format = AV_PIX_FMT_YUV420P;
        picture->width = kWidth;
        picture->height = kHeight;
        sound->format = AV_SAMPLE_FMT_S16;
        sound->nb_samples = e.audio->frame_size;
        ok = av_channel_layout_copy(&sound->ch_layout, &e.audio->ch_layout) >= 0 &&
             av_frame_get_buffer(picture, 0) >= 0 && av_frame_get_buffer(sound, 0) >= 0;
    }

    // Interleave by time: whichever stream is behind gets its next frame.
    const int64_t totalSamples = int64_t(kFrameCount) * kAudioRate / kFramesPerSecond;
    int videoIndex = 0;
    int64_t audioNext = 0;
    std::vector<uint8_t> rgb;
    while (ok && (videoIndex < kFrameCount || audioNext < totalSamples)) {
        bool videoFirst = audioNext >= totalSamples ||
                          (videoIndex < kFrameCount &&
                           av_compare_ts(videoIndex, e.video->time_base, audioNext, e.audio->time_base) <= 0);
        if (videoFirst) {
            ok = av_frame_make_writable(picture) >= 0;
            if (ok) {
                DrawFrame(videoIndex, rgb);
                RgbToYuv420(rgb, picture);
                picture->pts = videoIndex++;
                ok = Encode(e, e.video, e.videoStream, picture);
            }
        } else {
            ok = av_frame_make_writable(sound) >= 0;
            if (ok) {
                int16_t* samples = reinterpret_cast<int16_t*>(sound->data[0]);
                for (int i = 0; i < sound->nb_samples; ++i) {
                    int64_t n = audioNext + i;
                    samples[2 * i] = samples[2 * i + 1] = 0;
                    if (n < totalSamples) {
                        ChimeSample(int(n), samples[2 * i], samples[2 * i + 1]);
                    }
                }
                sound->pts = audioNext;
                audioNext += sound->nb_samples;
                ok = Encode(e, e.audio, e.audioStream, sound);
            }
        }
    }
    av_frame_free(&picture);
    av_frame_free(&sound);
    ok = ok && Encode(e, e.video, e.videoStream, nullptr) && Encode(e, e.audio, e.audioStream, nullptr);
    ok = ok && av_write_trailer(e.format) >= 0;
    avio_flush(e.format->pb);
    return ok;
}

bool WriteLogoMovie(DataFolder& folder)
{
    Bytes movie;
    if (!EncodeMovie(movie)) {
        std::fprintf(stderr, "sampledata: cannot encode the logo movie\n");
        return false;
    }
    return folder.Write("data/mov/Vorthe_Logo_OP.mpg", movie);
}

} // namespace

SAMPLEDATA_WRITER(logo_movie, 50, WriteLogoMovie);
