#include "host/os/HostFileWrite.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "host/os/HostFiles.h"

namespace {

// The folder that holds path, for flushing its entries after a rename.
std::string FolderOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
}

} // namespace

bool HostWriteWholeFile(const std::string& gameName, const void* data, size_t size)
{
    std::string path = HostResolvePath(gameName);
    if (path.empty()) {
        return false;
    }
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    const uint8_t* p = static_cast<const uint8_t*>(data);
    size_t left = size;
    bool ok = true;
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            ok = false;
            break;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    if (::close(fd) != 0) {
        ok = false;
    }
    return ok;
}

bool HostFlushFile(const std::string& gameName)
{
    std::string path = HostResolvePath(gameName);
    if (path.empty()) {
        return false;
    }
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    bool ok = ::fsync(fd) == 0;
    if (::close(fd) != 0) {
        ok = false;
    }
    return ok;
}

bool HostReplaceFile(const std::string& from, const std::string& to)
{
    std::string src = HostResolvePath(from);
    std::string dst = HostResolvePath(to);
    if (src.empty() || dst.empty() || ::rename(src.c_str(), dst.c_str()) != 0) {
        return false;
    }
    // The rename is done; flushing the folder only makes it last through a
    // power cut, so its failure does not undo the move.
    int dir = ::open(FolderOf(dst).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool HostDeleteFile(const std::string& gameName)
{
    std::string path = HostResolvePath(gameName);
    if (path.empty()) {
        return false;
    }
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}
