// Writing files so that a crash or a full disk never leaves a half-written
// file in place of a good one: write a new file, flush it to the disk, then
// move it over the old name in one step. Names are game names, resolved in
// the working directory like every other game file (HostResolvePath).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Creates or truncates the file and writes all size bytes to it. Returns
// false if the file cannot be created or any byte cannot be written or the
// file cannot be closed.
bool HostWriteWholeFile(const std::string& gameName, const void* data, size_t size);

// Flushes the file's contents to the disk. Returns false on failure.
bool HostFlushFile(const std::string& gameName);

// Moves the file from onto the name to in one step (the old file of that
// name, if any, is replaced), then flushes the folder entry. Returns false
// if the move failed; to is then untouched.
bool HostReplaceFile(const std::string& from, const std::string& to);

// Removes the file. Returns true when it no longer exists.
bool HostDeleteFile(const std::string& gameName);

// Keeps the file under the name to, which must not exist yet. A plain
// file of at most maxCopyBytes that can be read is copied (created
// exclusively, written in small pieces and flushed; a copy rather than a
// second link, so that writing the file in place later leaves the copy as it
// was) and left as it is; anything larger, unreadable or not a plain file is
// moved to the name instead, at once and without reading it. Returns 1 when
// to holds the file, 0 when the name to is taken (nothing is changed), -1 on
// any other failure (from is then as it was).
int HostKeepFileCopy(const std::string& from, const std::string& to, size_t maxCopyBytes);

// Whether two files hold the same bytes (true for two names of one file).
// False when either cannot be read or is not a plain file (never waits on a
// pipe or a device). Reads in small pieces, whatever the sizes.
bool HostFilesEqual(const std::string& a, const std::string& b);
