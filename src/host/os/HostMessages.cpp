/*
 * Turns SDL events into window messages and hands them out in order. Translate gives each event to
 * the input layer, then appends the messages it stands for to one queue, which HostPeekMessage and
 * HostGetMessage empty from the front. Injected window events take the same route, through SDL's
 * queue for a real window and directly for a virtual one. The queue takes no lock and holds plain
 * window pointers, so it belongs to one thread, and a window's messages have to be dropped before
 * the window is deleted.
 */
#include "host/os/HostMessages.h"

#include <SDL.h>

#include <deque>

#include "host/input/HostInput.h"
#include "host/os/HostClock.h"
#include "host/os/HostWindowRegistry.h"

namespace {

// Made on first use, so a message posted during static initialization already finds it.
std::deque<HostMessage>& Queue()
{
    static std::deque<HostMessage> queue;
    return queue;
}

// In a window record, event is the HostWindowEvent number and a, b the place of a move; a command
// record leaves event 0 and carries the command in a.
void Report(HostInputRecordKind kind, int32_t event, int32_t a = 0, int32_t b = 0)
{
    HostInputRecord record;
    record.kind = kind;
    record.event = event;
    record.a = a;
    record.b = b;
    HostInputReport(record);
}

void ReportWindow(HostWindowEvent event, int32_t x = 0, int32_t y = 0)
{
    Report(HostInputRecordKind::Window, static_cast<int32_t>(event), x, y);
}

void OnWindowEvent(HostWindow* window, const SDL_WindowEvent& ev)
{
    switch (ev.event) {
    case SDL_WINDOWEVENT_CLOSE:
        ReportWindow(HostWindowEvent::Close);
        HostPostMessage(window, WM_CLOSE, 0, 0);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        ReportWindow(HostWindowEvent::FocusGained);
        // Takes effect at once, while the two messages wait in the queue: the input layer knows of
        // the focus before the game handles the activation.
        HostInputSetForeground(true);
        HostPostMessage(window, WM_ACTIVATEAPP, 1, 0);
        HostPostMessage(window, WM_ACTIVATE, WA_ACTIVE, 0);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        ReportWindow(HostWindowEvent::FocusLost);
        HostInputSetForeground(false);
        // The reverse of the gain: the window is deactivated before the application.
        HostPostMessage(window, WM_ACTIVATE, WA_INACTIVE, 0);
        HostPostMessage(window, WM_ACTIVATEAPP, 0, 0);
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        ReportWindow(HostWindowEvent::Minimized);
        // Set during translation, so HostIsWindowMinimized already answers true when the game
        // takes the WM_SIZE.
        window->minimized = true;
        HostPostMessage(window, WM_SIZE, SIZE_MINIMIZED, 0);
        break;
    case SDL_WINDOWEVENT_RESTORED:
    // A maximized window is handled as a restored one, down to the SIZE_RESTORED it sends.
    case SDL_WINDOWEVENT_MAXIMIZED:
        ReportWindow(HostWindowEvent::Restored);
        window->minimized = false;
        HostPostMessage(window, WM_SIZE, SIZE_RESTORED, 0);
        break;
    case SDL_WINDOWEVENT_MOVED:
        // The window cannot be resized by the player, only moved: a move is
        // a whole size-move loop that keeps the client size.
        if ((window->style & WS_POPUP) == 0) {
            ReportWindow(HostWindowEvent::Moved, ev.data1, ev.data2);
            // The size comes from the old rectangle before it is replaced: 800 by 600 at 100, 50
            // moved to 300, 200 becomes 300, 200, 1100, 800.
            int32_t w = window->rect.right - window->rect.left;
            int32_t h = window->rect.bottom - window->rect.top;
            window->rect = RECT{ev.data1, ev.data2, ev.data1 + w, ev.data2 + h};
            HostPostMessage(window, WM_ENTERSIZEMOVE, 0, 0);
            HostPostMessage(window, WM_EXITSIZEMOVE, 0, 0);
        }
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        ReportWindow(HostWindowEvent::Exposed);
        HostPostMessage(window, WM_PAINT, 0, 0);
        break;
    case SDL_WINDOWEVENT_ENTER:
        HostPostMessage(window, WM_SETCURSOR, 0, 0);
        break;
    default:
        break;
    }
}

// What a motion over the window tells it: the cursor's client position, in
// back-buffer pixels as the game reads it (HostInputGetCursor).
void PostMotion(HostWindow* window)
{
    // Read from the input layer and not from the event, so callers must bring that layer up to
    // date first.
    POINT cursor = HostInputGetCursor();
    HostPostMessage(window, WM_SETCURSOR, 0, 0);
    HostPostMessage(window, WM_MOUSEMOVE, 0, MakeMouseLParam(cursor.x, cursor.y));
}

// A window event names its window by SDL id; an injected event for a
// virtual window brings the window along.
HostWindow* WindowOf(uint32_t id, HostWindow* known) { return known ? known : HostWindowFromSdlId(id); }

// known is null for events polled from SDL, whose window is found by id. An event injected for a
// virtual window passes it here, since its id of 0 would find nothing.
void Translate(const SDL_Event& ev, HostWindow* known)
{
    // Comes before the switch because PostMotion reads the cursor back from the input layer.
    HostInputFeedSdlEvent(&ev);
    switch (ev.type) {
    case SDL_QUIT: {
        // The desktop asks the program to end (or a signal did): a close
        // request to the main window, which the game may refuse.
        if (HostWindow* window = known ? known : HostFirstLiveWindow()) {
            ReportWindow(HostWindowEvent::Close);
            HostPostMessage(window, WM_CLOSE, 0, 0);
        }
        break;
    }
    case SDL_WINDOWEVENT:
        // An event still waiting for a window already destroyed finds no window and is dropped.
        if (HostWindow* window = WindowOf(ev.window.windowID, known)) {
            OnWindowEvent(window, ev.window);
        }
        break;
    case SDL_MOUSEMOTION:
        if (HostWindow* window = WindowOf(ev.motion.windowID, known)) {
            PostMotion(window);
        }
        break;
    case SDL_KEYDOWN:
        // KMOD_ALT covers the left and right keys. Key repeats are left out, so holding Alt+F4
        // posts a single command.
        if (ev.key.keysym.sym == SDLK_F4 && (ev.key.keysym.mod & KMOD_ALT) != 0 && ev.key.repeat == 0) {
            if (HostWindow* window = WindowOf(ev.key.windowID, known)) {
                Report(HostInputRecordKind::Command, 0, static_cast<int32_t>(HOST_COMMAND_QUIT_AT_ONCE));
                HostPostMessage(window, WM_COMMAND, HOST_COMMAND_QUIT_AT_ONCE, 0);
            }
        }
        break;
    default:
        break;
    }
}

void PumpSdlEvents()
{
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        return;
    }
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        Translate(ev, nullptr);
    }
}

