/*
 * Takes a non-blocking exclusive flock on a file in the folder and keeps its descriptor open,
 * because the lock lasts as long as the descriptor. The destructor releases it by closing, and the
 * file itself stays.
 */
#include "engine/platform/FolderLock.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace Engine {

FolderLock::~FolderLock() {
    if (_fd >= 0) ::close(_fd);
}

FolderLock::Result FolderLock::Acquire(const std::filesystem::path& folder, std::string& error) {
    // Once held, a further call succeeds without looking at `folder`.
    if (_fd >= 0) return Result::Held;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const auto path = folder / FileName;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot open " + path.string() + ": " + std::strerror(errno);
        return Result::Unavailable;
    }
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        // Saved because close may change errno.
        int e = errno;
        ::close(fd);
        if (e == EWOULDBLOCK) return Result::HeldElsewhere;
        error = "cannot lock " + path.string() + ": " + std::strerror(e);
        return Result::Unavailable;
    }
    _fd = fd;
    return Result::Held;
}

}  // namespace Engine
