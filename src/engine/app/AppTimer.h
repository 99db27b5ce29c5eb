// The application timer: seconds on the performance counter, with a base
// time, a stop time and an elapsed-time mark. One timer for the whole
// program; the shell starts and stops it and reads it in the frame step.
#pragma once

enum AppTimerCommand {
    APPTIMER_RESET = 0,
    APPTIMER_START = 1,
    APPTIMER_STOP = 2,
    APPTIMER_ADVANCE = 3,
    APPTIMER_ABSOLUTE = 4,
    APPTIMER_APPTIME = 5,
    APPTIMER_ELAPSED = 6,
};

// Runs a command; returns its seconds, 0 for the commands that return
// nothing, and -1 for an unknown command.
double AppTimer(int command);
