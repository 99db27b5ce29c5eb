/*
 * Plays a movie by passing decoded pictures and sound from a decode thread to two consumers.
 * DecodeUntilEnd fills both queues and blocks when the picture queue is full; TakeFrame empties
 * that one by the movie clock, and ReadAudio empties the sound queue by counting the frames it has
 * handed out. Start resets the state before the thread exists, and Stop must join the thread
 * before the queues are cleared or the decoder is closed. The two mutexes are never held together.
 */
#include "host/video/MoviePlayer.h"

#include <algorithm>
#include <cstring>

#include "host/audio/DSound.h"
#include "host/audio/HostAudio.h"
#include "host/os/HostClock.h"
#include "host/os/HostFiles.h"

static_assert(MOVIE_AUDIO_RATE == HOST_AUDIO_RATE, "the movie's sound is mixed as it comes");

namespace {

// About a second of pictures: the system stream stores video well ahead of
// its sound, so a shorter queue starves the sound.
constexpr size_t kMaxQueuedFrames = 32;
// 64 MiB of pixels, which shortens the queue for large pictures.
constexpr size_t kMaxQueuedBytes = 64u << 20;
// Sound decoded further ahead than this is dropped rather than held.
constexpr size_t kMaxQueuedAudioFrames = 4 * MOVIE_AUDIO_RATE;

} // namespace

MoviePlayer::~MoviePlayer() { Stop(); }

// Closes first, so that no decode thread is using the decoder while it is given another file.
HRESULT MoviePlayer::Open(const std::string& gameName)
{
    Close();
    std::vector<uint8_t> file;
    if (!HostReadFile(gameName, file, HOST_MAX_FILE_BYTES)) {
        return E_FAIL;
    }
    HRESULT hr = m_Decoder.Open(std::move(file));
    if (FAILED(hr)) {
        HostNoteFileProblem(gameName, "not a movie that can be decoded");
        return hr;
    }
    size_t frameBytes = size_t(m_Decoder.Pitch()) * m_Decoder.Height();
    // At 640 x 480 a picture takes 921600 bytes, so 72 would fit and the limit is 32; at 2048 x
    // 2048 it takes 12582912 and the limit is 5. A successful Open rules out a size of zero.
    m_QueueLimit = std::clamp<size_t>(kMaxQueuedBytes / frameBytes, 2, kMaxQueuedFrames);
    m_Name = gameName;
    return S_OK;
}

void MoviePlayer::Close()
{
    Stop();
    m_Decoder.Close();
}

HRESULT MoviePlayer::Start()
{
    if (!m_Decoder.IsOpen()) {
        return E_FAIL;
    }
    // The thread stays joinable after the movie has ended, until Stop joins it, so Start does
    // nothing in between.
    if (m_Thread.joinable()) {
        return S_OK;
    }
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_StopRequested = false;
        m_DecodeFinished = false;
        m_DecodeFailed = false;
        m_EventSent = false;
        m_LastFrameEnd = 0;
        m_StartMicros = HostClockMicros();
    }
    {
        std::lock_guard<std::mutex> lock(m_AudioMutex);
        m_AudioPosition = 0;
        m_AudioActive = true;
        m_AudioEnded = false;
        m_AudioOnClock = HostAudioCurrentOutput() == HostAudioOutput::Null;
    }
    // Started before the stream is added, because a pull on the null output can wait for sound
    // that only this thread supplies.
    m_Thread = std::thread(&MoviePlayer::DecodeLoop, this);
    if (m_Decoder.HasAudio()) {
        HostAudioAddStream(&MoviePlayer::PullAudio, this, m_Name);
    }
    return S_OK;
}

void MoviePlayer::Stop()
{
    if (m_Thread.joinable()) {
        // Done while the decode thread still runs, so that a pull waiting for sound can still be
        // answered.
        HostAudioRemoveStream(this);
        {
            // The flag is atomic, but without the lock it could change between the decode thread's
            // check and its sleep, and the wake-up would be lost. The lock is released before the
            // join because the thread needs it to leave its wait.
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_StopRequested = true;
        }
        m_Space.notify_all();
        m_Thread.join();
    }
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Frames.clear();
        m_DecodeStalled = false;
    }
    std::lock_guard<std::mutex> lock(m_AudioMutex);
    m_Audio.clear();
    m_AudioSpent = 0;
    m_AudioQueued = 0;
    m_ChunkOffset = 0;
    m_AudioDecodedTo = 0;
    m_AudioActive = false;
}

