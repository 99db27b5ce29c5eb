#include "host/os/HostFileWrite.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "host/os/HostFiles.h"

namespace {

// The folder that holds path, for flushing its entries after a rename.
std::string FolderOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
}

// Makes a new or moved entry of the folder last through a power cut; its
// failure undoes nothing.
void FlushFolderOf(const std::string& path)
{
    int dir = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

constexpr size_t kPieceBytes = 64u << 10;

// Reads up to size bytes, fewer only at the end of the file; -1 on an error.
ssize_t ReadPiece(int fd, uint8_t* into, size_t size)
{
    size_t got = 0;
    while (got < size) {
        ssize_t n = ::read(fd, into + got, size - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return -1;
        }
        if (n == 0) {
            break;
        }
        got += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(got);
}

bool WriteAll(int fd, const uint8_t* p, size_t left)
{
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Copies the open file src into dst, a path that must not exist yet.
int CopyInto(int src, const std::string& dst)
{
    int out = ::open(dst.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (out < 0) {
        return errno == EEXIST ? 0 : -1;
    }
    std::vector<uint8_t> piece(kPieceBytes);
    bool ok = true;
    while (ok) {
        ssize_t n = ReadPiece(src, piece.data(), piece.size());
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        ok = WriteAll(out, piece.data(), static_cast<size_t>(n));
    }
    ok = ok && ::fsync(out) == 0;
    if (::close(out) != 0) {
        ok = false;
    }
    if (!ok) {
        ::unlink(dst.c_str());
    }
    return ok ? 1 : -1;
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
    bool ok = WriteAll(fd, static_cast<const uint8_t*>(data), size);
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
    FlushFolderOf(dst);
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

int HostKeepFileCopy(const std::string& from, const std::string& to, size_t maxCopyBytes)
{
    std::string src = HostResolvePath(from);
    std::string dst = HostResolvePath(to);
    if (src.empty() || dst.empty()) {
        return -1;
    }
    struct stat target;
    if (::lstat(dst.c_str(), &target) == 0) {
        return 0;
    }
    int kept = -1;
    // Opened without waiting, so that a pipe or a device under the name
    // never holds the caller up.
    int in = ::open(src.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat st;
    bool copy =
        in >= 0 && ::fstat(in, &st) == 0 && S_ISREG(st.st_mode) && static_cast<uint64_t>(st.st_size) <= maxCopyBytes;
    if (copy) {
        kept = CopyInto(in, dst);
    }
    if (in >= 0) {
        ::close(in);
    }
    if (kept < 0) {
        // A second name that fails when the name is taken, then the first
        // name dropped: the bytes are never read, nor anything replaced.
        if (::link(src.c_str(), dst.c_str()) != 0) {
            return errno == EEXIST ? 0 : -1;
        }
        if (::unlink(src.c_str()) != 0) {
            ::unlink(dst.c_str());
            return -1;
        }
        kept = 1;
    }
    FlushFolderOf(dst);
    return kept;
}

bool HostFilesEqual(const std::string& a, const std::string& b)
{
    std::string pathA = HostResolvePath(a);
    std::string pathB = HostResolvePath(b);
    if (pathA.empty() || pathB.empty()) {
        return false;
    }
    int fa = ::open(pathA.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fa < 0) {
        return false;
    }
    int fb = ::open(pathB.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fb < 0) {
        ::close(fa);
        return false;
    }
    struct stat sa, sb;
    bool equal = ::fstat(fa, &sa) == 0 && ::fstat(fb, &sb) == 0 && S_ISREG(sa.st_mode) && S_ISREG(sb.st_mode);
    bool decided = false;
    if (equal && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino) {
        decided = true;
    } else if (equal && sa.st_size != sb.st_size) {
        equal = false;
    }
    std::vector<uint8_t> pieceA(equal && !decided ? kPieceBytes : 0);
    std::vector<uint8_t> pieceB(pieceA.size());
    while (equal && !decided) {
        ssize_t na = ReadPiece(fa, pieceA.data(), pieceA.size());
        ssize_t nb = ReadPiece(fb, pieceB.data(), pieceB.size());
        if (na < 0 || nb < 0 || na != nb) {
            equal = false;
        } else if (na == 0) {
            decided = true;
        } else {
            equal = std::memcmp(pieceA.data(), pieceB.data(), static_cast<size_t>(na)) == 0;
        }
    }
    ::close(fa);
    ::close(fb);
    return equal;
}
