// Runs the game's application object with a script of inputs on the virtual
// clock, for a number of frame steps, on the null or the GL backend; writes
// screenshots of chosen frames and can trace the flow state per frame step.
//
//   driver --help prints every option and script action.
//
// The actions are those of DriverScript.h; the frame numbers of a script
// count frame steps, except that a wait holds the script's count until its
// state is reached. --record writes every input the game received, from the
// script and from a real window alike, into a script that --script plays
// back to the same frame steps, in place of the scripts it recorded and with
// the same other options. --start runs the flow from that state with the profile
// the other options prepare (an outing at a lake spot in a game mode). The
// local time stands at 10:00 on a fixed day; with --audio null the sound is
// mixed on the virtual clock too, so that runs repeat exactly (SDL's output
// plays at its own pace, and the game asks whether sounds are still playing).
// --audio-record (with --audio null) writes that mix to a WAVE file, prints
// "driver: sound AT LABEL" for every sound started (AT in frames of the
// recording) and ends each trace line with "audio AT". The
// trace prints the flow state per frame step, and inside an outing the stage
// state and the play phase; each landed fish shown, results board and
// result panel is described once. --trace-files prints each file the game
// reads ("driver: read PATH", "driver: unread PATH" when it cannot). --call-log
// writes every call of the null device to a file (see CallLog). After the last
// frame the driver asks the application to quit at once
// (APP_COMMAND_QUIT_AT_ONCE) and waits for the loop to end. --list-states
// prints every stage state and play phase, "stage N NAME" and "phase N NAME"
// a line (the numbers the trace gives, the names a wait takes), and runs
// nothing. The files of --record, --call-log and --audio-record are written
// whole or not at all (see DriverOutput); --help gives the exit statuses.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "DriverOutput.h"
#include "DriverScript.h"
#include "StageReadout.h"
#include "app/GameApp.h"
#include "host/audio/HostAudio.h"
#include "host/gfx/GfxCapture.h"
#include "host/gfx/null/NullDevice.h"
#include "host/gfx/null/NullGfxConfig.h"
#include "host/input/HostInput.h"
#include "host/os/HostClock.h"
#include "host/os/HostFiles.h"
#include "host/os/HostMemory.h"
#include "host/os/HostMessageBox.h"
#include "host/os/HostMessages.h"
#include "sampledata/WaveWrite.h"
#include "stage/play/StageTypes.h"

