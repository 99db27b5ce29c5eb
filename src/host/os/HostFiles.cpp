/*
 * Maps game file names to host paths and reads files whole into memory. HostResolvePath refuses
 * some names outright, splits the rest at either slash and looks each component up in the
 * directory resolved so far; an empty result means there is no usable path. The exists check and
 * the read both start from that result. A failed read leaves its reason in one shared string,
 * under a mutex, where the next failure replaces it.
 */
#include "host/os/HostFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>

namespace {

// Empty components are dropped, so "data//Cmn\sky.tpk\" gives "data", "Cmn" and "sky.tpk".
std::vector<std::string> SplitComponents(const std::string& name)
{
    std::vector<std::string> parts;
    std::string cur;
    for (char c : name) {
        if (c == '\\' || c == '/') {
            if (!cur.empty()) {
                parts.push_back(cur);
            }
            cur.clear();
        } else {
            cur.push_back(c);
        }
    }
    if (!cur.empty()) {
        parts.push_back(cur);
    }
    return parts;
}

// The entry of dir whose name equals want without case; an exact match wins.
std::string MatchEntry(const std::string& dir, const std::string& want)
{
    struct stat st;
    // dir is empty for the first component, which belongs to the working directory; joining with a
    // slash there would make the path absolute.
    std::string exact = dir.empty() ? want : dir + "/" + want;
    if (stat(exact.c_str(), &st) == 0) {
        return want;
    }
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (!d) {
        return want;
    }
    std::string found = want;
    while (dirent* e = readdir(d)) {
        // When several entries differ only in case, the first one readdir returns is taken, in
        // whatever order the file system lists them.
        if (strcasecmp(e->d_name, want.c_str()) == 0) {
            found = e->d_name;
            break;
        }
    }
    closedir(d);
    return found;
}

HostFileReadHook g_ReadHook = nullptr;

std::mutex g_ProblemMutex;
std::string g_Problem;

// Reads the whole file; false with why when it cannot.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out, size_t maxBytes, std::string* why)
{
    // Opened without blocking, so that a pipe or a device under a game file's
    // name is refused below instead of waiting for a writer.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *why = errno == ENOENT ? "missing" : std::string("cannot be opened: ") + std::strerror(errno);
        return false;
    }
    struct stat st;
    // Asks the open descriptor, not the path, so the type and size are those of the file that is
    // read below.
    const bool stated = fstat(fd, &st) == 0;
    if (!stated || !S_ISREG(st.st_mode) || static_cast<uint64_t>(st.st_size) > maxBytes) {
        *why = !stated                ? std::string("cannot be read: ") + std::strerror(errno)
               : !S_ISREG(st.st_mode) ? std::string("not a plain file")
                                      : "larger than the " + std::to_string(maxBytes) + " bytes it may have";
        ::close(fd);
        return false;
    }
    out.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    int readError = 0;
    // read may deliver less than asked, so each round goes on at got: 10000 bytes arriving as 4096
    // and 5904 take two rounds. An empty file takes none and succeeds.
    while (got < out.size()) {
        ssize_t n = ::read(fd, out.data() + got, out.size() - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            // Zero bytes means the file ended before its stated size; readError then stays 0,
            // which selects the "shorter" reason. errno is kept here because close may change it.
            readError = n < 0 ? errno : 0;
            break;
        }
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    if (got != out.size()) {
        *why = readError != 0 ? std::string("cannot be read: ") + std::strerror(readError) : "shorter than it said";
        out.clear();
        return false;
    }
    return true;
}

} // namespace

void HostSetFileReadHook(HostFileReadHook hook) { g_ReadHook = hook; }

std::string HostResolvePath(const std::string& gameName)
{
    // Tested before the split, which would drop a leading slash and make an absolute name look
    // relative. The colon catches drive names such as "C:\data".
    if (gameName.empty() || gameName[0] == '/' || gameName[0] == '\\' || gameName.find(':') != std::string::npos) {
        return {};
    }
    std::string path;
    for (const std::string& part : SplitComponents(gameName)) {
        // Refused even where the path would stay inside, as in "data/../data/sky.tpk".
        if (part == "..") {
            return {};
        }
        if (part == ".") {
            continue;
        }
        // The next lookup needs the spelling on disk: with "Data/Cmn" there, "data\cmn" gives
        // "Data" first, and "cmn" is then searched in "Data".
        std::string entry = MatchEntry(path, part);
        path = path.empty() ? entry : path + "/" + entry;
    }
    return path;
}

bool HostFileExists(const std::string& gameName)
{
    std::string path = HostResolvePath(gameName);
    struct stat st;
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool HostReadFile(const std::string& gameName, std::vector<uint8_t>& out, size_t maxBytes)
{
    out.clear();
    std::string path = HostResolvePath(gameName);
    if (path.empty()) {
        return false;
    }
    std::string why;
    bool read = ReadWholeFile(path, out, maxBytes, &why);
    if (!read) {
        HostNoteFileProblem(gameName, why);
    }
    // Called after the problem is noted and its lock released, so a hook may ask
    // HostLastFileProblem for the reason.
    if (g_ReadHook) {
        g_ReadHook(path, read);
    }
    return read;
}

void HostNoteFileProblem(const std::string& gameName, const std::string& why)
{
    std::lock_guard<std::mutex> lock(g_ProblemMutex);
    g_Problem = gameName + ": " + why;
}

std::string HostLastFileProblem()
{
    // The copy is made under the lock, so the caller holds a string that no later failure can
    // change.
    std::lock_guard<std::mutex> lock(g_ProblemMutex);
    return g_Problem;
}
