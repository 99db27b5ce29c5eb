// The opening logo movie, "data/mov/Vorthe_Logo_OP.mpg": an MPEG-1 system
// stream with MPEG-1 video and MP2 audio, encoded with libavcodec from frames
// drawn here. The title's lake at dawn fades in from black; the game's name
// rises into place in the title's gold lettering with the subtitle below it,
// the sun's path glitters on the water and a bass leaps and splashes back,
// rings spreading; then all fades out to black. A two-note chime rings at
// the start.
#include "Movie.h"
#include "MenuArt.h"
#include "SampleData.h"
#include "TextRaster.h"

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

constexpr uint32_t Argb(Rgb c) { return 0xFF000000u | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b; }

// Source over with the source's alpha scaled by a fade of 0 to 1.
void Blend(uint32_t& dst, uint32_t src, float fade)
{
    const uint32_t a = uint32_t(float(src >> 24) * std::clamp(fade, 0.0f, 1.0f) + 0.5f);
    if (a) {
        menuart::Over(dst, (a << 24) | (src & 0xFFFFFFu));
    }
}

// 0 before the start frame, 1 from the end frame, linear between.
float Progress(float frame, int start, int end)
{
    return std::clamp((frame - float(start)) / float(end - start), 0.0f, 1.0f);
}

// What stays the same from frame to frame, drawn once.
struct MovieArt {
    SampleImage backdrop{kWidth, kHeight, 0xFF000000u};
    SampleImage name{kWidth, kHeight, 0};
    SampleImage subtitle{kWidth, kHeight, 0};
    SampleImage fish{64, 32, 0}; // facing left, centred
};

// The lake at dawn in the title's colours, the low sun rising behind the far
// hills, its glow in the haze and a faint path on the water.
void DrawBackdrop(SampleImage& img)
{
    using namespace menuart;
    const menuart::Scene dawn = {Argb(kSkyTop),   Argb(kSkyHorizon),  0xFF27402Eu, 0xFF6C7C86u,
                                 Argb(kWaterTop), Argb(kWaterBottom), 5.3f};
    const float horizon = float(kHorizon) / float(kHeight);
    LakeScene(img, {0, 0, kWidth, kHeight}, dawn, horizon);
    // The sun's disc shows only where the sky does: where a row still holds
    // the plain sky gradient.
    SampleImage sky(kWidth, kHeight, 0xFF000000u);
    VerticalGradient(sky, {0, 0, kWidth, kHorizon}, dawn.skyTop, dawn.skyHorizon);
    SampleImage sun(kWidth, kHeight, 0);
    Ellipse(sun, float(kSunX), float(kSunY), 11.0f, 11.0f, 0xFFFFF4D0u);
    for (int y = 0; y < kHorizon; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            uint32_t& c = img.At(uint32_t(x), uint32_t(y));
            if (c == sky.At(uint32_t(x), uint32_t(y))) {
                Over(c, sun.At(uint32_t(x), uint32_t(y)));
            }
            const float d = std::hypot(float(x - kSunX), float(y - kSunY)) / 90.0f;
            if (d < 1.0f) {
                Over(c, (uint32_t(150.0f * (1.0f - d) * (1.0f - d)) << 24) | 0xFFE6A8u);
            }
        }
    }
    for (int y = kHorizon; y < kHeight; ++y) {
        const float t = float(y - kHorizon) / float(kHeight - kHorizon);
        const float half = 3.0f + t * 30.0f;
        for (int x = int(float(kSunX) - half); x <= int(float(kSunX) + half); ++x) {
            const float u = (float(x) - float(kSunX)) / half;
            Put(img, x, y, (uint32_t(60.0f * (1.0f - t) * std::max(0.0f, 1.0f - u * u)) << 24) | 0xFFEEC0u);
        }
    }
}

void DrawArt(MovieArt& art)
{
    DrawBackdrop(art.backdrop);
    const TextStyle name = menuart::GameNameStyle(3);
    DrawTextInBox(art.name, TextFace::SansBoldOblique, kNamePixels,
                  {kNameBox.left, kNameBox.top, kNameBox.right, kNameBox.bottom}, "TARNWICK", name);
    TextStyle sub;
    sub.fill = 0xFFDDF2FFu;
    sub.outline = 0xFF0A1A28u;
    sub.outlineWidth = 2.0f;
    sub.shadow = 0x80000000u;
    sub.shadowDx = 1;
    sub.shadowDy = 1;
    DrawTextInBox(art.subtitle, TextFace::SansBold, kSubtitlePixels,
                  {kSubtitleBox.left, kSubtitleBox.top, kSubtitleBox.right, kSubtitleBox.bottom}, "BASS FISHING", sub);
    // A largemouth: olive back, pale belly, the dark band along its side.
    menuart::Fish(art.fish, 32.0f, 16.0f, kFishLength, 0xFF2E4A24u, 0xFFE0E4B8u, 0xD01C2C14u);
}