// An event through the display's queue for a real window, as its own
// events come; translated at once for a virtual window, which has none.
void Inject(HostWindow* window, SDL_Event& ev)
{
    if (window->sdl) {
        // SDL copies the event, so the caller may change ev and inject it again. Pumping right
        // away queues its messages before the return, behind those of events that were already
        // waiting.
        SDL_PushEvent(&ev);
        PumpSdlEvents();
    } else {
        Translate(ev, window);
    }
}

bool TakeQueued(HostMessage* out)
{
    auto& queue = Queue();
    if (queue.empty()) {
        return false;
    }
    *out = queue.front();
    queue.pop_front();
    return true;
}

} // namespace

void HostPostMessage(HostWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    Queue().push_back(HostMessage{window, message, wParam, lParam});
}

void HostPostQuitMessage(int32_t exitCode)
{
    // The null window keeps the quit in the queue when HostDropMessagesFor clears a window's
    // messages. Going through uint32_t stops sign extension: -1 is stored as 0xFFFFFFFF, not as a
    // 64-bit value of all ones.
    Queue().push_back(HostMessage{nullptr, WM_QUIT, static_cast<uintptr_t>(static_cast<uint32_t>(exitCode)), 0});
}

bool HostPeekMessage(HostMessage* out)
{
    if (!out) {
        return false;
    }
    // New messages go behind those already queued, so posting order is kept. One call may queue
    // many, but only one is taken.
    PumpSdlEvents();
    return TakeQueued(out);
}

