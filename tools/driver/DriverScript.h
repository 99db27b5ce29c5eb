// The driver's script: actions at frame numbers. One action a line:
//   <frame> key <name|code> down|up     a key by name (RETURN, ESCAPE, ...) or DirectInput code
//   <frame> tap <name|code>             down at the frame, up two frames later
//   <frame> button <0-3> down|up        a mouse button
//   <frame> mouse <dx> <dy>             relative mouse motion
//   <frame> cursor <x> <y>              the cursor to a client position
//   <frame> wheel <delta>
//   <frame> command <id>                a window command by number (APP_COMMAND_TOGGLE_WINDOWED 40003,
//                                       APP_COMMAND_QUIT_AT_ONCE 40006, APP_COMMAND_DEFAULT_FULLSCREEN 40007,
//                                       APP_COMMAND_WINDOW_SIZE 40008)
//   <frame> close | altf4 | focus-lost | focus-gained | minimize | restore | move | expose
//   <frame> move-to <x> <y>             the window moved to a place on the desktop
//   <frame> shot <file.png>             a screenshot of the back buffer after the frame step
//   <frame> shot-window <file.png>      what the frame step's present put into the window
//                                       (the GL backend in a real window; the cursor shows)
//                                       Either shot is written as binary PPM for a name ending in .ppm.
//   <frame> memory [label]              prints the process's resident memory after the frame
//                                       step, with the back buffer's size, the screen mode and
//                                       the label (one word)
//   <frame> lure                        prints where the current lure stands on the screen after
//                                       the frame step ("driver: lure X Y", fractions of the
//                                       back buffer's width and height; "lure behind", "lure none")
//   <frame> boat                        prints where the outing's boat lies after the frame step
//                                       ("driver: boat X Z H", H its heading in radians from +z
//                                       towards +x; "boat none")
//   <frame> wait flow <FLOW_NAME|number>   the script stops until the flow is in that state,
//   <frame> wait stage <name|number>       the stage in that stage state (the trace's names:
//                                          timed-play, free-play, pause-menu, results-board, ...),
//   <frame> wait phase <name|number>       the stage's play in that phase (boat-and-aim,
//                                          retrieve, strike-window, fight, catch-shown, ...),
//   <frame> wait view <0|1>                or the stage's camera above (0) or under (1) the
//                                       water; the frames of the
//                                       actions after a wait count on from where it was met.
//                                       Each --script file counts its frames on its own, so a
//                                       wait holds only the file it stands in (the --at actions
//                                       form one more)
// Blank lines and lines starting with # are skipped.
// A recording (the driver's --record) is such a script, one line for each
// input, without waits: played back, it gives the game the same input at the
// same frame steps.
#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

struct DriverAction {
    uint64_t frame = 0;
    std::string verb;
    std::string text; // key name, file name, what a wait waits for (flow, stage, phase, view), a label
    int32_t a = 0;
    int32_t b = 0;
    int32_t track = 0; // the script the action came from; each counts its own frames
};

// A flow state by its name (FLOW_TITLE) or number; -1 for neither.
int32_t FlowStateFromName(const std::string& name);
const char* FlowStateName(int32_t state);

// Parses one line; false with a reason for a line that is not an action.
bool ParseDriverLine(const std::string& line, std::vector<DriverAction>* out, std::string* error);
// Parses a whole script into actions of one track; false with the line's
// number and the reason at the first line that is not an action.
bool ParseDriverScript(std::istream& in, int32_t track, std::vector<DriverAction>* out, std::string* error);
// The line that ParseDriverLine reads back as the same action (keys by name
// where they have one).
std::string FormatDriverLine(const DriverAction& act);