// A layer drawn over the frame, dy pixels lower, its alpha scaled by fade.
void DrawLayer(SampleImage& frame, const SampleImage& layer, int dy, float fade)
{
    for (int y = std::max(0, dy); y < kHeight && y - dy < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const uint32_t c = layer.At(uint32_t(x), uint32_t(y - dy));
            if (c >> 24) {
                Blend(frame.At(uint32_t(x), uint32_t(y)), c, fade);
            }
        }
    }
}

// The sun's path breaks into moving glints.
void DrawGlitter(SampleImage& frame, float seconds)
{
    for (int y = kHorizon + 1; y < kHeight; ++y) {
        const float t = float(y - kHorizon) / float(kHeight - kHorizon);
        const float half = 3.0f + t * 30.0f;
        for (int x = int(float(kSunX) - half); x <= int(float(kSunX) + half); ++x) {
            const float u = (float(x) - float(kSunX)) / half;
            const float glint = std::sin(float(x) * 0.9f + float(y) * 1.7f - seconds * 5.0f) *
                                std::sin(float(y) * 0.45f + seconds * 2.3f);
            if (glint > 0.2f) {
                const float a = (glint - 0.2f) * 1.25f * std::max(0.0f, 1.0f - u * u) * (1.0f - 0.6f * t);
                Blend(frame.At(uint32_t(x), uint32_t(y)), 0xFFFFF2C8u, a * 0.85f);
            }
        }
    }
}

// The bass on its arc: s runs from 0 (leaving the water) to 1 (back in).
// It faces the way it goes, and whatever of it is below the line between
// the two splashes is under the water.
void DrawLeap(SampleImage& frame, const SampleImage& fish, float s)
{
    const float dx = kLeapToX - kLeapFromX, dy = kLeapToY - kLeapFromY;
    const float cx = kLeapFromX + dx * s, cy = kLeapFromY + dy * s - 4.0f * kLeapHeight * s * (1.0f - s);
    const float angle = std::atan2(dy - 4.0f * kLeapHeight * (1.0f - 2.0f * s), dx);
    const float ca = std::cos(angle), sa = std::sin(angle);
    const float half = float(fish.width) / 2.0f, halfH = float(fish.height) / 2.0f;
    for (int y = int(cy - half); y <= int(cy + half); ++y) {
        for (int x = int(cx - half); x <= int(cx + half); ++x) {
            if (!menuart::Inside(frame, x, y) || float(y) > kLeapFromY + (float(x) - kLeapFromX) * dy / dx) {
                continue;
            }
            // Into the picture's frame, turned back and mirrored (it faces left).
            const float px = float(x) + 0.5f - cx, py = float(y) + 0.5f - cy;
            const float u = half - (px * ca + py * sa) - 0.5f, v = halfH + (-px * sa + py * ca) - 0.5f;
            const int u0 = int(std::floor(u)), v0 = int(std::floor(v));
            const float fu = u - float(u0), fv = v - float(v0);
            float sum[4] = {};
            for (int k = 0; k < 4; ++k) {
                const int su = u0 + k % 2, sv = v0 + k / 2;
                if (!menuart::Inside(fish, su, sv)) {
                    continue;
                }
                const float w = (k % 2 ? fu : 1.0f - fu) * (k / 2 ? fv : 1.0f - fv);
                const uint32_t c = fish.At(uint32_t(su), uint32_t(sv));
                const float a = float(c >> 24) * w;
                sum[0] += a;
                sum[1] += float((c >> 16) & 0xFF) * a;
                sum[2] += float((c >> 8) & 0xFF) * a;
                sum[3] += float(c & 0xFF) * a;
            }
            if (sum[0] > 0.5f) {
                const uint32_t c = uint32_t(sum[0] + 0.5f) << 24 | uint32_t(sum[1] / sum[0] + 0.5f) << 16 |
                                   uint32_t(sum[2] / sum[0] + 0.5f) << 8 | uint32_t(sum[3] / sum[0] + 0.5f);
                menuart::Over(frame.At(uint32_t(x), uint32_t(y)), c);
            }
        }
    }
}

