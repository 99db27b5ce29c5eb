/*
 * Turns script text into DriverAction entries and entries back into text. ParseDriverScript feeds
 * its lines to ParseDriverLine, which reads the frame and the verb, checks the arguments that verb
 * takes and appends the result; FormatDriverLine writes an entry in the same form. Both directions
 * use the same name tables and fall back to plain numbers where a value has no name. Apart from
 * those constant tables the functions share no state, so they can be called in any order.
 */
#include "DriverScript.h"

#include <cstdlib>
#include <sstream>

#include "host/input/DInputKeys.h"
#include "stage/play/StageTypes.h"

namespace {

struct KeyName {
    const char* name;
    uint8_t dik;
};

// The position in this table is the flow state's number, so the order matters: FLOW_LOGO_MOVIE is
// 0 and FLOW_STAGE is 10. Moving a name changes what both FlowStateFromName and FlowStateName
// return.
const char* const FLOW_NAMES[] = {
    "FLOW_LOGO_MOVIE",      "FLOW_TITLE",      "FLOW_DEMO_STAGE",
    "FLOW_MAIN_MENU",       "FLOW_NAME_ENTRY", "FLOW_DISPLAY_SETTINGS",
    "FLOW_PICTURE_MENU",    "FLOW_CONDITIONS", "FLOW_RANK_SELECT",
    "FLOW_SPOT_SELECT",     "FLOW_STAGE",      "FLOW_SAVE_THEN_MENU",
    "FLOW_SAVE_THEN_TITLE", "FLOW_LOAD",       "FLOW_ENDING",
    "FLOW_CLOSING_PICTURE",
};
constexpr int32_t FLOW_NAME_COUNT = static_cast<int32_t>(sizeof(FLOW_NAMES) / sizeof(FLOW_NAMES[0]));

// Searched by name when parsing and by code when formatting, and listed in the help. A key left
// out of it can still be given by its number.
const KeyName KEY_NAMES[] = {
    {"ESCAPE", DIK_ESCAPE},
    {"RETURN", DIK_RETURN},
    {"SPACE", DIK_SPACE},
    {"TAB", DIK_TAB},
    {"UP", DIK_UP},
    {"DOWN", DIK_DOWN},
    {"LEFT", DIK_LEFT},
    {"RIGHT", DIK_RIGHT},
    {"Z", DIK_Z},
    {"X", DIK_X},
    {"C", DIK_C},
    {"V", DIK_V},
    {"A", DIK_A},
    {"S", DIK_S},
    {"D", DIK_D},
    {"W", DIK_W},
    {"NUMPAD2", DIK_NUMPAD2},
    {"NUMPAD4", DIK_NUMPAD4},
    {"NUMPAD6", DIK_NUMPAD6},
    {"NUMPAD8", DIK_NUMPAD8},
    {"BACK", DIK_BACK},
};

// Tries the names first, matching case, then a number. On failure *dik keeps its value.
bool KeyCode(const std::string& name, int32_t* dik)
{
    for (const KeyName& k : KEY_NAMES) {
        if (name == k.name) {
            *dik = k.dik;
            return true;
        }
    }
    char* end = nullptr;
    // Base 0 lets the prefix choose the base: "28" and "0x1C" both give 28, while a leading 0
    // means octal, so "010" gives 8.
    long v = std::strtol(name.c_str(), &end, 0);
    // The whole word must be used up, which rejects "28x", and the code must lie in 1 to 255; 0 is
    // refused as no key.
    if (end && *end == '\0' && !name.empty() && v > 0 && v < 256) {
        *dik = static_cast<int32_t>(v);
        return true;
    }
    return false;
}

// The decimal fallback has no leading zero, so KeyCode reads the text back as the same code.
std::string KeyText(int32_t dik)
{
    for (const KeyName& k : KEY_NAMES) {
        if (dik == k.dik) {
            return k.name;
        }
    }
    return std::to_string(dik);
}

// Stores 1 for down and 0 for up; any other word fails and leaves *down alone.
bool DownUp(const std::string& word, int32_t* down)
{
    if (word == "down" || word == "up") {
        *down = word == "down";
        return true;
    }
    return false;
}

// A stage state or play phase by the name the trace gives it, or by number.
int32_t StageValueFromName(const std::string& name, const char* (*nameOf)(int32_t), int32_t limit)
{
    // nameOf must give a real string, not null, for each value from 0 to limit - 1, since the
    // result is compared directly with name.
    for (int32_t i = 0; i < limit; ++i) {
        if (name == nameOf(i)) {
            return i;
        }
    }
    char* end = nullptr;
    const long v = std::strtol(name.c_str(), &end, 10);
    // limit bounds only the search by name; a number is accepted up to INT32_MAX. Anything else
    // gives -1, which the wait branch of ParseDriverLine takes as a failure.
    return end && *end == '\0' && !name.empty() && v >= 0 && v <= INT32_MAX ? static_cast<int32_t>(v) : -1;
}

// How a wait names what it waits for: the flow state's or the stage's own name, else the number.
std::string WaitTargetName(const DriverAction& act)
{
    // A view has no names, so it takes the "?" branch and comes out as its number, as in "wait
    // view 1".
    const char* name = act.text == "flow"    ? FlowStateName(act.a)
                       : act.text == "stage" ? StageStateName(act.a)
                       : act.text == "phase" ? PlayPhaseName(act.a)
                                             : "?";
    // A leading '?' is the mark for a value without a name.
    return name[0] != '?' ? name : std::to_string(act.a);
}

} // namespace

