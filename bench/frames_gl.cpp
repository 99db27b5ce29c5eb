// Frame times of the fishing outing on the GL backend (llvmpipe, headless
// through EGL) as the player gets them: the game paces itself as it does in
// play (each present fences its frame and waits only for the one before, so
// the main thread gives a frame while the rasteriser draws the last), and
// the wall time of every frame step is kept. Per view of the outing the
// figures are the median step (the time column), the 99th percentile, the
// longest step and the share of steps over 16.67 ms: a step over it is a
// stutter the player sees. Beside them, "finish_ms" is the drawing's own
// cost: every 32nd step the rasteriser is let finish first and the step is
// timed with its frame drawn to the end (the step after it, which finds the
// rasteriser idle, is not counted among the paced ones).
//
// The figures are only as steady as the machine: before each outing the
// null device's frame step is timed as a yardstick (the first spot, the
// boat steered in a slow circle, as bench_stage's BM_OutingFrameStep does;
// about 150 to 220 us on a quiet machine), and each view's row carries it
// ("null_us") with the one-minute load average as its outing began
// ("load1"). The yardstick runs on one core: it shows a slow core, not a
// lack of free ones for the rasteriser's threads, which the load shows.
// "cpu_ms" is the processor time of all the process's threads per step of
// the session (its loads included): the work of a frame, which a busy
// machine changes far less than the wall time; on N free cores a step
// takes at least cpu_ms / N.
//
// One outing is played per spot, sky and size, by a fixed script: the boat
// drives ahead and back, the pause menu opens and closes, then casts, reeling,
// strikes and fights follow a fixed rhythm until every view has its frames
// (or the steps run out). The sessions repeat exactly from run to run. The
// reel view is the retrieve, the bite and the lure coming home, kept apart
// by the camera above or under the water (the retrieve's camera follows the
// lure just under the surface; it comes up as the lure comes home); the
// fight is counted whichever side its camera is on. Skies: 0 fine at midday
// and 1 rain in the evening (free fishing), 2 the night event (the
// heavy-bag goal, at the last three spots only), 3 a paid tournament day for
// the fly-through (its weather rolled by the game; the fly-through is
// shorter than a view's frames, so the same day is played again until the
// view has them). Sizes: the game's window size index
// (8, the default, is 640 by 480 full screen, 0 is 1280 by 1024).
//
// Flags before Google Benchmark's own: --frames_per_view=N (default 600)
// frames kept per view; --null_device plays the same outings on the null
// device, which checks in seconds that the script reaches every view (its
// times mean nothing); --shots=FOLDER writes the back buffer of every view,
// 30 steps into its first showing, as spotS-skyK-sizeZ-viewV.ppm (the
// pictures of a session repeat byte for byte from run to run).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sys/resource.h>
#include <tuple>
#include <vector>

#include "BenchMain.h"
#include "BenchOuting.h"
#include "host/audio/HostAudio.h"
#include "host/gfx/GfxCapture.h"
#include "host/input/DInputKeys.h"
#include "stage/seams/StageProbe.h"
#include "stage/seams/StageSituation.h"
#include "world/fish/Fish.h"
#include "world/tackle/Lure.h"
#include "world/tackle/LureSet.h"

