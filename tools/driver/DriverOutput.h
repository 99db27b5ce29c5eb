// The files a run writes as it goes (--record, --call-log, --audio-record):
// opened only once the options are good and the game has started, written
// under a temporary name beside the one asked for and moved onto it whole at
// the end, so that a refused command, a failed start or a failed write leaves
// what stood under that name as it was. A name that is a device or a named
// pipe (such as /dev/full or /dev/stderr) is written straight; a link is
// followed, so a name such as /dev/stdout that leads to a plain file is that
// file, replaced whole at the end like any other.
#pragma once

#include <fstream>
#include <string>

struct DriverOutput {
    std::string path;             // the name asked for; empty when the file was not asked for
    std::string writing;          // the name being written: the temporary, or the path itself
    std::ofstream* out = nullptr; // the stream the run writes through
};

// Opens the output; false, with why, when it cannot be.
bool OpenDriverOutput(DriverOutput& file, std::ios::openmode mode, std::string* why);

// Closes an open output and moves it onto its name. False, with why, when any
// of it could not be written; the temporary is then removed and the name
// keeps what it held.
bool FinishDriverOutput(DriverOutput& file, std::string* why);

// Closes an output that is not to be kept (the run did not start) and
// removes its temporary; the name keeps what it held.
void DiscardDriverOutput(DriverOutput& file);
