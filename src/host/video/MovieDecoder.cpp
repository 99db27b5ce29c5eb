/*
 * Demuxes and decodes an MPEG-1 or MPEG-2 movie with FFmpeg, which reads the file from memory
 * through the Read and Seek callbacks. Open builds a State that owns the file and the FFmpeg
 * objects, and stores it in the decoder only once every step has succeeded. Decode then asks the
 * video decoder for output, next the audio decoder, and reads another packet only when neither has
 * anything to give. Results are timed from the start of the movie, and running positions in the
 * State fill in where a time stamp is missing.
 */
#include "host/video/MovieDecoder.h"

#include <algorithm>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/mathematics.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace {

constexpr int kIoBufferSize = 32768;
// Used when the stream tells no frame rate: 40000 microseconds is 25 pictures a second.
constexpr int64_t kDefaultFrameMicros = 40000;
constexpr int64_t kMaxGapMicros = 1000000;

bool IsMovieVideoCodec(AVCodecID id) { return id == AV_CODEC_ID_MPEG1VIDEO || id == AV_CODEC_ID_MPEG2VIDEO; }

bool IsMovieAudioCodec(AVCodecID id) { return id == AV_CODEC_ID_MP1 || id == AV_CODEC_ID_MP2 || id == AV_CODEC_ID_MP3; }

// Returns an opened decoder that the caller must free, or null when there is no decoder for the
// codec or it will not open.
AVCodecContext* OpenCodec(const AVStream* stream)
{
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec) {
        return nullptr;
    }
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    if (!ctx) {
        return nullptr;
    }
    // One thread keeps the decoding on the thread that calls Decode.
    ctx->thread_count = 1;
    if (avcodec_parameters_to_context(ctx, stream->codecpar) < 0 || avcodec_open2(ctx, codec, nullptr) < 0) {
        // This also sets ctx to null, so the return below reports the failure.
        avcodec_free_context(&ctx);
    }
    return ctx;
}

} // namespace

// The address of this object is given to FFmpeg as the callbacks' opaque pointer, so it must stay
// on the heap and never be moved. Handing over the unique_ptr leaves the address as it is.
struct MovieDecoder::State {
    std::vector<uint8_t> file;
    size_t position = 0;

    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    int videoStream = -1;
    int audioStream = -1;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    SwsContext* scaler = nullptr;
    SwrContext* resampler = nullptr;
    // The input form the resampler was built for. ConvertSound compares each frame with these
    // three and rebuilds the resampler when one differs.
    int resamplerRate = 0;
    int resamplerFormat = -1;
    AVChannelLayout resamplerLayout{};

    int64_t startMicros = 0;
    int64_t frameMicros = kDefaultFrameMicros;
    // Where the next picture or sound goes if it has no time stamp: the end of the one before it.
    int64_t nextVideoMicros = 0;
    int64_t nextAudioSample = 0;
    int videoFrames = 0;

    bool endOfFile = false;
    bool readError = false;
    // Set once a decoder will give no more. Decode then stops asking it and drops the packets of
    // its stream.
    bool videoDone = false;
    bool audioDone = false;
    bool finished = false;
    MovieDecodeResult finalResult = MovieDecodeResult::End;

    ~State()
    {
        sws_freeContext(scaler);
        swr_free(&resampler);
        av_channel_layout_uninit(&resamplerLayout);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        // The format context goes before the I/O context it reads through. With custom I/O,
        // closing the input leaves io alone, so it is freed separately below.
        avformat_close_input(&format);
        if (io) {
            // FFmpeg may have replaced the buffer given to it in Open, so the current one is freed
            // through the context, which does not free it itself.
            av_freep(&io->buffer);
            avio_context_free(&io);
        }
    }

    // Copies at most size bytes from the current position. The end must be reported as
    // AVERROR_EOF, since a return of 0 is not taken as the end of the file.
    static int Read(void* opaque, uint8_t* buf, int size)
    {
        State* s = static_cast<State*>(opaque);
        size_t left = s->file.size() - s->position;
        if (left == 0) {
            return AVERROR_EOF;
        }
        size_t n = std::min(left, size_t(size));
        std::memcpy(buf, s->file.data() + s->position, n);
        s->position += n;
        return int(n);
    }