namespace {

enum BenchView : int32_t {
    VIEW_FLY_THROUGH,
    VIEW_BOAT,
    VIEW_AIM,
    VIEW_LURE_FLIGHT,
    VIEW_REEL_ABOVE,
    VIEW_REEL_UNDER,
    VIEW_FIGHT,
    VIEW_CATCH_PANEL,
    VIEW_PAUSE_MENU,
    VIEW_COUNT,
    VIEW_NONE = -1,
};

enum BenchSky : int32_t {
    SKY_FINE_DAY,
    SKY_RAIN_DUSK,
    SKY_NIGHT_EVENT,
    SKY_TOURNAMENT,
};

constexpr double kStepBudgetMs = 16.67;
constexpr int32_t kFinishEvery = 32;    // every 32nd step is finished
constexpr int32_t kStepsPerView = 4000; // the steps an outing is given per view it shows
constexpr int32_t kNightEventGoal = 4;  // the heavy bag at night
constexpr int32_t kFirstNightSpot = 2;
constexpr int32_t kFramesInFlight = 12; // ignored at the start of each view
constexpr int32_t kLureSlot = 6;
constexpr float kUnbreakableStrain = 1e9f;
constexpr int32_t kNoBite = 1 << 30; // an appeal no lure reaches
constexpr int32_t kLeadAfter = 60;   // steps into a retrieve before a fish is led to the lure
constexpr float kLeadDepth = 0.5f;   // below the lure
int32_t g_FramesPerView = 600;
bool g_OnNullDevice = false;
const char* g_ShotFolder = nullptr;
constexpr int32_t kShotAt = 30; // steps into a view's first showing
constexpr int32_t kMostOutings = 8;
constexpr int32_t kBoatLeg = 120; // steps the boat drives one way
constexpr int32_t kYardstickSteps = 400;

struct SessionKey {
    int32_t spot, sky, size;
    auto operator<=>(const SessionKey&) const = default;
};

struct ViewTimes {
    std::vector<double> paced;    // ms
    std::vector<double> finished; // ms
};

struct Session {
    bool loaded = false;
    ViewTimes views[VIEW_COUNT];
    int32_t outings = 0;
    int32_t steps = 0;      // in all its outings
    double nullMicros = 0;  // the yardstick, taken as the session began
    double load = 0;        // the one-minute load average then
    double processorMs = 0; // the process's processor time (all threads) in its outings
};

std::map<SessionKey, Session> g_Sessions;

// The view a step draws, from the outing's state.
BenchView ViewOf(const CStageView& stage)
{
    if (stage.m_StageState == STAGE_PAUSE_MENU) {
        return VIEW_PAUSE_MENU;
    }
    if (stage.m_StageState != STAGE_FREE_PLAY && stage.m_StageState != STAGE_TIMED_PLAY) {
        return VIEW_NONE;
    }
    switch (stage.m_PlayPhase) {
    case PHASE_FLY_THROUGH:
    case PHASE_FLY_THROUGH_FADE:
        return VIEW_FLY_THROUGH;
    case PHASE_BOAT_AND_AIM:
        return VIEW_BOAT;
    case PHASE_CAST_READY:
        return VIEW_AIM;
    case PHASE_RELEASE:
    case PHASE_LURE_FLIGHT:
        return VIEW_LURE_FLIGHT;
    case PHASE_RETRIEVE:
    case PHASE_LURE_HOME:
    case PHASE_NIBBLE:
    case PHASE_STRIKE_WINDOW:
        return stage.m_CameraRig.UnderWater() ? VIEW_REEL_UNDER : VIEW_REEL_ABOVE;
    case PHASE_FIGHT:
        return VIEW_FIGHT;
    case PHASE_CATCH_SHOWN:
        return VIEW_CATCH_PANEL;
    default:
        return VIEW_NONE;
    }
}

// The views an outing of a sky shows.
bool ShowsView(int32_t sky, int32_t view)
{
    return sky == SKY_TOURNAMENT ? view == VIEW_FLY_THROUGH : view != VIEW_FLY_THROUGH;
}

bool SkyAtSpot(int32_t sky, int32_t spot) { return sky != SKY_NIGHT_EVENT || spot >= kFirstNightSpot; }

std::unique_ptr<CGameApp> StartSession(const SessionKey& key)
{
    // The sound mixed on the virtual clock, as the driver's null audio does:
    // the outing waits on no real time and plays alike in every run.
    HostAudioSelectOutput(HostAudioOutput::Null);
    auto app = BenchNewApp(g_OnNullDevice ? GfxBackend::Null : GfxBackend::OpenGL, FLOW_STAGE);
    // The game seeds its generator from the local time: a fixed one plays
    // the same outing in every run.
    HostLocalTime morning;
    morning.year = 2026;
    morning.month = 4;
    morning.day = 1;
    morning.hour = 10;
    HostClockSetLocalTime(morning);
    CPlayerProfile& p = app->m_Profile;
    p.m_LakeSpot = key.spot;
    p.m_FishCountChoice = 0;
    switch (key.sky) {
    case SKY_FINE_DAY:
        p.m_GameMode = GAME_MODE_FREE_FISHING;
        p.m_Weather = 0;
        p.m_TimeOfDay = 1;
        break;
    case SKY_RAIN_DUSK:
        p.m_GameMode = GAME_MODE_FREE_FISHING;
        p.m_Weather = 2;
        p.m_TimeOfDay = 2;
        break;
    case SKY_NIGHT_EVENT:
        p.m_GameMode = GAME_MODE_EVENT;
        p.m_EventChoice = kNightEventGoal;
        p.m_EventPicked = 1;
        break;
    default:
        p.m_GameMode = GAME_MODE_TOURNAMENT;
        p.m_EntryPaid = 1;
        break;
    }
    if (!BenchCreateApp(*app)) {
        return nullptr;
    }
    app->SelectWindowSize(key.size, 1);
    if (FAILED(app->UseDefaultFullscreenMode())) {
        BenchEndOuting(app);
        return nullptr;
    }
    return app;
}

bool Kept(const Session& s, int32_t view)
{
    return static_cast<int32_t>(s.views[view].paced.size()) >= g_FramesPerView;
}

// The keys of one step of the script, by the play phase, the view and what
// has been kept.
void ScriptKeys(const Session& s, int32_t phase, BenchView view, int32_t step, int32_t inView, bool paused)
{
    auto kept = [&](int32_t v) { return Kept(s, v); };
    const bool tapTime = step % 24 == 0;
    // The boat drives ahead and back in turns until its view has its
    // frames (so that it stays off the shore the cast goes over).
    const bool steering = view == VIEW_BOAT && !paused;
    const bool ahead = inView % (2 * kBoatLeg) < kBoatLeg;
    HostInputSetKey(DIK_UP, steering && !kept(VIEW_BOAT) && ahead);
    HostInputSetKey(DIK_DOWN, steering && !kept(VIEW_BOAT) && !ahead);
    // The pause menu once, from the boat when it has its frames; closed when
    // it has its own.
    HostInputSetKey(DIK_ESCAPE,
                    tapTime && ((steering && kept(VIEW_BOAT)) || (view == VIEW_PAUSE_MENU && kept(VIEW_PAUSE_MENU))));
    // Z readies the cast, casts after a while of aiming (the view settles
    // first) and closes the catch panel once its view has its frames; the
    // fly-through plays as it is.
    bool z = false;
    if (view == VIEW_BOAT) {
        z = kept(VIEW_BOAT) && paused;
    } else if (view == VIEW_AIM) {
        z = inView >= 60 && kept(VIEW_AIM);
    } else if (view == VIEW_CATCH_PANEL) {
        z = inView >= 90 && kept(VIEW_CATCH_PANEL);
    }
    HostInputSetKey(DIK_Z, tapTime && z);
    // Reeling in pulses so that the lure's appeal builds while a fish comes
    // near, held still while one nibbles (so that it reaches the lure and
    // bites), strikes tapped, and the rod kept moving in a fight; a fight
    // is reeled in only once its view has its frames.
    const bool fishing = view == VIEW_REEL_ABOVE || view == VIEW_REEL_UNDER || view == VIEW_FIGHT;
    const bool reeling = view != VIEW_FIGHT || kept(VIEW_FIGHT);
    HostInputSetKey(DIK_V, fishing && reeling && phase != PHASE_NIBBLE && step % 180 < 170);
    HostInputSetKey(DIK_C, fishing && step % 21 < 2);
    if (fishing && step % 30 == 11) {
        HostInputMoveMouse(1, 0);
    }
}

// Brings the school's nearest unaware fish beside the lure, where it
// notices it, unless one comes already.
void LeadFishToLure(CStageProbe& stage, CStageSituation& situation)
{
    const CLure* lure = stage.CurrentLure();
    if (!lure || stage.m_FishSchool.AnyApproaching()) {
        return;
    }
    const D3DXVECTOR3 at = lure->m_Transform.m_Position;
    const CFish* nearest = nullptr;
    uint32_t nearestIndex = 0;
    float best = 0;
    for (uint32_t i = 0; i < stage.m_FishSchool.m_Count; ++i) {
        const CFish* f = stage.m_FishSchool.FishAt(i);
        if (!f->m_Active || f->m_LureState != FISH_UNAWARE) {
            continue;
        }
        const float d = f->DistanceTo(at);
        if (!nearest || d < best) {
            nearest = f;
            nearestIndex = i;
            best = d;
        }
    }
    if (nearest) {
        situation.PlaceFish(nearestIndex, at + D3DXVECTOR3(0.0f, -kLeadDepth, 0.0f));
    }
}

// The back buffer as a binary PPM in the shot folder, named by the
// session and the view.
void WriteShot(CGameApp& app, const SessionKey& key, int32_t view)
{
    std::vector<uint32_t> argb;
    uint32_t width = 0, height = 0;
    if (!GfxCaptureRenderTarget(app.m_Device, &argb, &width, &height)) {
        return;
    }
    char path[512];
    std::snprintf(path, sizeof path, "%s/spot%d-sky%d-size%d-view%d.ppm", g_ShotFolder, key.spot, key.sky, key.size,
                  view);
    FILE* f = std::fopen(path, "wb");
    if (!f) {
        return;
    }
    std::fprintf(f, "P6\n%u %u\n255\n", width, height);
    std::vector<uint8_t> rgb(argb.size() * 3);
    for (size_t i = 0; i < argb.size(); ++i) {
        rgb[3 * i] = static_cast<uint8_t>(argb[i] >> 16);
        rgb[3 * i + 1] = static_cast<uint8_t>(argb[i] >> 8);
        rgb[3 * i + 2] = static_cast<uint8_t>(argb[i]);
    }
    std::fwrite(rgb.data(), 1, rgb.size(), f);
    std::fclose(f);
}

double Milliseconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

bool AllKept(const Session& s, int32_t sky)
{
    for (int32_t v = 0; v < VIEW_COUNT; ++v) {
        if (ShowsView(sky, v) && !Kept(s, v)) {
            return false;
        }
    }
    return true;
}

// Plays one outing of the session, adding to its frames; false when the
// outing does not load.
bool PlayOuting(const SessionKey& key, Session& s)
{
    auto app = StartSession(key);
    if (!app) {
        return false;
    }
    // A lure that fish notice in every weather (in rain they pass the
    // first three by), and a line that holds every fight to the catch.
    if (auto* stage = dynamic_cast<CStage*>(app->m_Scene)) {
        CStageProbe probe(*stage);
        CStageSituation situation(*stage);
        if (probe.LureSet()) {
            situation.SelectLure(kLureSlot);
        }
        StagePlayParams params = probe.m_Params;
        params.lineStrainLimit = kUnbreakableStrain;
        situation.SetPlayParams(params);
    }
    int32_t views = 0;
    for (int32_t v = 0; v < VIEW_COUNT; ++v) {
        views += ShowsView(key.sky, v) ? 1 : 0;
    }
    BenchView last = VIEW_NONE;
    int32_t inView = 0;
    bool paused = false;
    bool afterFinish = false;
    bool shot[VIEW_COUNT] = {};
    for (int32_t v = 0; v < VIEW_COUNT; ++v) {
        shot[v] = !s.views[v].paced.empty();
    }
    for (int32_t step = 0; step < views * kStepsPerView; ++step) {
        auto* stage = dynamic_cast<CStage*>(app->m_Scene);
        if (!stage) {
            break;
        }
        CStageProbe probe(*stage);
        CStageSituation situation(*stage);
        const BenchView view = ViewOf(CStageView(*stage));
        // A tournament day is played for its fly-through only.
        if (key.sky == SKY_TOURNAMENT && last == VIEW_FLY_THROUGH && view != VIEW_FLY_THROUGH) {
            break;
        }
        inView = view == last ? inView + 1 : 0;
        last = view;
        paused = paused || view == VIEW_PAUSE_MENU;
        ScriptKeys(s, probe.m_PlayPhase, view, step, inView, paused);
        // No fish bites until the lure has come home above the water once;
        // from then on any appeal lets a fish near the lure take it, and a
        // fish is led to the lure a while into each retrieve, so that the
        // fights and catches come in every weather at every spot.
        const bool homeSeen = Kept(s, VIEW_REEL_ABOVE);
        StagePlayParams params = probe.m_Params;
        params.biteThreshold = homeSeen ? -1 : kNoBite;
        situation.SetPlayParams(params);
        if (homeSeen && view == VIEW_REEL_UNDER && inView == kLeadAfter) {
            LeadFishToLure(probe, situation);
        }
        const bool finish = step % kFinishEvery == 0;
        if (finish) {
            GfxFinishDrawing(app->m_Device);
        }
        const auto start = std::chrono::steady_clock::now();
        BenchStep(*app);
        if (finish) {
            GfxFinishDrawing(app->m_Device);
        }
        const double ms = Milliseconds(std::chrono::steady_clock::now() - start);
        // A view's first frames still draw the one before it.
        if (view != VIEW_NONE && inView >= kFramesInFlight) {
            ViewTimes& times = s.views[view];
            if (finish) {
                times.finished.push_back(ms);
            } else if (!afterFinish && static_cast<int32_t>(times.paced.size()) < g_FramesPerView) {
                times.paced.push_back(ms);
            }
        }
        afterFinish = finish;
        if (g_ShotFolder && view != VIEW_NONE && inView == kShotAt && !shot[view]) {
            shot[view] = true;
            WriteShot(*app, key, view);
        }
        ++s.steps;
        if (AllKept(s, key.sky)) {
            break;
        }
    }
    HostInputReset();
    BenchEndOuting(app);
    return true;
}

// The null device's frame step in us, the yardstick of the machine's speed
// beside the GL figures.
double NullStepMicros()
{
    auto app = BenchStartOuting(GfxBackend::Null, 0);
    if (!app) {
        return 0;
    }
    BenchSteerInCircle(*app);
    const auto start = std::chrono::steady_clock::now();
    for (int32_t i = 0; i < kYardstickSteps; ++i) {
        BenchStep(*app);
    }
    const double us = Milliseconds(std::chrono::steady_clock::now() - start) * 1000.0 / kYardstickSteps;
    HostInputReset();
    BenchEndOuting(app);
    return us;
}

// User and system time of every thread of the process so far.
double ProcessorMs()
{
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1000.0 + t.tv_usec / 1000.0; };
    return ms(use.ru_utime) + ms(use.ru_stime);
}

