/*
 * Picks where an output's bytes go while the run lasts and settles the name at the end.
 * OpenDriverOutput stores the name in use in writing; FinishDriverOutput and DiscardDriverOutput
 * compare it with the resolved path: when the two differ there is a temporary to rename or remove,
 * when they match there is none. Both closing calls do nothing on a stream that is not open.
 */
#include "DriverOutput.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The file the name stands for: a link is followed, so that the temporary
// lies beside what the link names and the link itself stays.
std::string TargetOf(const std::string& path)
{
    std::error_code ec;
    if (std::filesystem::is_symlink(path, ec)) {
        std::filesystem::path target = std::filesystem::weakly_canonical(path, ec);
        if (!ec) {
            return target.string();
        }
    }
    return path;
}

} // namespace

bool OpenDriverOutput(DriverOutput& file, std::ios::openmode mode, std::string* why)
{
    const std::string target = TargetOf(file.path);
    struct stat st;
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) {
        *why = "it is a folder";
        return false;
    }
    if (exists && !S_ISREG(st.st_mode)) {
        file.writing = target;
        file.out->open(target, mode | std::ios::out);
        if (!*file.out) {
            *why = std::strerror(errno);
            return false;
        }
        return true;
    }
    std::vector<char> name(target.begin(), target.end());
    const char suffix[] = ".partXXXXXX";
    // sizeof counts the closing zero byte, so the buffer ends as a C string: "a.txt" becomes
    // "a.txt.partXXXXXX" plus the zero that mkstemp needs.
    name.insert(name.end(), suffix, suffix + sizeof(suffix));
    int fd = ::mkstemp(name.data());
    if (fd < 0) {
        *why = std::strerror(errno);
        return false;
    }
    // mkstemp makes the file for its owner only; the finished one has the
    // mode any new file of the user gets.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, exists ? (st.st_mode & 07777) : (0666 & ~mask));
    ::close(fd);
    // mkstemp has replaced the X's inside this buffer, so it now holds the real name.
    file.writing = name.data();
    file.out->open(file.writing, mode | std::ios::out | std::ios::trunc);
    if (!*file.out) {
        *why = std::strerror(errno);
        std::remove(file.writing.c_str());
        file.writing.clear();
        return false;
    }
    return true;
}

bool FinishDriverOutput(DriverOutput& file, std::string* why)
{
    if (!file.out->is_open()) {
        return true;
    }
    // Cleared so that an error left by earlier code is not reported as this one; if it is still 0
    // after a failure, the general text is used.
    errno = 0;
    file.out->flush();
    bool ok = !file.out->fail();
    file.out->close();
    ok = ok && !file.out->fail();
    const std::string target = TargetOf(file.path);
    const bool moved = file.writing != target;
    if (!ok) {
        *why = errno != 0 ? std::strerror(errno) : "a write failed";
        if (moved) {
            std::remove(file.writing.c_str());
        }
        return false;
    }
    // Both names lie in the same folder, so the rename replaces the old file in one step and needs
    // no copying.
    if (moved && std::rename(file.writing.c_str(), target.c_str()) != 0) {
        *why = std::strerror(errno);
        std::remove(file.writing.c_str());
        return false;
    }
    return true;
}

void DiscardDriverOutput(DriverOutput& file)
{
    if (!file.out->is_open()) {
        return;
    }
    file.out->close();
    if (file.writing != TargetOf(file.path)) {
        std::remove(file.writing.c_str());
    }
}
