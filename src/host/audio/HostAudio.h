// The audio output behind the sound object, and the null output's record of
// what played.
//
// The null output has no device: it mixes in the host clock's time (virtual
// in tests and the driver) whenever the sound object is used, so a sound
// started once stops after its length in that time. While recording, it keeps
// the mix and the list of the buffers started, and it can report buffers lost
// as the platform does when another program takes the sound device.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class IDirectSoundBuffer;

enum class HostAudioOutput { Sdl, Null };

// The output the next sound object opens (SDL by default). When SDL cannot
// open an audio device the null output stands in and the game plays silently.
void HostAudioSelectOutput(HostAudioOutput output);
// The output of the sound object that is open now (Null when none is).
HostAudioOutput HostAudioCurrentOutput();

// Names a buffer's samples (shared with its duplicates) in the play record.
void HostAudioLabelBuffer(IDirectSoundBuffer* buffer, const char* label);

// ---- streams -------------------------------------------------------------------
// A source of sound that the mixer pulls while it mixes (the movie's sound
// track): fn fills frames stereo 16-bit frames at 22050 Hz, on the mixing
// thread, and they are added to the mix as they are. The null output mixes
// up to the clock's now before a stream joins or leaves, so that the stream
// sounds from the moment it was added to the moment it was removed; its start
// goes into the play record under label. Once HostAudioRemoveStream has
// returned, fn is not called again.
using HostAudioStreamFn = void (*)(void* user, int16_t* out, uint32_t frames);
void HostAudioAddStream(HostAudioStreamFn fn, void* user, const std::string& label);
void HostAudioRemoveStream(void* user);

// ---- the null output ---------------------------------------------------------
// Mixes what is due up to the clock's now. Every call into the sound object
// does this first; the functions below do too.
void HostAudioNullUpdate();
// Starts (afresh) or stops keeping the mix and the play record. Called while
// no sound object is open, it says whether the next one opened keeps them
// from its start, so that the sounds its first users start are recorded too.
void HostAudioNullSetRecording(bool enable);
// The mix kept since recording started, as interleaved stereo samples at
// 22050 Hz; emptied by the call.
std::vector<int16_t> HostAudioNullTakeMix();
// The labels of the buffers started since recording started (one entry per
// start of a stopped buffer); emptied by the call.
std::vector<std::string> HostAudioNullTakePlayed();
// Every secondary buffer is lost: it stops, reports DSBSTATUS_BUFFERLOST and
// refuses to play or lock until restored. The first failedRestores calls of
// Restore on each report DSERR_BUFFERLOST again; a restore empties the
// samples, which the owner must write anew.
void HostAudioNullLoseBuffers(int failedRestores);