    // Moves the read position, or for AVSEEK_SIZE only tells the file's size. The force flag is
    // masked off because it makes no difference in memory.
    static int64_t Seek(void* opaque, int64_t offset, int whence)
    {
        State* s = static_cast<State*>(opaque);
        int64_t size = int64_t(s->file.size());
        int64_t base = 0;
        switch (whence & ~AVSEEK_FORCE) {
        case AVSEEK_SIZE:
            return size;
        case SEEK_SET:
            base = 0;
            break;
        case SEEK_CUR:
            base = int64_t(s->position);
            break;
        case SEEK_END:
            base = size;
            break;
        default:
            return -1;
        }
        // Checked before adding, so that base + offset cannot overflow. With 100 bytes and the
        // position at 40, offsets from -40 to 60 are accepted; landing exactly on the end is
        // allowed, and Read then reports the end.
        if (offset < -base || offset > size - base) {
            return -1;
        }
        s->position = size_t(base + offset);
        return int64_t(s->position);
    }

    // Rescales a time stamp to microseconds and takes off the movie's own start, so a stream that
    // begins at 0.5 s still begins at 0 here. The caller must rule out AV_NOPTS_VALUE first.
    int64_t ToMicros(int64_t pts, AVRational timeBase) const
    {
        return av_rescale_q(pts, timeBase, AVRational{1, 1000000}) - startMicros;
    }

    // Scales to the size found by Open, not the frame's own, so a picture that changes size in
    // mid-stream still fits the rows the caller expects. Timing and the picture count change only
    // on success.
    bool ConvertPicture(int width, int height, int pitch, MovieVideoFrame& out)
    {
        if (frame->width <= 0 || frame->height <= 0 || frame->format < 0) {
            return false;
        }
        // Gives back the same scaler while the frame's size and format stay the same; otherwise it
        // frees the old one and makes another.
        scaler = sws_getCachedContext(scaler, frame->width, frame->height, AVPixelFormat(frame->format), width, height,
                                      AV_PIX_FMT_BGR24, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!scaler) {
            return false;
        }
        // Zeroed so that the padding at the end of each row has a fixed value.
        out.pixels.assign(size_t(pitch) * height, 0);
        // The last row of the buffer first with a negative stride: bottom row first.
        uint8_t* dst[4] = {out.pixels.data() + size_t(pitch) * (height - 1), nullptr, nullptr, nullptr};
        int dstStride[4] = {-pitch, 0, 0, 0};
        if (sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, dst, dstStride) != height) {
            return false;
        }
        int64_t pts = frame->best_effort_timestamp;
        int64_t start =
            pts == AV_NOPTS_VALUE ? nextVideoMicros : ToMicros(pts, format->streams[videoStream]->time_base);
        // A time stamp that leaps ahead would hold the movie on one picture:
        // gaps of more than a second are closed.
        out.startMicros = std::clamp<int64_t>(start, 0, nextVideoMicros + kMaxGapMicros);
        out.endMicros = out.startMicros + frameMicros;
        nextVideoMicros = out.endMicros;
        ++videoFrames;
        return true;
    }

    // Converts one decoded frame to 16-bit stereo at MOVIE_AUDIO_RATE. False means there is
    // nothing to hand out, either because the frame is unusable or because the resampler kept all
    // of it for later.
    bool ConvertSound(MovieAudioChunk& out)
    {
        if (frame->sample_rate <= 0 || frame->nb_samples <= 0 || frame->ch_layout.nb_channels <= 0) {
            return false;
        }
        if (!resampler || resamplerRate != frame->sample_rate || resamplerFormat != frame->format ||
            av_channel_layout_compare(&resamplerLayout, &frame->ch_layout) != 0) {
            swr_free(&resampler);
            AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
            if (swr_alloc_set_opts2(&resampler, &stereo, AV_SAMPLE_FMT_S16, MOVIE_AUDIO_RATE, &frame->ch_layout,
                                    AVSampleFormat(frame->format), frame->sample_rate, 0, nullptr) < 0 ||
                swr_init(resampler) < 0) {
                swr_free(&resampler);
                return false;
            }
            resamplerRate = frame->sample_rate;
            resamplerFormat = frame->format;
            av_channel_layout_uninit(&resamplerLayout);
            if (av_channel_layout_copy(&resamplerLayout, &frame->ch_layout) < 0) {
                swr_free(&resampler);
                return false;
            }
        }
        // An upper bound that counts the samples still held; the real number comes from
        // swr_convert, and the buffer is cut to it afterwards.
        int capacity = swr_get_out_samples(resampler, frame->nb_samples);
        if (capacity <= 0) {
            return false;
        }
        // Samples still held in the resampler come out first.
        int64_t held = swr_get_delay(resampler, MOVIE_AUDIO_RATE);
        out.samples.resize(size_t(capacity) * MOVIE_AUDIO_CHANNELS);
        uint8_t* dst[1] = {reinterpret_cast<uint8_t*>(out.samples.data())};
        int n =
            swr_convert(resampler, dst, capacity, const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
        if (n <= 0) {
            return false;
        }
        out.samples.resize(size_t(n) * MOVIE_AUDIO_CHANNELS);
        int64_t pts = frame->best_effort_timestamp;
        int64_t start = nextAudioSample;
        if (pts != AV_NOPTS_VALUE) {
            int64_t micros = ToMicros(pts, format->streams[audioStream]->time_base);
            start = av_rescale(micros, MOVIE_AUDIO_RATE, 1000000) - held;
        }
        out.startSample = std::max<int64_t>(start, 0);
        nextAudioSample = out.startSample + n;
        return true;
    }

    // What the resampler still holds once the sound has ended: its last
    // samples, right after the ones before them. False when it holds none.
    bool FlushSound(MovieAudioChunk& out)
    {
        if (!resampler) {
            return false;
        }
        // The extra 32 samples leave room for rounding in the delay.
        int capacity = static_cast<int>(swr_get_delay(resampler, MOVIE_AUDIO_RATE)) + 32;
        out.samples.resize(size_t(capacity) * MOVIE_AUDIO_CHANNELS);
        uint8_t* dst[1] = {reinterpret_cast<uint8_t*>(out.samples.data())};
        int n = swr_convert(resampler, dst, capacity, nullptr, 0);
        // Freed whatever came out, so a second call finds no resampler and returns false.
        swr_free(&resampler);
        if (n <= 0) {
            return false;
        }
        out.samples.resize(size_t(n) * MOVIE_AUDIO_CHANNELS);
        out.startSample = nextAudioSample;
        nextAudioSample += n;
        return true;
    }
};