bool HostGetMessage(HostMessage* out)
{
    if (!out) {
        return false;
    }
    while (!TakeQueued(out)) {
        if (SDL_WasInit(SDL_INIT_VIDEO)) {
            SDL_Event ev;
            // The wait removes the event from SDL's queue, so it must be translated here;
            // PumpSdlEvents then handles those that came with it. An event may produce no message,
            // in which case the loop goes on waiting.
            if (SDL_WaitEventTimeout(&ev, 100)) {
                Translate(ev, nullptr);
                PumpSdlEvents();
            }
        } else {
            HostSleepMilliseconds(10);
        }
    }
    return out->message != WM_QUIT;
}

// HostDestroyWindow calls this before deleting the window, so that no queued message is left
// pointing to it.
void HostDropMessagesFor(const HostWindow* window)
{
    auto& queue = Queue();
    for (auto it = queue.begin(); it != queue.end();) {
        // Erasing invalidates the iterator, so the loop continues from the one erase returns.
        it = it->window == window ? queue.erase(it) : it + 1;
    }
}

void HostClearMessages() { Queue().clear(); }

void HostInjectWindowEvent(HostWindow* window, HostWindowEvent event)
{
    if (!window) {
        return;
    }
    uint32_t id = window->sdl ? SDL_GetWindowID(window->sdl) : 0;
    SDL_Event ev{};
    // This is a key press, not a window event, so it goes through the keyboard case of Translate.
    // Only the press posts the command; the release lets the input layer see the key come up.
    if (event == HostWindowEvent::AltF4) {
        ev.type = SDL_KEYDOWN;
        ev.key.windowID = id;
        ev.key.keysym.sym = SDLK_F4;
        ev.key.keysym.scancode = SDL_SCANCODE_F4;
        ev.key.keysym.mod = KMOD_LALT;
        ev.key.state = SDL_PRESSED;
        Inject(window, ev);
        ev.type = SDL_KEYUP;
        ev.key.state = SDL_RELEASED;
        Inject(window, ev);
        return;
    }
    ev.type = SDL_WINDOWEVENT;
    ev.window.windowID = id;
    switch (event) {
    case HostWindowEvent::Close:
        ev.window.event = SDL_WINDOWEVENT_CLOSE;
        break;
    case HostWindowEvent::FocusGained:
        ev.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
        break;
    case HostWindowEvent::FocusLost:
        ev.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        break;
    case HostWindowEvent::Minimized:
        ev.window.event = SDL_WINDOWEVENT_MINIMIZED;
        break;
    case HostWindowEvent::Restored:
        ev.window.event = SDL_WINDOWEVENT_RESTORED;
        break;
    case HostWindowEvent::Moved:
        // With the window at 100, 50 this asks for 108, 58. It returns because the move injects
        // its own event, and the Inject below would send a second one with no kind set.
        HostInjectWindowMove(window, window->rect.left + 8, window->rect.top + 8);
        return;
    case HostWindowEvent::Exposed:
        ev.window.event = SDL_WINDOWEVENT_EXPOSED;
        break;
    // Handled above; listed so that the switch names each enumerator.
    case HostWindowEvent::AltF4:
        break;
    }
    Inject(window, ev);
}

void HostInjectWindowMove(HostWindow* window, int32_t x, int32_t y)
{
    if (!window) {
        return;
    }
    SDL_Event ev{};
    ev.type = SDL_WINDOWEVENT;
    ev.window.windowID = window->sdl ? SDL_GetWindowID(window->sdl) : 0;
    ev.window.event = SDL_WINDOWEVENT_MOVED;
    ev.window.data1 = x;
    ev.window.data2 = y;
    Inject(window, ev);
}

void HostInjectMouseMotion(HostWindow* window, int32_t x, int32_t y)
{
    if (!window) {
        return;
    }
    // The position is already in back-buffer pixels, so no SDL event is made. The cursor must be
    // set before PostMotion, which reads it back for the message.
    HostInputSetCursor(x, y);
    PostMotion(window);
}