int64_t MoviePlayer::MovieMicros() const { return int64_t(HostClockMicros() - m_StartMicros); }

// The mixer waits under m_AudioMutex, but m_DecodeStalled is set under m_Mutex, so a notify alone
// could fall just before the mixer sleeps.
void MoviePlayer::WakeAudioWaiter()
{
    // Taken once, so that a waiter that has just looked is waiting by now.
    {
        std::lock_guard<std::mutex> lock(m_AudioMutex);
    }
    m_AudioFilled.notify_all();
}

void MoviePlayer::DecodeLoop()
{
    DecodeUntilEnd();
    {
        std::lock_guard<std::mutex> lock(m_AudioMutex);
        // Set on every way out, whether stopped, ended or failed, so that a waiting mixer is
        // always released.
        m_AudioEnded = true;
    }
    m_AudioFilled.notify_all();
}

void MoviePlayer::DecodeUntilEnd()
{
    MovieVideoFrame video;
    MovieAudioChunk audio;
    while (!m_StopRequested) {
        MovieDecodeResult result = m_Decoder.Decode(video, audio);
        if (result == MovieDecodeResult::Video) {
            std::unique_lock<std::mutex> lock(m_Mutex);
            auto hasSpace = [this] { return m_StopRequested || m_Frames.size() < m_QueueLimit; };
            if (!hasSpace()) {
                // No more sound comes before a picture is taken.
                m_DecodeStalled = true;
                // Let go before m_AudioMutex is taken. The wait below checks for space again, in
                // case a picture was taken meanwhile.
                lock.unlock();
                WakeAudioWaiter();
                lock.lock();
            }
            m_Space.wait(lock, hasSpace);
            m_DecodeStalled = false;
            if (m_StopRequested) {
                return;
            }
            // Time stamps may step back, so the latest end is kept for PollEvent.
            m_LastFrameEnd = std::max(m_LastFrameEnd, video.endMicros);
            m_Frames.push_back(std::move(video));
            video = MovieVideoFrame();
            lock.unlock();
            m_Filled.notify_all();
        } else if (result == MovieDecodeResult::Audio) {
            {
                std::lock_guard<std::mutex> lock(m_AudioMutex);
                // Frees the chunks the mixer has finished. m_ChunkOffset stays right, since it
                // belongs to the first chunk that is left.
                m_Audio.erase(m_Audio.begin(), m_Audio.begin() + std::ptrdiff_t(m_AudioSpent));
                m_AudioSpent = 0;
                size_t frames = audio.samples.size() / MOVIE_AUDIO_CHANNELS;
                // Moves on even when the chunk is dropped below; otherwise a mixer waiting for
                // that time would not see it reached.
                m_AudioDecodedTo = std::max(m_AudioDecodedTo, audio.startSample + int64_t(frames));
                if (m_AudioQueued + frames <= kMaxQueuedAudioFrames) {
                    m_AudioQueued += frames;
                    m_Audio.push_back(std::move(audio));
                    audio = MovieAudioChunk();
                }
            }
            m_AudioFilled.notify_all();
        } else {
            {
                std::lock_guard<std::mutex> lock(m_Mutex);
                m_DecodeFinished = true;
                m_DecodeFailed = result == MovieDecodeResult::Error;
            }
            m_Filled.notify_all();
            return;
        }
    }
}

bool MoviePlayer::TakeFrame(std::vector<uint8_t>& pixels)
{
    if (!m_Thread.joinable()) {
        return false;
    }
    std::unique_lock<std::mutex> lock(m_Mutex);
    // Read once, so the wait and the choice below use the same moment.
    int64_t now = MovieMicros();
    if (HostClockIsVirtual()) {
        // Every picture due by now is decoded, or the queue is full, or there are no more.
        m_Filled.wait(lock, [this, now] {
            return m_DecodeFinished || m_Frames.size() >= m_QueueLimit ||
                   (!m_Frames.empty() && m_Frames.back().startMicros > now);
        });
    }
    bool taken = false;
    while (!m_Frames.empty() && m_Frames.front().startMicros <= now) {
        // Skips a picture when the next is due too. With pictures at 0, 40000 and 80000 and the
        // clock at 90000, the first two are dropped and the third is taken.
        if (m_Frames.size() >= 2 && m_Frames[1].startMicros <= now) {
            m_Frames.pop_front();
            continue;
        }
        // Swapped rather than copied; the caller's old buffer is freed with the queue entry. When
        // nothing is due, pixels is left alone.
        pixels.swap(m_Frames.front().pixels);
        m_Frames.pop_front();
        taken = true;
        break;
    }
    if (m_Frames.size() < m_QueueLimit) {
        m_DecodeStalled = false;
    }
    lock.unlock();
    m_Space.notify_all();
    return taken;
}