double LoadAverage()
{
    double load = 0;
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &load) != 1) {
            load = 0;
        }
        std::fclose(f);
    }
    return load;
}

// The outing played until every view it shows has its frames: a view that
// one outing shows too briefly (the fly-through) gets them over several.
Session PlaySession(const SessionKey& key)
{
    Session s;
    if (!g_OnNullDevice) {
        s.nullMicros = NullStepMicros();
    }
    s.load = LoadAverage();
    const double before = ProcessorMs();
    for (int32_t outing = 0; outing < kMostOutings && !AllKept(s, key.sky); ++outing) {
        if (!PlayOuting(key, s)) {
            return s;
        }
        s.loaded = true;
        ++s.outings;
    }
    s.processorMs = ProcessorMs() - before;
    return s;
}

double Percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    const size_t at = static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(at, v.size() - 1)];
}

// Arguments: the spot (0 to 4), the sky, the window size index, the view.
void BM_FrameTimesGl(benchmark::State& state)
{
    const SessionKey key{static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)),
                         static_cast<int32_t>(state.range(2))};
    const auto view = static_cast<int32_t>(state.range(3));
    auto it = g_Sessions.find(key);
    if (it == g_Sessions.end()) {
        it = g_Sessions.emplace(key, PlaySession(key)).first;
    }
    const Session& s = it->second;
    const ViewTimes& times = s.views[view];
    for (auto _ : state) {
        state.SetIterationTime(times.paced.empty() ? 0.0 : Percentile(times.paced, 0.5) / 1000.0);
    }
    if (!s.loaded) {
        state.SkipWithError("the outing did not load on GL");
        return;
    }
    if (times.paced.empty()) {
        state.SkipWithError("the script did not reach the view");
        return;
    }
    const auto over =
        std::count_if(times.paced.begin(), times.paced.end(), [](double ms) { return ms > kStepBudgetMs; });
    state.counters["p50_ms"] = Percentile(times.paced, 0.5);
    state.counters["p99_ms"] = Percentile(times.paced, 0.99);
    state.counters["max_ms"] = *std::max_element(times.paced.begin(), times.paced.end());
    state.counters["over_pct"] = 100.0 * static_cast<double>(over) / static_cast<double>(times.paced.size());
    state.counters["frames"] = static_cast<double>(times.paced.size());
    state.counters["outings"] = s.outings;
    state.counters["steps"] = s.steps;
    state.counters["null_us"] = s.nullMicros;
    state.counters["load1"] = s.load;
    state.counters["cpu_ms"] = s.steps ? s.processorMs / s.steps : 0.0;
    double finished = 0;
    for (double ms : times.finished) {
        finished += ms;
    }
    state.counters["finish_ms"] = times.finished.empty() ? 0.0 : finished / static_cast<double>(times.finished.size());
}