int32_t FlowStateFromName(const std::string& name)
{
    for (int32_t i = 0; i < FLOW_NAME_COUNT; ++i) {
        if (name == FLOW_NAMES[i]) {
            return i;
        }
    }
    // Here a number must also be a position in the table, 0 to 15, unlike in StageValueFromName.
    char* end = nullptr;
    long v = std::strtol(name.c_str(), &end, 10);
    if (end && *end == '\0' && !name.empty() && v >= 0 && v < FLOW_NAME_COUNT) {
        return static_cast<int32_t>(v);
    }
    return -1;
}

const char* FlowStateName(int32_t state) { return state >= 0 && state < FLOW_NAME_COUNT ? FLOW_NAMES[state] : "?"; }

// Appends nothing for a blank line, a comment or a bad line, one entry for most actions and two
// for a tap. A true result therefore does not mean that out has grown.
bool ParseDriverLine(const std::string& line, std::vector<DriverAction>* out, std::string* error)
{
    std::istringstream in(line);
    std::string first;
    if (!(in >> first) || first[0] == '#') {
        return true;
    }
    DriverAction act;
    char* end = nullptr;
    act.frame = std::strtoull(first.c_str(), &end, 10);
    // The first word must be a number to its last character: "12a" stops at the 'a' and is
    // refused.
    if (!end || *end != '\0') {
        *error = "not a frame number: " + first;
        return false;
    }
    if (!(in >> act.verb)) {
        *error = "no action";
        return false;
    }
    std::string w1, w2;
    // Stays true for the verbs without arguments and for memory, whose label may be missing.
    bool ok = true;
    if (act.verb == "key") {
        // The && chain stops at the first part that fails, so KeyCode and DownUp see only words
        // that were really read.
        ok = (in >> w1 >> w2) && KeyCode(w1, &act.a) && DownUp(w2, &act.b);
    } else if (act.verb == "tap") {
        ok = (in >> w1) && KeyCode(w1, &act.a);
        if (ok) {
            // A tap is stored as two key entries: "10 tap Z" gives Z down at frame 10, pushed
            // here, and Z up at frame 12, pushed by the common code at the end. The up entry can
            // thus stand before a following line for frame 11, so the list is not sure to be in
            // frame order. FormatDriverLine later writes the pair as two key lines.
            act.verb = "key";
            act.b = 1;
            out->push_back(act);
            act.frame += 2;
            act.b = 0;
        }
    } else if (act.verb == "button") {
        ok = (in >> act.a >> w2) && act.a >= 0 && act.a < 4 && DownUp(w2, &act.b);
    } else if (act.verb == "mouse" || act.verb == "cursor" || act.verb == "move-to") {
        ok = static_cast<bool>(in >> act.a >> act.b);
    } else if (act.verb == "wheel" || act.verb == "command") {
        ok = static_cast<bool>(in >> act.a);
    } else if (act.verb == "wait") {
        // The kind of wait goes into text and its target into a, as a number even when the script
        // gives a name.
        ok = static_cast<bool>(in >> act.text >> w1) &&
             (act.text == "flow" || act.text == "stage" || act.text == "phase" || act.text == "view");
        if (ok && act.text == "flow") {
            act.a = FlowStateFromName(w1);
        } else if (ok && act.text == "stage") {
            act.a = StageValueFromName(w1, StageStateName, STAGE_STATE_LIMIT);
        } else if (ok && act.text == "phase") {
            act.a = StageValueFromName(w1, PlayPhaseName, PLAY_PHASE_COUNT);
        } else if (ok) {
            char* numberEnd = nullptr;
            // A view is given by number only; a word with anything after the digits becomes -1,
            // the same failure value the name lookups return.
            act.a = static_cast<int32_t>(std::strtol(w1.c_str(), &numberEnd, 10));
            if (!numberEnd || *numberEnd != '\0' || w1.empty()) {
                act.a = -1;
            }
        }
        // One test refuses an unknown name, a malformed number and a negative one for all four
        // kinds.
        ok = ok && act.a >= 0;
    } else if (act.verb == "shot" || act.verb == "shot-window") {
        ok = static_cast<bool>(in >> act.text);
    } else if (act.verb == "memory") {
        in >> act.text;
    } else if (act.verb != "lure" && act.verb != "boat" && act.verb != "close" && act.verb != "altf4" &&
               act.verb != "focus-lost" && act.verb != "focus-gained" && act.verb != "minimize" &&
               act.verb != "restore" && act.verb != "move" && act.verb != "expose") {
        *error = "unknown action: " + act.verb;
        return false;
    }
    // Reached before anything was appended for this line, since a tap pushes its first half only
    // once its arguments are good.
    if (!ok) {
        *error = "bad arguments: " + line;
        return false;
    }
    out->push_back(act);
    return true;
}