MovieDecoder::MovieDecoder() = default;

MovieDecoder::~MovieDecoder() = default;

void MovieDecoder::Close()
{
    m_State.reset();
    m_Width = m_Height = m_Pitch = 0;
}

bool MovieDecoder::IsOpen() const { return m_State != nullptr; }

bool MovieDecoder::HasAudio() const { return m_State && m_State->audio; }

// Any earlier movie is closed first, so a failed Open leaves the decoder closed. Each early return
// frees what has been built so far through State's destructor.
HRESULT MovieDecoder::Open(std::vector<uint8_t> file)
{
    Close();
    av_log_set_level(AV_LOG_QUIET);
    if (file.empty()) {
        return E_FAIL;
    }
    auto s = std::make_unique<State>();
    s->file = std::move(file);

    uint8_t* ioBuffer = static_cast<uint8_t*>(av_malloc(kIoBufferSize));
    if (!ioBuffer) {
        return E_OUTOFMEMORY;
    }
    s->io = avio_alloc_context(ioBuffer, kIoBufferSize, 0, s.get(), &State::Read, nullptr, &State::Seek);
    if (!s->io) {
        // The context was not made, so nothing owns the buffer yet.
        av_free(ioBuffer);
        return E_OUTOFMEMORY;
    }
    s->format = avformat_alloc_context();
    if (!s->format) {
        return E_OUTOFMEMORY;
    }
    s->format->pb = s->io;
    s->format->flags |= AVFMT_FLAG_CUSTOM_IO;
    // Only MPEG system and elementary streams: nothing that names other files.
    s->format->format_whitelist = av_strdup("mpeg,mpegvideo");
    if (avformat_open_input(&s->format, nullptr, nullptr, nullptr) < 0) {
        return E_FAIL; // the context is freed on failure
    }
    if (avformat_find_stream_info(s->format, nullptr) < 0) {
        return E_FAIL;
    }

    s->videoStream = av_find_best_stream(s->format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (s->videoStream < 0 || !IsMovieVideoCodec(s->format->streams[s->videoStream]->codecpar->codec_id)) {
        return E_FAIL;
    }
    AVStream* video = s->format->streams[s->videoStream];
    s->video = OpenCodec(video);
    if (!s->video) {
        return E_FAIL;
    }
    int width = s->video->width;
    int height = s->video->height;
    if (width <= 0 || height <= 0 || width > MOVIE_MAX_DIMENSION || height > MOVIE_MAX_DIMENSION) {
        return E_FAIL;
    }

    // Prefers sound that belongs with the chosen video stream. Missing or undecodable sound is no
    // failure: the movie plays silent.
    int audio = av_find_best_stream(s->format, AVMEDIA_TYPE_AUDIO, -1, s->videoStream, nullptr, 0);
    if (audio >= 0 && IsMovieAudioCodec(s->format->streams[audio]->codecpar->codec_id)) {
        s->audio = OpenCodec(s->format->streams[audio]);
        s->audioStream = s->audio ? audio : -1;
    }
    // Without sound this side counts as ended from the outset; otherwise Decode would wait for it
    // forever.
    s->audioDone = s->audio == nullptr;

    s->packet = av_packet_alloc();
    s->frame = av_frame_alloc();
    if (!s->packet || !s->frame) {
        return E_OUTOFMEMORY;
    }
    if (s->format->start_time != AV_NOPTS_VALUE) {
        s->startMicros = av_rescale_q(s->format->start_time, AV_TIME_BASE_Q, AVRational{1, 1000000});
    }
    AVRational rate = av_guess_frame_rate(s->format, video, nullptr);
    if (rate.num > 0 && rate.den > 0) {
        // The length of one picture: 25/1 gives 40000 and 30000/1001 gives 33367. The clamp keeps
        // odd rates between 1 ms and 1 s.
        s->frameMicros = std::clamp<int64_t>(av_rescale(1000000, rate.den, rate.num), 1000, 1000000);
    }

    m_State = std::move(s);
    m_Width = width;
    m_Height = height;
    // Rounds up to a multiple of 4: a width of 5 needs 15 bytes and gets 16.
    m_Pitch = (width * 3 + 3) & ~3;
    return S_OK;
}

// Fills only the argument that matches the result. The decoders keep their remaining output
// between calls, so a packet that yields several frames is handed out over several calls.
MovieDecodeResult MovieDecoder::Decode(MovieVideoFrame& video, MovieAudioChunk& audio)
{
    if (!m_State) {
        return MovieDecodeResult::Error;
    }
    State& s = *m_State;
    for (;;) {
        if (s.finished) {
            return s.finalResult;
        }
        // Take what the decoders hold before feeding them more.
        if (!s.videoDone) {
            int rc = avcodec_receive_frame(s.video, s.frame);
            if (rc == 0) {
                bool ok = s.ConvertPicture(m_Width, m_Height, m_Pitch, video);
                av_frame_unref(s.frame);
                if (ok) {
                    return MovieDecodeResult::Video;
                }
                continue;
            }
            // EAGAIN means the decoder wants another packet. Once the file has ended no packet
            // will come, so it counts as the end too, as does any real decoding error.
            if (rc != AVERROR(EAGAIN) || s.endOfFile) {
                s.videoDone = true;
            }
        }
        if (!s.audioDone) {
            int rc = avcodec_receive_frame(s.audio, s.frame);
            if (rc == 0) {
                bool ok = s.ConvertSound(audio);
                av_frame_unref(s.frame);
                if (ok) {
                    return MovieDecodeResult::Audio;
                }
                continue;
            }
            if (rc != AVERROR(EAGAIN) || s.endOfFile) {
                s.audioDone = true;
                // Runs once, as audioDone is already set. The tail goes out as a last chunk before
                // the end is reported.
                if (s.FlushSound(audio)) {
                    return MovieDecodeResult::Audio;
                }
            }
        }
        if (s.endOfFile) {
            if (s.videoDone && s.audioDone) {
                s.finished = true;
                // A movie that broke off, or gave not one picture, ended in an error.
                s.finalResult = s.readError || s.videoFrames == 0 ? MovieDecodeResult::Error : MovieDecodeResult::End;
            }
            continue;
        }

        int rc = av_read_frame(s.format, s.packet);
        if (rc < 0) {
            s.endOfFile = true;
            // Anything but a plain end of file is remembered, and turns the final result into
            // Error after the held frames have come out.
            s.readError = rc != AVERROR_EOF;
            // Drain the decoders: what they still hold is shown before the end.
            if (!s.videoDone) {
                avcodec_send_packet(s.video, nullptr);
            }
            if (!s.audioDone) {
                avcodec_send_packet(s.audio, nullptr);
            }
            continue;
        }
        // A packet the decoder refuses (broken data) is skipped.
        if (s.packet->stream_index == s.videoStream && !s.videoDone) {
            avcodec_send_packet(s.video, s.packet);
        } else if (s.packet->stream_index == s.audioStream && !s.audioDone) {
            avcodec_send_packet(s.audio, s.packet);
        }
        // Needed for skipped packets as well, since av_read_frame gives a new reference each time.
        av_packet_unref(s.packet);
    }
}
