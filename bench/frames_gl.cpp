// Frame times of the fishing outing on the GL backend (llvmpipe, headless
// through EGL) as the player gets them: the game paces itself as it does in
// play (each present fences its frame and waits only for the one before, so
// the main thread gives a frame while the rasteriser draws the last), and
// the wall time of every frame step is kept. Per view of the outing the
// figures are the median step (the time column), the 99th percentile, the
// longest step and the share of steps over 16.67 ms: a step over it is a
// stutter the player sees. Beside them, "finish_ms" is the drawing's own
// cost: every eighth step the rasteriser is let finish first and the step is
// timed with its frame drawn to the end (the step after it, which finds the
// rasteriser idle, is not counted among the paced ones).
//
// One outing is played per spot, sky and size, by a fixed script: the boat
// steers along a route, the pause menu opens and closes, then casts, reeling, strikes and
// fights follow a fixed rhythm until every view has its frames (or the steps
// run out). The reel view is the retrieve, the bite and the lure coming
// home, kept apart by the camera above or under the water (the retrieve's
// camera follows the lure just under the surface; it comes up as the lure
// comes home); the fight is counted whichever side its camera is on. Skies: 0 fine at midday and 1 rain in the evening (free
// fishing), 2 the night event (the heavy-bag goal, at the last three spots
// only), 3 a paid tournament day for the fly-through (its weather rolled by
// the game). Sizes: the game's window size index (8, the default, is 640 by 480 full
// screen, 0 is 1280 by 1024).
//
// Flags before Google Benchmark's own: --frames_per_view=N (default 60)
// frames kept per view, at most 120 for the fly-through and the pause menu.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <tuple>
#include <vector>

#include "BenchMain.h"
#include "BenchOuting.h"
#include "host/gfx/GfxCapture.h"
#include "host/input/DInputKeys.h"
#include "stage/play/StageProbe.h"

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
constexpr int32_t kFinishEvery = 8;    // every eighth step is finished
constexpr int32_t kStepsPerView = 700; // the steps an outing is given per view it shows
constexpr int32_t kNightEventGoal = 4; // the heavy bag at night
constexpr int32_t kFirstNightSpot = 2;
constexpr int32_t kFramesInFlight = 12; // ignored at the start of each view
int32_t g_FramesPerView = 60;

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
        return stage.m_ViewFlag ? VIEW_REEL_UNDER : VIEW_REEL_ABOVE;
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

int32_t Wanted(int32_t view)
{
    return view == VIEW_FLY_THROUGH || view == VIEW_PAUSE_MENU ? std::min(g_FramesPerView, 120) : g_FramesPerView;
}

std::unique_ptr<CGameApp> StartSession(const SessionKey& key)
{
    auto app = BenchNewApp(GfxBackend::OpenGL, FLOW_STAGE);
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

// The boat's way from its start at each spot before the first cast: Left
// held for the turn's steps, then Up for the drive's; it takes the boat to
// fish that take a lure in the first casts.
struct BoatRoute {
    int32_t turn, drive;
};
constexpr BoatRoute kRoutes[5] = {{0, 250}, {100, 550}, {150, 200}, {100, 100}, {0, 350}};

// The keys of one step of the script, by the view, what has been kept and
// the steps spent steering the boat so far.
void ScriptKeys(const Session& s, int32_t spot, BenchView view, int32_t step, int32_t inView, bool paused,
                int32_t steered)
{
    auto kept = [&](int32_t v) { return static_cast<int32_t>(s.views[v].paced.size()) >= Wanted(v); };
    const bool tapTime = step % 24 == 0;
    const BoatRoute& route = kRoutes[spot];
    const bool steering = view == VIEW_BOAT && !paused;
    const bool routeDone = steered >= route.turn + 2 + route.drive;
    HostInputSetKey(DIK_LEFT, steering && steered < route.turn);
    HostInputSetKey(DIK_UP, steering && steered >= route.turn + 2 && !routeDone);
    // The pause menu once, from the boat at the route's end; closed when it
    // has its frames.
    HostInputSetKey(DIK_ESCAPE, tapTime && ((steering && routeDone && kept(VIEW_BOAT)) ||
                                            (view == VIEW_PAUSE_MENU && kept(VIEW_PAUSE_MENU))));
    // Z readies the cast, casts after a while of aiming (the view settles
    // first) and closes the catch panel; the fly-through plays as it is.
    bool z = false;
    if (view == VIEW_BOAT) {
        z = kept(VIEW_BOAT) && paused;
    } else if (view == VIEW_AIM) {
        z = inView >= 60;
    } else if (view == VIEW_CATCH_PANEL) {
        z = inView >= 90;
    }
    HostInputSetKey(DIK_Z, tapTime && z);
    // Reeling in pulses so that the lure's appeal builds while a fish comes
    // near, strikes tapped, and the rod kept moving in a fight.
    const bool fishing = view == VIEW_REEL_ABOVE || view == VIEW_REEL_UNDER || view == VIEW_FIGHT;
    HostInputSetKey(DIK_V, fishing && step % 180 < 170);
    HostInputSetKey(DIK_C, fishing && step % 21 < 2);
    if (fishing && step % 30 == 11) {
        HostInputMoveMouse(1, 0);
    }
}

double Milliseconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

Session PlaySession(const SessionKey& key)
{
    Session s;
    auto app = StartSession(key);
    if (!app) {
        return s;
    }
    s.loaded = true;
    // Any appeal lets a fish near the lure take it, so that the fights come
    // in the first casts; what is drawn is the same.
    if (auto* stage = dynamic_cast<CStage*>(app->m_Scene)) {
        CStageProbe(*stage).m_Params.biteThreshold = -1;
    }
    int32_t views = 0;
    for (int32_t v = 0; v < VIEW_COUNT; ++v) {
        views += ShowsView(key.sky, v) ? 1 : 0;
    }
    BenchView last = VIEW_NONE;
    int32_t inView = 0;
    bool paused = false;
    int32_t steered = 0;
    bool afterFinish = false;
    for (int32_t step = 0; step < views * kStepsPerView; ++step) {
        auto* stage = dynamic_cast<CStage*>(app->m_Scene);
        if (!stage) {
            break;
        }
        const BenchView view = ViewOf(CStageView(*stage));
        inView = view == last ? inView + 1 : 0;
        last = view;
        paused = paused || view == VIEW_PAUSE_MENU;
        ScriptKeys(s, key.spot, view, step, inView, paused, steered);
        steered += view == VIEW_BOAT && !paused ? 1 : 0;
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
            } else if (!afterFinish && static_cast<int32_t>(times.paced.size()) < Wanted(view)) {
                times.paced.push_back(ms);
            }
        }
        afterFinish = finish;
        bool done = true;
        for (int32_t v = 0; v < VIEW_COUNT; ++v) {
            done = done && (!ShowsView(key.sky, v) || static_cast<int32_t>(s.views[v].paced.size()) >= Wanted(v));
        }
        if (done) {
            break;
        }
    }
    HostInputReset();
    BenchEndOuting(app);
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
        if (std::strncmp(argv[i], "--frames_per_view=", 18) == 0) {
            g_FramesPerView = std::max(1, std::atoi(argv[i] + 18));
            std::memmove(&argv[i], &argv[i + 1], static_cast<size_t>(argc - i) * sizeof argv[0]);
            --argc;
            --i;
        }
    }
    return BenchMainOnSoftwareGl(argc, argv);
}
