#pragma once
// An exclusive hold on a folder for the life of the process: an flock on a lock file inside it,
// so two games never share one data folder and lose each other's updates. The kernel drops the
// lock when the process ends, however it ends, so a kill never leaves the folder locked.

#include <filesystem>
#include <string>

namespace Engine {

class FolderLock {
public:
    enum class Result { Held, HeldElsewhere, Unavailable };

    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Creates the folder and its lock file when missing. HeldElsewhere: another process holds it.
    // Unavailable: the file cannot be made (a read-only folder); `error` says why.
    Result Acquire(const std::filesystem::path& folder, std::string& error);
    bool held() const { return _fd >= 0; }

    static constexpr const char* FileName = ".lock";

private:
    int _fd = -1;
};

}  // namespace Engine
