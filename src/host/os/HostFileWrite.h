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