void FrameTimeArgs(benchmark::internal::Benchmark* b)
{
    for (int32_t size : {WINDOW_SIZE_DEFAULT, 0}) {
        for (int32_t spot = 0; spot < 5; ++spot) {
            for (int32_t sky : {SKY_TOURNAMENT, SKY_FINE_DAY, SKY_RAIN_DUSK, SKY_NIGHT_EVENT}) {
                for (int32_t view = 0; view < VIEW_COUNT; ++view) {
                    if (SkyAtSpot(sky, spot) && ShowsView(sky, view)) {
                        b->Args({spot, sky, size, view});
                    }
                }
            }
        }
    }
}
BENCHMARK(BM_FrameTimesGl)
    ->Apply(FrameTimeArgs)
    ->ArgNames({"spot", "sky", "size", "view"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const bool frames = std::strncmp(argv[i], "--frames_per_view=", 18) == 0;
        const bool shots = std::strncmp(argv[i], "--shots=", 8) == 0;
        if (frames || shots || std::strcmp(argv[i], "--null_device") == 0) {
            if (frames) {
                g_FramesPerView = std::max(1, std::atoi(argv[i] + 18));
            } else if (shots) {
                g_ShotFolder = argv[i] + 8;
            } else {
                g_OnNullDevice = true;
            }
            std::memmove(&argv[i], &argv[i + 1], static_cast<size_t>(argc - i) * sizeof argv[0]);
            --argc;
            --i;
        }
    }
    return BenchMainOnSoftwareGl(argc, argv);
}