namespace {

int g_FatalBoxes = 0;

void PrintBox(const char* caption, const char* text, uint32_t flags)
{
    if ((flags & MB_ICONWARNING) != MB_ICONWARNING) {
        ++g_FatalBoxes;
    }
    std::fprintf(stderr, "driver: box \"%s\": %s\n", caption, text);
}

void PrintFileRead(const std::string& path, bool read)
{
    std::printf("driver: %s %s\n", read ? "read" : "unread", path.c_str());
}

// A picture as PNG, or as binary PPM when the name ends in ".ppm" (which a
// test script can read without a decoder).
bool WritePicture(const std::string& path, const std::vector<uint32_t>& argb, uint32_t width, uint32_t height)
{
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    for (size_t i = 0; i < argb.size() && i * 3 + 2 < rgb.size(); ++i) {
        rgb[i * 3 + 0] = static_cast<uint8_t>(argb[i] >> 16);
        rgb[i * 3 + 1] = static_cast<uint8_t>(argb[i] >> 8);
        rgb[i * 3 + 2] = static_cast<uint8_t>(argb[i]);
    }
    bool written = false;
    if (path.size() > 4 && path.compare(path.size() - 4, 4, ".ppm") == 0) {
        if (FILE* f = std::fopen(path.c_str(), "wb")) {
            written = std::fprintf(f, "P6\n%u %u\n255\n", width, height) > 0 &&
                      std::fwrite(rgb.data(), 1, rgb.size(), f) == rgb.size();
            written = std::fclose(f) == 0 && written;
        }
    } else {
        written = stbi_write_png(path.c_str(), static_cast<int>(width), static_cast<int>(height), 3, rgb.data(),
                                 static_cast<int>(width * 3)) != 0;
    }
    if (!written) {
        std::fprintf(stderr, "driver: cannot write %s\n", path.c_str());
    }
    return written;
}

// The back buffer, or with window set the picture the frame's present put
// into the window (asked for before the frame step).
bool WriteShot(const std::string& path, bool window)
{
    std::vector<uint32_t> argb;
    uint32_t width = 0;
    uint32_t height = 0;
    bool taken = g_GameApp.m_Device && (window ? GfxCapturePresented(g_GameApp.m_Device, &argb, &width, &height)
                                               : GfxCaptureRenderTarget(g_GameApp.m_Device, &argb, &width, &height));
    if (!taken) {
        std::fprintf(stderr, "driver: no picture for %s\n", path.c_str());
        return false;
    }
    return WritePicture(path, argb, width, height);
}

// The resident memory (now and at its peak) with the back buffer's size and
// the screen mode, for the long runs that watch the memory across switches.
void PrintMemory(uint64_t frame, const std::string& label)
{
    const D3DPRESENT_PARAMETERS& pp = g_GameApp.m_PresentParams;
    const HostMemoryUse memory = HostGetMemoryUse();
    std::printf("driver: memory frame %llu flow %s rss %lld kB peak %lld kB screen %ux%u %s %s\n",
                static_cast<unsigned long long>(frame), FlowStateName(g_GameApp.m_FlowState),
                static_cast<long long>(memory.residentKb), static_cast<long long>(memory.peakResidentKb),
                pp.BackBufferWidth, pp.BackBufferHeight, g_GameApp.m_Windowed ? "window" : "full-screen",
                label.empty() ? "-" : label.c_str());
}

// The script's window events.
struct WindowVerb {
    const char* verb;
    HostWindowEvent event;
};
const WindowVerb WINDOW_VERBS[] = {
    {"close", HostWindowEvent::Close},          {"altf4", HostWindowEvent::AltF4},
    {"focus-lost", HostWindowEvent::FocusLost}, {"focus-gained", HostWindowEvent::FocusGained},
    {"minimize", HostWindowEvent::Minimized},   {"restore", HostWindowEvent::Restored},
    {"move", HostWindowEvent::Moved},           {"expose", HostWindowEvent::Exposed},
};

// What the driver gave the game and what the window brought, as a script:
// the frame of each line is the frame step the input came before.
struct Recording {
    std::ofstream out;
    uint64_t frame = 0;
    bool applying = false; // the driver's own actions are written as they stand
};
Recording g_Recording;
DriverOutput g_RecordingFile{{}, {}, &g_Recording.out};

// --call-log: every call of the null device, one a line as the log shows it
// (objects by their serial), each draw with what it drew: stride, vertex
// shader, the two textures' serials and a digest of its vertices, world
// matrix and render states. Two runs that draw the same give the same file.
struct CallLog {
    std::ofstream out;
    NullDevice* device = nullptr;
};
CallLog g_CallLog;
DriverOutput g_CallLogFile{{}, {}, &g_CallLog.out};

// --audio-record: the null output's mix on the virtual clock, as a WAVE file
// of 22050 Hz stereo 16-bit frames, taken after every loop pass, so that a
// sound started in a pass starts at the frame the recording has reached.
struct AudioRecording {
    std::ofstream out;
    uint64_t frames = 0;
};
AudioRecording g_AudioRecording;
DriverOutput g_AudioRecordingFile{{}, {}, &g_AudioRecording.out};

// The header of a WAVE file of frames stereo 16-bit frames at 22050 Hz: an
// empty one's, its two sizes set.
void WriteWaveHeader(std::ofstream& out, uint64_t frames)
{
    Bytes header = wavewrite::WaveFile(2, 22050, 16, {});
    const size_t headerBytes = header.size();
    const uint32_t data = static_cast<uint32_t>(std::min<uint64_t>(frames * 4, 0xFFFFFFFFu - headerBytes));
    Bytes sizes;
    PutU32(sizes, static_cast<uint32_t>(data + headerBytes - 8));
    PutU32(sizes, data);
    std::copy(sizes.begin(), sizes.begin() + 4, header.begin() + 4);
    std::copy(sizes.begin() + 4, sizes.end(), header.end() - 4);
    out.write(reinterpret_cast<const char*>(header.data()), static_cast<std::streamsize>(header.size()));
}

// The mix and the sounds started since the last call.
void DrainAudio()
{
    if (!g_AudioRecording.out.is_open()) {
        return;
    }
    const std::vector<int16_t> mix = HostAudioNullTakeMix();
    Bytes bytes;
    bytes.reserve(mix.size() * 2);
    for (int16_t v : mix) {
        PutU16(bytes, static_cast<uint16_t>(v));
    }
    g_AudioRecording.out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    g_AudioRecording.frames += mix.size() / 2;
    for (const std::string& label : HostAudioNullTakePlayed()) {
        std::printf("driver: sound %llu %s\n", static_cast<unsigned long long>(g_AudioRecording.frames), label.c_str());
    }
}

// The last of the mix and the header's sizes; FinishOutput then closes it.
void FinishAudioRecording()
{
    if (!g_AudioRecording.out.is_open()) {
        return;
    }
    DrainAudio();
    HostAudioNullSetRecording(false);
    g_AudioRecording.out.seekp(0);
    WriteWaveHeader(g_AudioRecording.out, g_AudioRecording.frames);
}

// The outputs asked for, in the order they are opened.
DriverOutput* const OUTPUTS[] = {&g_RecordingFile, &g_CallLogFile, &g_AudioRecordingFile};

bool OpenOutputs()
{
    for (DriverOutput* file : OUTPUTS) {
        std::string why;
        if (!file->path.empty() &&
            !OpenDriverOutput(*file, file == &g_CallLogFile ? std::ios::out : std::ios::binary, &why)) {
            std::fprintf(stderr, "driver: cannot write %s: %s\n", file->path.c_str(), why.c_str());
            for (DriverOutput* opened : OUTPUTS) {
                DiscardDriverOutput(*opened);
            }
            return false;
        }
    }
    return true;
}

// Finishes one output; false, said on stderr, when it could not be written.
bool FinishOutput(DriverOutput& file)
{
    std::string why;
    if (FinishDriverOutput(file, &why)) {
        return true;
    }
    std::fprintf(stderr, "driver: could not write %s: %s; it is left as it was\n", file.path.c_str(), why.c_str());
    return false;
}

uint64_t Digest(uint64_t h, const void* bytes, size_t count)
{
    const auto* p = static_cast<const uint8_t*>(bytes);
    for (size_t i = 0; i < count; ++i) {
        h = (h ^ p[i]) * 1099511628211ull;
    }
    return h;
}

void WriteCall(const NullGfxCall& call)
{
    g_CallLog.out << call.Text();
    if (call.drawn) {
        uint64_t h = 14695981039346656037ull;
        h = Digest(h, call.vertices.data(), call.vertices.size());
        h = Digest(h, &call.world, sizeof call.world);
        h = Digest(h, call.renderStates.data(), sizeof call.renderStates);
        char digest[24];
        std::snprintf(digest, sizeof digest, "%016llx", static_cast<unsigned long long>(h));
        g_CallLog.out << " drew stride " << call.stride << " shader " << call.vertexShader << " textures "
                      << call.textureSerials[0] << ' ' << call.textureSerials[1] << " digest " << digest;
    }
    g_CallLog.out << '\n';
}

// Follows the null device the application holds (a new one after it was made again).
void FollowCallLog()
{
    NullDevice* device = NullGfxLastDevice();
    if (!g_CallLog.out.is_open() || device == g_CallLog.device) {
        return;
    }
    g_CallLog.device = device;
    if (device) {
        device->SetCallSink(WriteCall);
    }
}

void Record(const DriverAction& act)
{
    if (g_Recording.out.is_open()) {
        DriverAction line = act;
        line.frame = g_Recording.frame;
        g_Recording.out << FormatDriverLine(line) << "\n";
    }
}

// A report from the window's events, unless it is the echo of the driver's own action.
void RecordWindowInput(const HostInputRecord& record)
{
    if (g_Recording.applying) {
        return;
    }
    DriverAction act;
    act.a = record.a;
    act.b = record.b;
    switch (record.kind) {
    case HostInputRecordKind::Key:
        act.verb = "key";
        break;
    case HostInputRecordKind::Button:
        act.verb = "button";
        break;
    case HostInputRecordKind::Cursor:
        act.verb = "cursor";
        break;
    case HostInputRecordKind::Motion:
        act.verb = "mouse";
        break;
    case HostInputRecordKind::Wheel:
        act.verb = "wheel";
        break;
    case HostInputRecordKind::Command:
        act.verb = "command";
        break;
    case HostInputRecordKind::Window:
        if (record.event == static_cast<int32_t>(HostWindowEvent::Moved)) {
            act.verb = "move-to";
            break;
        }
        for (const WindowVerb& w : WINDOW_VERBS) {
            if (static_cast<int32_t>(w.event) == record.event) {
                act.verb = w.verb;
            }
        }
        break;
    }
    if (!act.verb.empty()) {
        Record(act);
    }
}

void Apply(const DriverAction& act)
{
    Record(act);
    g_Recording.applying = true;
    HostWindow* window = g_GameApp.m_MainWindow;
    if (act.verb == "key") {
        HostInputSetKey(static_cast<uint8_t>(act.a), act.b != 0);
    } else if (act.verb == "button") {
        HostInputSetButton(act.a, act.b != 0);
    } else if (act.verb == "mouse") {
        HostInputMoveMouse(act.a, act.b);
    } else if (act.verb == "cursor") {
        HostInjectMouseMotion(window, act.a, act.b);
    } else if (act.verb == "wheel") {
        HostInputWheel(act.a);
    } else if (act.verb == "command") {
        HostPostMessage(window, WM_COMMAND, static_cast<uintptr_t>(act.a), 0);
    } else if (act.verb == "move-to") {
        HostInjectWindowMove(window, act.a, act.b);
    } else {
        for (const WindowVerb& w : WINDOW_VERBS) {
            if (act.verb == w.verb) {
                HostInjectWindowEvent(window, w.event);
            }
        }
    }
    g_Recording.applying = false;
}

// Runs loop passes, one virtual millisecond apart, until one frame step has
// happened, the loop has ended, or a virtual second has gone by without a step.
bool RunOneFrame()
{
    uint64_t before = g_GameApp.m_FrameSteps;
    for (int pass = 0; pass < 1000; ++pass) {
        const bool ended = g_GameApp.RunPass(false);
        DrainAudio();
        if (ended) {
            return false;
        }
        if (g_GameApp.m_FrameSteps != before) {
            return true;
        }
        HostClockAdvanceMicros(1000);
    }
    return true;
}

// Whether a wait's state has been reached.
bool WaitMet(const DriverAction& act)
{
    if (act.text == "flow") {
        return g_GameApp.m_FlowState == act.a;
    }
    StageReadout readout = ReadStage(g_GameApp.m_Scene);
    if (!readout.isStage) {
        return false;
    }
    if (act.text == "view") {
        return readout.underWater == act.a;
    }
    return act.text == "stage" ? readout.stageState == act.a : readout.playPhase == act.a;
}

// The profile fields the start options set.
bool SetProfileOption(const std::string& option, const std::string& value, CPlayerProfile* p)
{
    char* end = nullptr;
    long v = std::strtol(value.c_str(), &end, 0);
    bool number = end && *end == '\0' && !value.empty();
    if (option == "--mode") {
        static const char* const MODES[4] = {"tournament", "event", "free", "demo"};
        for (int m = 0; m < 4; ++m) {
            if (value == MODES[m]) {
                p->m_GameMode = static_cast<GameMode>(m);
                return true;
            }
        }
        return false;
    }
    if (!number) {
        return false;
    }
    auto in = [&](long low, long high) { return v >= low && v <= high; };
    if (option == "--spot" && in(1, 5)) {
        p->m_LakeSpot = static_cast<int32_t>(v - 1);
    } else if (option == "--rank" && in(0, 4)) {
        p->m_RankIndex = static_cast<int32_t>(v);
    } else if (option == "--difficulty" && in(0, 2)) {
        p->m_Difficulty = static_cast<int32_t>(v);
    } else if (option == "--time" && in(0, 2)) {
        p->m_TimeOfDay = static_cast<int32_t>(v);
    } else if (option == "--fish" && in(0, 2)) {
        p->m_FishCountChoice = static_cast<int32_t>(v);
    } else if (option == "--weather" && in(0, 2)) {
        p->m_Weather = static_cast<int32_t>(v);
    } else if (option == "--goal" && in(0, 4)) {
        p->m_EventChoice = static_cast<int32_t>(v);
        p->m_EventPicked = 1;
    } else if (option == "--entry" && in(0, 1)) {
        p->m_EntryPaid = static_cast<int32_t>(v);
    } else if (option == "--points" && in(0, PROFILE_MAX_POINTS)) {
        p->m_Points = static_cast<int32_t>(v);
    } else if (option == "--prizes" && in(0, PRIZE_MASK_ALL_RANKS)) {
        p->m_PrizeMask = static_cast<uint16_t>(v);
    } else if (option == "--special" && in(0, 1)) {
        p->m_SpecialBass = static_cast<uint32_t>(v);
    } else if (option == "--music" && in(0, 1)) {
        p->m_MusicSwitch = static_cast<int32_t>(v);
    } else {
        return false;
    }
    return true;
}

bool IsProfileOption(const std::string& arg)
{
    static const char* const OPTIONS[] = {"--mode",   "--spot",    "--rank", "--difficulty", "--time",
                                          "--fish",   "--weather", "--goal", "--entry",      "--points",
                                          "--prizes", "--special", "--music"};
    for (const char* o : OPTIONS) {
        if (arg == o) {
            return true;
        }
    }
    return false;
}

void PrintTraceLine(uint64_t frame)
{
    std::printf("frame %llu flow %s", static_cast<unsigned long long>(frame), FlowStateName(g_GameApp.m_FlowState));
    StageReadout readout = ReadStage(g_GameApp.m_Scene);
    if (readout.isStage) {
        std::printf(" stage %d phase %d", readout.stageState, readout.playPhase);
    }
    if (g_AudioRecording.out.is_open()) {
        std::printf(" audio %llu", static_cast<unsigned long long>(g_AudioRecording.frames));
    }
    std::printf("\n");
}

// The stage's states and play phases by number, those with a name.
int ListStates()
{
    for (int32_t state = 0; state < STAGE_STATE_LIMIT; ++state) {
        if (std::strcmp(StageStateName(state), "?") != 0) {
            std::printf("stage %d %s\n", state, StageStateName(state));
        }
    }
    for (int32_t phase = 0; phase < PLAY_PHASE_COUNT; ++phase) {
        std::printf("phase %d %s\n", phase, PlayPhaseName(phase));
    }
    return 0;
}

// Every option, as --help prints it; a usage error prints the first lines.
const char* const OPTIONS_HELP =
    "usage: driver [OPTION]...\n"
    "       driver --list-states\n"
    "       driver --help\n"
    "options:\n"
    "  --backend null|gl        the null device (default, no window) or OpenGL\n"
    "  --window virtual|real    off screen or a real window (GL's default: real)\n"
    "  --frames N               the number of frame steps (600)\n"
    "  --script FILE            actions from a file; may be given more than once\n"
    "  --at \"FRAME ACTION ARGS\" one action; may be given more than once\n"
    "  --trace                  the flow, stage state and play phase at every step\n"
    "  --record FILE            every input the game received, written as a script\n"
    "  --trace-files            each file the game reads, or looks for and cannot read\n"
    "  --call-log FILE          every call of the null device\n"
    "  --start FLOW_STATE       starts the flow in that state, with the profile below\n"
    "  --mode tournament|event|free|demo\n"
    "  --spot 1-5\n"
    "  --rank 0-4\n"
    "  --difficulty 0-2         the bite difficulty\n"
    "  --time 0-2               morning, midday, evening\n"
    "  --fish 0-2               70, 50 or 30 percent of the fish about\n"
    "  --weather 0-2            fine, cloudy, rain\n"
    "  --goal 0-4               the event's goal\n"
    "  --entry 0|1              the tournament's entry paid\n"
    "  --points N\n"
    "  --prizes MASK            the ranks won, a bit each\n"
    "  --special 0|1            the special bass out\n"
    "  --music 0|1              the music switch (1, on, by default)\n"
    "  --audio sdl|null         SDL's output, or the mix on the virtual clock\n"
    "  --audio-record FILE      that mix as a WAVE file (with --audio null)\n"
    "  --list-states            prints the stage states and play phases, runs nothing\n"
    "  --help                   prints this\n"
    "exit status: 0 clean, 1 usage, a bad script or an output file that cannot be made,\n"
    "2 start-up failed, 3 a fatal error box was shown, 4 the application did not end,\n"
    "5 a --record, --call-log or --audio-record file could not be written whole (the name keeps what it held)\n";

int Usage()
{
    std::fprintf(stderr, "%.*s(driver --help lists the options and actions)\n",
                 static_cast<int>(std::strstr(OPTIONS_HELP, "options:\n") - OPTIONS_HELP), OPTIONS_HELP);
    return 1;
}

int Help()
{
    std::printf("%s%s", OPTIONS_HELP, DriverScriptHelp().c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    GfxBackend backend = GfxBackend::Null;
    bool virtualWindow = true;
    bool windowChosen = false;
    uint64_t frames = 600;
    bool trace = false;
    std::vector<DriverAction> script;
    std::string error;
    int32_t tracks = 1; // track 0 holds the --at actions
    bool nullAudio = false;

    if (argc == 2 && std::string(argv[1]) == "--list-states") {
        return ListStates();
    }
    if (argc == 2 && std::string(argv[1]) == "--help") {
        return Help();
    }
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (arg == "--backend" && hasValue) {
            std::string v = argv[++i];
            if (v != "null" && v != "gl") {
                return Usage();
            }
            backend = v == "gl" ? GfxBackend::OpenGL : GfxBackend::Null;
        } else if (arg == "--window" && hasValue) {
            std::string v = argv[++i];
            if (v != "virtual" && v != "real") {
                return Usage();
            }
            virtualWindow = v == "virtual";
            windowChosen = true;
        } else if (arg == "--frames" && hasValue) {
            frames = std::strtoull(argv[++i], nullptr, 10);
        } else if (arg == "--trace") {
            trace = true;
        } else if (arg == "--call-log" && hasValue && argv[i + 1][0] != 0) {
            g_CallLogFile.path = argv[++i];
        } else if (arg == "--trace-files") {
            HostSetFileReadHook(PrintFileRead);
        } else if (arg == "--audio" && hasValue) {
            std::string v = argv[++i];
            if (v != "sdl" && v != "null") {
                return Usage();
            }
            nullAudio = v == "null";
            HostAudioSelectOutput(nullAudio ? HostAudioOutput::Null : HostAudioOutput::Sdl);
        } else if (arg == "--audio-record" && hasValue && argv[i + 1][0] != 0) {
            g_AudioRecordingFile.path = argv[++i];
        } else if (arg == "--start" && hasValue) {
            int32_t state = FlowStateFromName(argv[++i]);
            if (state < 0) {
                return Usage();
            }
            g_GameApp.m_StartFlowState = static_cast<FlowState>(state);
        } else if (IsProfileOption(arg) && hasValue) {
            if (!SetProfileOption(arg, argv[++i], &g_GameApp.m_Profile)) {
                return Usage();
            }
        } else if (arg == "--at" && hasValue) {
            if (!ParseDriverLine(argv[++i], &script, &error)) {
                std::fprintf(stderr, "driver: %s\n", error.c_str());
                return 1;
            }
        } else if (arg == "--script" && hasValue) {
            std::ifstream in(argv[++i]);
            if (!in) {
                std::fprintf(stderr, "driver: cannot read %s\n", argv[i]);
                return 1;
            }
            if (!ParseDriverScript(in, tracks++, &script, &error)) {
                std::fprintf(stderr, "driver: %s: %s\n", argv[i], error.c_str());
                return 1;
            }
        } else if (arg == "--record" && hasValue && argv[i + 1][0] != 0) {
            g_RecordingFile.path = argv[++i];
        } else {
            return Usage();
        }
    }
    if (!g_AudioRecordingFile.path.empty() && !nullAudio) {
        std::fprintf(stderr, "driver: --audio-record records the null output: give --audio null\n");
        return 1;
    }
    // The options are good: the outputs are made under their temporary
    // names, which a failed start removes again.
    if (!OpenOutputs()) {
        return 1;
    }
    if (g_Recording.out.is_open()) {
        g_Recording.out << "# recorded by:";
        for (int k = 0; k < argc; ++k) {
            const bool spaced = std::strchr(argv[k], ' ') != nullptr;
            g_Recording.out << (spaced ? " \"" : " ") << argv[k] << (spaced ? "\"" : "");
        }
        g_Recording.out << "\n";
    }
    if (g_CallLog.out.is_open()) {
        NullGfxSetCallLog(true);
    }
    if (!windowChosen) {
        // The GL backend draws into a real window; the null backend needs none.
        virtualWindow = backend == GfxBackend::Null;
    }

    HostClockUseVirtual(true);
    HostClockSetMicros(1000000);
    // The game seeds its generator from the local time: a fixed one makes
    // every run of a script the same.
    HostLocalTime start;
    start.year = 2026;
    start.month = 4;
    start.day = 1;
    start.hour = 10;
    HostClockSetLocalTime(start);
    HostSetMessageBoxHook(PrintBox);
    if (g_Recording.out.is_open()) {
        HostInputSetRecorder(RecordWindowInput);
    }
    GfxSelectBackend(backend);
    g_GameApp.m_VirtualWindow = virtualWindow;

    if (g_AudioRecording.out.is_open()) {
        // From the sound object's opening on: the first scene's sounds are
        // recorded and printed too.
        WriteWaveHeader(g_AudioRecording.out, 0);
        HostAudioNullSetRecording(true);
    }
    if (FAILED(g_GameApp.CreateApp())) {
        std::fprintf(stderr, "driver: start-up failed\n");
        HostInputSetRecorder(nullptr);
        for (DriverOutput* file : OUTPUTS) {
            DiscardDriverOutput(*file);
        }
        return 2;
    }
    if (backend == GfxBackend::Null) {
        FollowCallLog();
        // Nothing reads the null device's call log here; long runs keep none.
        static_cast<NullDevice*>(g_GameApp.m_Device)->SetLogLimit(0);
    }

    bool ended = false;
    uint64_t frame = 0;
    // Each script's frame count; it stands still while a wait of its own is not met.
    std::vector<uint64_t> scriptFrame(static_cast<size_t>(tracks), 0);
    // Each script's actions by frame (a wait still holds those after it in
    // its own frame), and the first of each not yet done: a step looks only
    // at the actions of the frame each script stands at.
    std::stable_sort(script.begin(), script.end(), [](const DriverAction& a, const DriverAction& b) {
        return a.track != b.track ? a.track < b.track : a.frame < b.frame;
    });
    std::vector<size_t> next(static_cast<size_t>(tracks), 0);
    std::vector<size_t> last(static_cast<size_t>(tracks), 0); // one past each script's last action
    for (size_t k = script.size(); k-- > 0;) {
        const size_t track = static_cast<size_t>(script[k].track);
        next[track] = k;
        if (last[track] == 0) {
            last[track] = k + 1;
        }
    }
    std::vector<bool> done(script.size(), false);
    std::string lastShown;
    for (; frame < frames && !ended; ++frame) {
        g_Recording.frame = frame;
        FollowCallLog();
        std::vector<const DriverAction*> afterStep;
        std::vector<bool> waiting(static_cast<size_t>(tracks), false);
        for (size_t track = 0; track < next.size(); ++track) {
            for (size_t k = next[track]; k < last[track] && script[k].frame <= scriptFrame[track]; ++k) {
                const DriverAction& act = script[k];
                if (done[k] || act.frame != scriptFrame[track]) {
                    continue;
                }
                if (act.verb == "wait") {
                    waiting[track] = !WaitMet(act);
                    done[k] = !waiting[track];
                    if (waiting[track]) {
                        break;
                    }
                    continue;
                }
                done[k] = true;
                if (act.verb == "shot" || act.verb == "shot-window" || act.verb == "memory" || act.verb == "lure" ||
                    act.verb == "boat") {
                    afterStep.push_back(&act);
                } else {
                    Apply(act);
                }
            }
            while (next[track] < last[track] && done[next[track]]) {
                ++next[track];
            }
        }
        for (const DriverAction* shot : afterStep) {
            if (shot->verb == "shot-window" && !GfxRequestPresentedCapture(g_GameApp.m_Device)) {
                std::fprintf(stderr, "driver: no window to take %s from\n", shot->text.c_str());
            }
        }
        ended = !RunOneFrame();
        if (trace && !ended) {
            PrintTraceLine(frame);
        }
        if (!ended) {
            // Each catch shown, results board and result panel, once.
            std::string shown = DescribeShown(g_GameApp.m_Scene);
            if (!shown.empty() && shown != lastShown) {
                std::printf("driver: %s\n", shown.c_str());
            }
            lastShown = shown;
        }
        for (const DriverAction* shot : afterStep) {
            if (!ended && shot->verb == "memory") {
                PrintMemory(frame, shot->text);
            } else if (!ended && shot->verb == "lure") {
                std::printf("driver: %s\n", DescribeLure(g_GameApp.m_Scene).c_str());
            } else if (!ended && shot->verb == "boat") {
                std::printf("driver: %s\n", DescribeBoat(g_GameApp.m_Scene).c_str());
            } else if (!ended && WriteShot(shot->text, shot->verb == "shot-window")) {
                std::printf("shot %s\n", shot->text.c_str());
            }
        }
        for (size_t t = 0; t < scriptFrame.size(); ++t) {
            if (!waiting[t]) {
                ++scriptFrame[t];
            }
        }
    }

    HostInputSetRecorder(nullptr);
    bool written = FinishOutput(g_RecordingFile);
    FinishAudioRecording();
    written = FinishOutput(g_AudioRecordingFile) && written;
    if (!ended) {
        HostPostMessage(g_GameApp.m_MainWindow, WM_COMMAND, APP_COMMAND_QUIT_AT_ONCE, 0);
        for (int pass = 0; pass < 1000 && !ended; ++pass) {
            ended = g_GameApp.RunPass(false);
        }
    }
    const CPlayerProfile& p = g_GameApp.m_Profile;
    std::printf("driver: profile points %d counted %d records %u %u %u %u prizes 0x%02x special %u goal met %d\n",
                p.m_Points, p.m_CountedCatches, p.m_CatchRecords[0].count, p.m_CatchRecords[1].count,
                p.m_CatchRecords[2].count, p.m_CatchRecords[3].count, p.m_PrizeMask, p.m_SpecialBass, p.m_EventGoalMet);
    std::printf("driver: %llu frame steps, %s\n", static_cast<unsigned long long>(g_GameApp.m_FrameSteps),
                ended ? "ended" : "still running");
    if (g_CallLog.device && NullGfxLastDevice() == g_CallLog.device) {
        g_CallLog.device->SetCallSink(nullptr);
    }
    written = FinishOutput(g_CallLogFile) && written;
    if (g_FatalBoxes > 0) {
        return 3;
    }
    if (!ended) {
        return 4;
    }
    return written ? 0 : 5;
}
