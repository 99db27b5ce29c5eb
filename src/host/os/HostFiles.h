// Files as the game names them: backslashed, mixed-case asset names such as
// "data\Cmn\sky.tpk" resolve against the working directory, with backslashes
// turned into slashes and each path component matched without case.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The real path of a game file name. A component that matches no entry
// case-insensitively is kept as written (so a file about to be created gets
// the name the game gave it). Names that climb out of the working directory
// ("..") or are absolute resolve to an empty string.
std::string HostResolvePath(const std::string& gameName);

bool HostFileExists(const std::string& gameName);

// Reads a whole file. Fails (returns false) on a missing file, a read error,
// or a file larger than maxBytes.
bool HostReadFile(const std::string& gameName, std::vector<uint8_t>& out, size_t maxBytes = 256u << 20);

// Every HostReadFile call goes to the hook as well while one is set (null to
// clear), with the resolved path and whether the whole file was read.
using HostFileReadHook = void (*)(const std::string& path, bool read);
void HostSetFileReadHook(HostFileReadHook hook);

// The last game file that could not be used, and why: HostReadFile notes
// what it could not read (missing, unreadable, too large), and the readers of
// the game's formats what they refused in a file they read. The fatal error
// box's report names it, so that a player or a packager knows what to mend.
void HostNoteFileProblem(const std::string& gameName, const std::string& why);
// "NAME: WHY", or empty when no file failed yet.
std::string HostLastFileProblem();

// Files above this size are refused by every reader of game data.
constexpr size_t HOST_MAX_FILE_BYTES = 256u << 20;
