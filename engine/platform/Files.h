#pragma once
// File access for everything the game keeps. Writes are atomic: the bytes go to a temporary file
// in the same folder, are flushed to disk and renamed over the old file, so a crash or a full disk
// never leaves a half-written file in place of a good one. Reads check the size before trusting it.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

using Bytes = std::vector<uint8_t>;

class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace Files {

inline constexpr uint64_t DefaultReadLimit = 256ull << 20;

// Atomic replace. Creates missing parent folders. Throws FileError and leaves the old file intact.
void WriteAllBytes(const std::filesystem::path& path, const void* data, size_t size);
inline void WriteAllBytes(const std::filesystem::path& path, const Bytes& data) {
    WriteAllBytes(path, data.data(), data.size());
}
void WriteAllText(const std::filesystem::path& path, std::string_view text);

// Throws FileError when missing, unreadable or larger than `limit`.
Bytes ReadAllBytes(const std::filesystem::path& path, uint64_t limit = DefaultReadLimit);
// UTF-8 text; a leading byte-order mark is dropped.
std::string ReadAllText(const std::filesystem::path& path, uint64_t limit = DefaultReadLimit);
std::optional<std::string> TryReadAllText(const std::filesystem::path& path,
                                          uint64_t limit = DefaultReadLimit);

bool Exists(const std::filesystem::path& path);
// Removes a file; a missing one is not an error.
void Delete(const std::filesystem::path& path);

// Removes, below `folder` (a few levels deep), the temporary files WriteAllBytes leaves behind when
// a process is killed mid-write ("<name>.tmp<pid>_<n>" of a process that no longer runs).
// Returns how many went; errors are ignored (the folder may not exist yet).
size_t RemoveStaleTemporaries(const std::filesystem::path& folder);
// Whether `name` has the form of one of those temporary files; `pid` receives the writer's id.
bool IsTemporaryName(const std::string& name, long* pid = nullptr);

// Test hook: called with the temporary path just before the rename; throwing from it simulates a
// crash or a full disk at the worst moment.
void SetBeforeRenameHookForTests(std::function<void(const std::filesystem::path&)> hook);

}  // namespace Files
}  // namespace Engine
