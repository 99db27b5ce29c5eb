// The driver's script: actions at frame numbers, one action a line
// ("<frame> <action> <arguments>"). DriverScriptHelp() lists every action
// with its arguments, as driver --help prints it. The frame numbers count
// frame steps, except that a wait holds its script's count until its state
// is reached; each --script file counts its frames on its own (the --at
// actions form one more).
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
// Every action a script takes, a line each with its arguments and what it
// does (the key names among them), as driver --help prints them.
std::string DriverScriptHelp();
