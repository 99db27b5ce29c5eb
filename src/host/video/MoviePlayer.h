// Plays one movie: a decode thread of its own runs the MovieDecoder ahead of
// time into a short queue of pictures and a queue of sound; the main thread
// takes the picture that is due by the movie clock and uploads it wherever it
// likes; while it plays, the mixer pulls the sound as one of its streams.
// The decode thread touches nothing but the decoder and the two queues, each
// under its lock.
//
// The movie clock runs on the host clock from Start. On the virtual clock the
// main thread waits for the pictures that are due, so that a run on virtual
// time shows the same pictures every time. On the null output, which mixes
// on the calling thread in the clock's time, the mixer waits in the same way
// for the sound it is due: until it is decoded, the movie has ended, or the
// decode thread can go no further before the next picture is taken. A run on
// virtual time then hears the same sound every time, none of it dropped.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/os/HostTypes.h"
#include "host/video/MovieDecoder.h"

enum class MovieEvent {
    None,
    Complete,   // the last picture has been shown for its time
    ErrorAbort, // the movie broke off; what could be shown was shown
};

class MoviePlayer {
public:
    MoviePlayer() = default;
    ~MoviePlayer();
    MoviePlayer(const MoviePlayer&) = delete;
    MoviePlayer& operator=(const MoviePlayer&) = delete;

    // Reads the whole file (a game name such as "data\mov\x.mpg") and opens
    // it; E_FAIL when it is missing, too large or no movie.
    HRESULT Open(const std::string& gameName);
    void Close();
    bool IsOpen() const { return m_Decoder.IsOpen(); }

    int Width() const { return m_Decoder.Width(); }
    int Height() const { return m_Decoder.Height(); }
    int Pitch() const { return m_Decoder.Pitch(); }
    bool HasAudio() const { return m_Decoder.HasAudio(); }

    // Starts the decode thread and the movie clock; S_OK when already running.
    HRESULT Start();
    // Ends the decode thread and empties the queues. No event follows, and a
    // later Start goes on from where decoding stopped: a movie plays once.
    void Stop();

    // Main thread: the newest picture that is due, if there is one it has not
    // had yet (pitch x height bytes, bottom row first). Late pictures are skipped.
    bool TakeFrame(std::vector<uint8_t>& pixels);
    // Main thread: the end of the movie, reported once.
    MovieEvent PollEvent();

    // Mixer: fills frameCount stereo frames of 22050 Hz sound. The sound keeps
    // to its time stamps against the frames handed out so far, silence
    // included: gaps are filled with silence, late sound is skipped.
    void ReadAudio(int16_t* out, uint32_t frameCount);

private:
    static void PullAudio(void* self, int16_t* out, uint32_t frameCount);
    void DecodeLoop();
    void DecodeUntilEnd();
    // Wakes a mixer waiting for sound to look again.
    void WakeAudioWaiter();
    int64_t MovieMicros() const;

    MovieDecoder m_Decoder;
    std::string m_Name; // the play record's label of the sound
    std::thread m_Thread;
    uint64_t m_StartMicros = 0;

    // The picture queue and the decode thread's state, under m_Mutex.
    std::mutex m_Mutex;
    std::condition_variable m_Space;  // the queue has room, or the thread must stop
    std::condition_variable m_Filled; // a picture was queued, or decoding ended
    std::deque<MovieVideoFrame> m_Frames;
    size_t m_QueueLimit = 0;
    std::atomic<bool> m_StopRequested{false}; // also read by the thread between decodes
    bool m_DecodeFinished = false;
    bool m_DecodeFailed = false;
    bool m_EventSent = false;
    int64_t m_LastFrameEnd = 0;
    // The decode thread holds a picture for a full queue; cleared as soon as
    // a picture is taken, so that it never stands for a thread about to go on.
    std::atomic<bool> m_DecodeStalled{false};

    // The sound queue, under m_AudioMutex. The mixer only moves past the
    // chunks it has played (m_AudioSpent of them at the front); the decode
    // thread frees them, so that the audio thread never touches the heap.
    std::mutex m_AudioMutex;
    std::condition_variable m_AudioFilled; // sound was queued, decoding ended or stalled
    std::deque<MovieAudioChunk> m_Audio;
    size_t m_AudioSpent = 0;
    size_t m_AudioQueued = 0;     // frames not yet handed out
    size_t m_ChunkOffset = 0;     // frames of the chunk playing now handed out or skipped
    int64_t m_AudioPosition = 0;  // frames handed out since Start, silence included
    int64_t m_AudioDecodedTo = 0; // the end of the latest sound decoded, queued or not
    bool m_AudioActive = false;
    bool m_AudioEnded = false;   // the decode thread has ended
    bool m_AudioOnClock = false; // the null output pulls: the mixer waits for the sound
};