// A splash age frames after the fish broke the surface at (cx, cy): spray
// thrown up and falling back, then three rings spreading and fading.
void DrawSplash(SampleImage& frame, float cx, float cy, float age)
{
    if (age < 0) {
        return;
    }
    if (age < 10) {
        for (int i = 0; i < 6; ++i) {
            const float vx = (float(i) - 2.5f) * 0.9f, vy = -3.0f - float(i % 2) * 0.9f;
            const float y = cy + vy * age + 0.38f * age * age;
            if (y < cy) {
                menuart::Ellipse(frame, cx + vx * age, y, 1.3f, 1.3f,
                                 (uint32_t(230.0f * (1.0f - age / 10.0f)) << 24) | 0xF4F8FFu);
            }
        }
        menuart::Ellipse(frame, cx, cy, 7.0f * (1.0f - age / 12.0f), 2.2f, 0xC0F4F8FFu);
    }
    for (int ring = 0; ring < 3; ++ring) {
        const float ringAge = age - float(ring) * 4.0f;
        if (ringAge < 0 || ringAge > 28) {
            continue;
        }
        const float rx = 4.0f + ringAge * 1.5f, ry = rx * 0.28f;
        const float strength = 0.6f * (1.0f - ringAge / 28.0f);
        const float width = 1.1f / ry;
        for (int y = int(cy - ry) - 2; y <= int(cy + ry) + 2; ++y) {
            for (int x = int(cx - rx) - 2; x <= int(cx + rx) + 2; ++x) {
                if (!menuart::Inside(frame, x, y)) {
                    continue;
                }
                const float u = (float(x) + 0.5f - cx) / rx, v = (float(y) + 0.5f - cy) / ry;
                const float cover = 1.0f - std::fabs(std::sqrt(u * u + v * v) - 1.0f) / width;
                if (cover > 0) {
                    Blend(frame.At(uint32_t(x), uint32_t(y)), 0xFFF0F4F0u, strength * cover);
                }
            }
        }
    }
}

// One picture of the movie as RGB bytes, top row first.
void DrawFrame(const MovieArt& art, int index, SampleImage& frame, std::vector<uint8_t>& rgb)
{
    const float f = float(index);
    frame = art.backdrop;
    DrawGlitter(frame, f / kFramesPerSecond);
    const float leap = Progress(f, kLeapStartFrame, kLeapEndFrame);
    DrawSplash(frame, kLeapFromX, kLeapFromY, f - kLeapStartFrame);
    DrawSplash(frame, kLeapToX, kLeapToY, f - kLeapEndFrame);
    if (leap > 0 && leap < 1) {
        DrawLeap(frame, art.fish, leap);
    }
    // The name rises into place as it fades in, slowing to a stop.
    const float name = Progress(f, kNameStartFrame, kNameInFrame);
    if (name > 0) {
        const float rest = 1.0f - name;
        DrawLayer(frame, art.name, int(std::lround(kNameRise * rest * rest)), name);
    }
    const float subtitle = Progress(f, kSubtitleStartFrame, kSubtitleInFrame);
    if (subtitle > 0) {
        DrawLayer(frame, art.subtitle, 0, subtitle);
    }

    const int fade = std::min({kFadeFrames, index, kFrameCount - 1 - index});
    const uint32_t light = uint32_t(256 * fade / kFadeFrames);
    rgb.resize(size_t(kWidth) * kHeight * 3);
    for (size_t i = 0; i < frame.argb.size(); ++i) {
        const uint32_t c = frame.argb[i];
        rgb[i * 3] = uint8_t((((c >> 16) & 0xFF) * light) >> 8);
        rgb[i * 3 + 1] = uint8_t((((c >> 8) & 0xFF) * light) >> 8);
        rgb[i * 3 + 2] = uint8_t(((c & 0xFF) * light) >> 8);
    }
}

// BT.601 studio range, as MPEG-1 decoders assume; chroma averaged over 2x2.
void RgbToYuv420(const std::vector<uint8_t>& rgb, AVFrame* frame)
{
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const uint8_t* p = &rgb[(size_t(y) * kWidth + x) * 3];
            frame->data[0][y * frame->linesize[0] + x] =
                uint8_t(((66 * p[0] + 129 * p[1] + 25 * p[2] + 128) >> 8) + 16);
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
    MovieArt art;
    DrawArt(art);
    SampleImage frame;
    std::vector<uint8_t> rgb;
    while (ok && (videoIndex < kFrameCount || audioNext < totalSamples)) {
        bool videoFirst = audioNext >= totalSamples ||
                          (videoIndex < kFrameCount &&
                           av_compare_ts(videoIndex, e.video->time_base, audioNext, e.audio->time_base) <= 0);
        if (videoFirst) {
            ok = av_frame_make_writable(picture) >= 0;
            if (ok) {
                DrawFrame(art, videoIndex, frame, rgb);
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