MovieEvent MoviePlayer::PollEvent()
{
    if (!m_Thread.joinable()) {
        return MovieEvent::None;
    }
    std::lock_guard<std::mutex> lock(m_Mutex);
    // The end waits until the queue has been emptied and the last picture has had its time. If
    // nothing was queued, m_LastFrameEnd is 0 and an error is reported at once.
    if (m_EventSent || !m_DecodeFinished || !m_Frames.empty() || MovieMicros() < m_LastFrameEnd) {
        return MovieEvent::None;
    }
    m_EventSent = true;
    return m_DecodeFailed ? MovieEvent::ErrorAbort : MovieEvent::Complete;
}

void MoviePlayer::PullAudio(void* self, int16_t* out, uint32_t frameCount)
{
    static_cast<MoviePlayer*>(self)->ReadAudio(out, frameCount);
}

// Always fills all of out. Each pass hands out frames, skips late ones or leaves a finished chunk,
// so the loop comes to an end.
void MoviePlayer::ReadAudio(int16_t* out, uint32_t frameCount)
{
    std::unique_lock<std::mutex> lock(m_AudioMutex);
    if (m_AudioOnClock) {
        // The end of this request: at position 22050 a pull of 735 frames needs sound decoded up
        // to 22785.
        const int64_t wanted = m_AudioPosition + frameCount;
        m_AudioFilled.wait(lock, [this, wanted] {
            return !m_AudioActive || m_AudioEnded || m_AudioDecodedTo >= wanted || m_DecodeStalled;
        });
    }
    uint32_t done = 0;
    while (done < frameCount) {
        if (!m_AudioActive || m_AudioSpent == m_Audio.size()) {
            std::memset(out + size_t(done) * MOVIE_AUDIO_CHANNELS, 0,
                        size_t(frameCount - done) * MOVIE_AUDIO_CHANNELS * sizeof(int16_t));
            // Silence counts as played time, so sound that arrives too late for it is skipped, not
            // played behind the picture.
            m_AudioPosition += frameCount - done;
            return;
        }
        const MovieAudioChunk& chunk = m_Audio[m_AudioSpent];
        size_t length = chunk.samples.size() / MOVIE_AUDIO_CHANNELS;
        if (m_ChunkOffset >= length) {
            ++m_AudioSpent;
            m_ChunkOffset = 0;
            continue;
        }
        int64_t chunkPosition = chunk.startSample + int64_t(m_ChunkOffset);
        size_t left = length - m_ChunkOffset;
        if (m_AudioPosition < chunkPosition) {
            // Early: silence up to the chunk's time.
            uint32_t n = uint32_t(std::min<int64_t>(frameCount - done, chunkPosition - m_AudioPosition));
            std::memset(out + size_t(done) * MOVIE_AUDIO_CHANNELS, 0,
                        size_t(n) * MOVIE_AUDIO_CHANNELS * sizeof(int16_t));
            done += n;
            m_AudioPosition += n;
        } else if (m_AudioPosition > chunkPosition) {
            // Late: skip what should have played already.
            size_t n = size_t(std::min<int64_t>(int64_t(left), m_AudioPosition - chunkPosition));
            m_ChunkOffset += n;
            m_AudioQueued -= n;
        } else {
            uint32_t n = uint32_t(std::min<size_t>(frameCount - done, left));
            std::memcpy(out + size_t(done) * MOVIE_AUDIO_CHANNELS,
                        chunk.samples.data() + m_ChunkOffset * MOVIE_AUDIO_CHANNELS,
                        size_t(n) * MOVIE_AUDIO_CHANNELS * sizeof(int16_t));
            done += n;
            m_ChunkOffset += n;
            m_AudioQueued -= n;
            m_AudioPosition += n;
        }
    }
}
