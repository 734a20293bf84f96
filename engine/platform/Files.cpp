/*
 * Reads and writes whole files, reporting failures as FileError, and cleans up after writers that
 * died. WriteAllBytes fills a uniquely named temporary file, syncs it, renames it over the target
 * and then syncs the folder. The temporary name carries the writer's process id, which
 * IsTemporaryName parses and RemoveStaleTemporaries uses to spare files whose writer still runs,
 * so the three must agree on the format.
 */
#include "engine/platform/Files.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <mutex>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace Engine::Files {

namespace {
std::mutex g_hookMutex;
std::function<void(const std::filesystem::path&)> g_beforeRename;
// Together with the process id this keeps temporary names distinct between threads and processes.
std::atomic<uint64_t> g_tempCounter{0};

std::string ErrnoText() { return std::strerror(errno); }

// A write may take fewer bytes than asked: if 6 of 10 go out, the pointer moves by 6 and the loop
// sends the other 4. A signal that interrupts the call just repeats it.
void WriteFd(int fd, const void* data, size_t size, const std::filesystem::path& tmp) {
    auto* p = static_cast<const uint8_t*>(data);
    while (size > 0) {
        ssize_t n = ::write(fd, p, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw FileError("write " + tmp.string() + ": " + ErrnoText());
        }
        p += n;
        size -= size_t(n);
    }
}
}  // namespace

void WriteAllBytes(const std::filesystem::path& path, const void* data, size_t size) {
    std::error_code ec;
    // The error is ignored here because a folder that could not be made shows up when the open
    // fails.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    auto tmp = path;
    tmp += ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(g_tempCounter++);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw FileError("open " + tmp.string() + ": " + ErrnoText());
    try {
        WriteFd(fd, data, size, tmp);
        // Must come before the rename, or after a power loss the final name could point at data
        // that never reached the disk.
        if (::fsync(fd) != 0) throw FileError("fsync " + tmp.string() + ": " + ErrnoText());
        if (::close(fd) != 0) {
            // Cleared so the handler below does not close the descriptor again; its number may by
            // then belong to another thread's file.
            fd = -1;
            throw FileError("close " + tmp.string() + ": " + ErrnoText());
        }
        fd = -1;
        std::function<void(const std::filesystem::path&)> hook;
        {
            // Copied under the lock but called outside it, so the hook itself may replace the
            // hook.
            std::lock_guard lock(g_hookMutex);
            hook = g_beforeRename;
        }
        if (hook) hook(tmp);
        if (::rename(tmp.c_str(), path.c_str()) != 0)
            throw FileError("rename " + path.string() + ": " + ErrnoText());
    } catch (...) {
        if (fd >= 0) ::close(fd);
        std::filesystem::remove(tmp, ec);
        throw;
    }
    // Make the rename itself durable.
    if (path.has_parent_path()) {
        // Best effort: the new content is already in place, so a failure here is not reported.
        int dfd = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dfd >= 0) {
            ::fsync(dfd);
            ::close(dfd);
        }
    }
}

void WriteAllText(const std::filesystem::path& path, std::string_view text) {
    WriteAllBytes(path, text.data(), text.size());
}

Bytes ReadAllBytes(const std::filesystem::path& path, uint64_t limit) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw FileError("cannot open " + path.string());
    in.seekg(0, std::ios::end);
    auto end = in.tellg();
    if (end < 0) throw FileError("cannot read " + path.string());
    uint64_t size = uint64_t(end);
    // Checked before the buffer is allocated, so an oversized file costs no memory. A file of
    // exactly `limit` bytes passes.
    if (size > limit)
        throw FileError(path.string() + " is " + std::to_string(size) + " bytes, over the limit of " +
                        std::to_string(limit));
    in.seekg(0);
    Bytes out(size);
    if (size && !in.read(reinterpret_cast<char*>(out.data()), std::streamsize(size)))
        throw FileError("short read of " + path.string());
    return out;
}

std::string ReadAllText(const std::filesystem::path& path, uint64_t limit) {
    Bytes b = ReadAllBytes(path, limit);
    size_t skip = (b.size() >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) ? 3 : 0;
    return std::string(b.begin() + long(skip), b.end());
}

// Only FileError becomes an empty result; other exceptions, such as running out of memory, pass
// through.
std::optional<std::string> TryReadAllText(const std::filesystem::path& path, uint64_t limit) {
    try {
        return ReadAllText(path, limit);
    } catch (const FileError&) {
        return std::nullopt;
    }
}

bool Exists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

void Delete(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
    if (ec) throw FileError("delete " + path.string() + ": " + ec.message());
}

// For "save.json.tmp4321_7", `rest` is "4321_7" and the pid is 4321. Both numbers need at least
// one digit, something must precede ".tmp", and a second underscore fails the digit check.
bool IsTemporaryName(const std::string& name, long* pid) {
    auto at = name.rfind(".tmp");
    if (at == std::string::npos || at == 0) return false;
    auto rest = name.substr(at + 4);
    auto underscore = rest.find('_');
    if (underscore == 0 || underscore == std::string::npos || underscore + 1 == rest.size()) return false;
    for (size_t i = 0; i < rest.size(); ++i)
        if (i != underscore && (rest[i] < '0' || rest[i] > '9')) return false;
    // Nine digits at most keep the pid within 32 bits, so stol cannot overflow.
    if (underscore > 9) return false;
    if (pid) *pid = std::stol(rest.substr(0, underscore));
    return true;
}

// Signal 0 delivers nothing and only asks whether the process exists; EPERM means it does, under
// another user. A pid of 0 is not asked about, since kill would take it as the caller's own
// process group.
size_t RemoveStaleTemporaries(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    size_t removed = 0;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        if (it.depth() > 4) {
            it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file(ec) || it->is_symlink(ec)) continue;
        long pid = 0;
        if (!IsTemporaryName(it->path().filename().string(), &pid)) continue;
        // A writer that still runs (this process, or another copy of the game) keeps its file.
        if (pid == long(::getpid()) || (pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM))) continue;
        // Separate from `ec`, which the loop tests, so one failed removal does not end the walk.
        std::error_code rm;
        if (fs::remove(it->path(), rm)) ++removed;
    }
    return removed;
}

void SetBeforeRenameHookForTests(std::function<void(const std::filesystem::path&)> hook) {
    std::lock_guard lock(g_hookMutex);
    g_beforeRename = std::move(hook);
}

}  // namespace Engine::Files