bool ParseDriverScript(std::istream& in, int32_t track, std::vector<DriverAction>* out, std::string* error)
{
    std::string line;
    int number = 0;
    // Entries already in out may belong to another track, so only those from here on are stamped.
    // With 5 entries present and 3 added, the loop at the end covers 5 to 7.
    const size_t first = out->size();
    while (std::getline(in, line)) {
        // Blank lines and comments count too, so the number in the error matches the line in the
        // script, starting at 1.
        ++number;
        std::string reason;
        if (!ParseDriverLine(line, out, &reason)) {
            std::ostringstream where;
            where << "line " << number << ": " << reason;
            *error = where.str();
            // Entries from the lines before the bad one stay in out, and they have not been given
            // the track.
            return false;
        }
    }
    for (size_t k = first; k < out->size(); ++k) {
        (*out)[k].track = track;
    }
    return true;
}

// Writes one entry as a line that ParseDriverLine can read. The track is not part of the text, and
// a verb without arguments gives just the frame and the verb.
std::string FormatDriverLine(const DriverAction& act)
{
    std::ostringstream line;
    line << act.frame << ' ' << act.verb;
    // Any value of b other than 0 counts as down; only key and button use this word.
    const char* downUp = act.b ? " down" : " up";
    if (act.verb == "key") {
        line << ' ' << KeyText(act.a) << downUp;
    } else if (act.verb == "button") {
        line << ' ' << act.a << downUp;
    } else if (act.verb == "mouse" || act.verb == "cursor" || act.verb == "move-to") {
        line << ' ' << act.a << ' ' << act.b;
    } else if (act.verb == "wheel" || act.verb == "command") {
        line << ' ' << act.a;
    } else if (act.verb == "wait") {
        // Writing the name where there is one gives lines such as "0 wait flow FLOW_TITLE", which
        // parse back to the same number.
        line << ' ' << act.text << ' ' << WaitTargetName(act);
    } else if (act.verb == "shot" || act.verb == "shot-window" || (act.verb == "memory" && !act.text.empty())) {
        line << ' ' << act.text;
    }
    return line.str();
}

std::string DriverScriptHelp()
{
    std::string keys;
    // The key names come from the table itself, so a key added there appears in the help without a
    // change here.
    for (const KeyName& k : KEY_NAMES) {
        // The space goes before a name, and not before the first, so the list has none at either
        // end.
        keys += keys.empty() ? "" : " ";
        keys += k.name;
    }
    return "script actions, one a line \"<frame> <action> <arguments>\" (blank lines and # comments skipped):\n"
           "  key <NAME|code> down|up  a key by name or DirectInput code; the names:\n"
           "                           " +
           keys +
           "\n"
           "  tap <NAME|code>          down at the frame, up two frames later\n"
           "  button <0-3> down|up     a mouse button\n"
           "  mouse <dx> <dy>          relative mouse motion\n"
           "  cursor <x> <y>           the cursor to a back-buffer position\n"
           "  wheel <delta>            the mouse wheel\n"
           "  command <id>             a window command by number: 40003 APP_COMMAND_TOGGLE_WINDOWED,\n"
           "                           40006 APP_COMMAND_QUIT_AT_ONCE, 40007 APP_COMMAND_DEFAULT_FULLSCREEN,\n"
           "                           40008 APP_COMMAND_WINDOW_SIZE\n"
           "  close                    the window's close button\n"
           "  altf4                    Alt+F4\n"
           "  focus-lost               the window loses the focus\n"
           "  focus-gained             the window gains the focus\n"
           "  minimize                 the window is minimised\n"
           "  restore                  the window is restored\n"
           "  move                     the window is moved\n"
           "  move-to <x> <y>          the window moved to a place on the desktop\n"
           "  expose                   the window is to be drawn again\n"
           "  shot <file.png|.ppm>     the back buffer after the frame step\n"
           "  shot-window <file>       what the frame step's present put into the window (GL backend in a\n"
           "                           real window, cursor included)\n"
           "  memory [label]           prints the resident memory, the back buffer's size, the screen mode\n"
           "  lure                     prints \"driver: lure X Y\", the lure's line eye on the screen as\n"
           "                           fractions of the back buffer (\"lure behind\", \"lure none\")\n"
           "  boat                     prints \"driver: boat X Z H\", the boat on the water and its heading\n"
           "                           in radians from +z towards +x (\"boat none\")\n"
           "  wait flow <FLOW_NAME>    holds the script until the flow is in that state,\n"
           "  wait stage <name|N>      the outing's stage state (free-play, pause-menu, results-board, ...),\n"
           "  wait phase <name|N>      its play phase (boat-and-aim, retrieve, strike-window, fight, ...),\n"
           "  wait view <0|1>          or its camera above (0) or under (1) the water; the actions after\n"
           "                           it count on from where it was met (driver --list-states: the names)\n";
}
