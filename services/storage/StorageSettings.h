#pragma once
// The storage keys, read from content/config/storage.json rather than built into the code.
// The shipped values keep files written by earlier builds readable. Every key is checked when
// the settings are read: exactly 8 ASCII characters (the legacy prefix 4, its filler 1).

#include <filesystem>
#include <stdexcept>
#include <string>

namespace Tavo::Storage {

class StorageSettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct StorageSettings {
    std::string runtimeKey;
    std::string dumpKey;
    std::string legacyKeyPrefix;
    std::string legacyKeyFiller;

    // Raises StorageSettingsError naming the file and the member.
    static StorageSettings FromJsonText(const std::string& text, const std::string& origin);
    static StorageSettings LoadFile(const std::filesystem::path& path);
    // content/config/storage.json under the content folder.
    static std::filesystem::path DefaultPath();
    void Validate(const std::string& origin) const;
};

}  // namespace Tavo::Storage
