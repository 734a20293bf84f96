/*
 * Keeps text values under names, either as files in one folder or as keys in the preferences
 * store. Every file operation sends its names through BuildPath, which checks the name and then
 * asks the folder source for its path, so no location is cached. Reads and writes then go to
 * Engine::Files, while the preferences side passes the name on unchecked as the key.
 */
#include "services/storage/Backends.h"

#include <filesystem>
#include <stdexcept>

#include "engine/platform/Files.h"
#include "engine/platform/Preferences.h"

namespace Tavo::Storage {

namespace {
void RequirePlainName(const std::string& fileName) {
    // The explicit length 3 keeps the NUL byte in the search set; without it the literal would end
    // at the backslash.
    bool bad = fileName.empty() || fileName == "." || fileName == ".." ||
               fileName.find_first_of(std::string("/\\\0", 3)) != std::string::npos;
    if (bad)
        throw std::invalid_argument("FileStorage: \"" + fileName +
                                    "\" is not a plain file name (no folders, separators or \"..\")");
}
}  // namespace

std::string StorageTypeName(StorageType type) {
    switch (type) {
        case StorageType::None:
            return "None";
        case StorageType::Preferences:
            return "Preferences";
        case StorageType::PersistentDataPath:
            return "PersistentDataPath";
        case StorageType::AndroidFiles:
            return "AndroidFiles";
        case StorageType::AndroidAppDataFolder:
            return "AndroidAppDataFolder";
    }
    // Reached only by a number outside the enumeration, so a cast 7 gives "7".
    return std::to_string(int(type));
}

// The base class is initialised before the members, so the message is built while paramName still
// holds its text; only afterwards is it moved.
ArgumentOutOfRange::ArgumentOutOfRange(std::string paramName, int value)
    : std::out_of_range("Specified argument was out of the range of valid values. (Parameter '" + paramName +
                        "'), actual value was " + std::to_string(value) + "."),
      _paramName(std::move(paramName)),
      _value(value) {}

FileStorage::FileStorage(std::shared_ptr<IFolderSource> folderSource)
    : _folderSource(std::move(folderSource)) {
    if (!_folderSource) throw std::invalid_argument("FileStorage: folder source is null");
}

std::string FileStorage::BuildPath(const std::string& fileName) const {
    RequirePlainName(fileName);
    // Joining an absolute right-hand path would discard the folder, which is why the name is
    // checked first.
    return (std::filesystem::path(_folderSource->GetPath()) / fileName).string();
}

bool FileStorage::Exists(const std::string& fileName) { return Engine::Files::Exists(BuildPath(fileName)); }

void FileStorage::Delete(const std::string& fileName) { Engine::Files::Delete(BuildPath(fileName)); }

void FileStorage::Write(const std::string& fileName, const std::string& text) {
    Engine::Files::WriteAllText(BuildPath(fileName), text);
}

std::string FileStorage::Read(const std::string& fileName) {
    auto path = BuildPath(fileName);
    // A missing file and an empty one both read as ""; Exists tells them apart.
    if (!Engine::Files::Exists(path)) return {};
    return Engine::Files::ReadAllText(path, MaxFileBytes);
}

void FileStorage::KeepAside(const std::string& fileName, const std::string& asideName) {
    // A rename reads nothing, however big the file is.
    std::error_code ec;
    // Both names are checked before anything moves. An existing file at the aside name is
    // replaced.
    std::filesystem::rename(BuildPath(fileName), BuildPath(asideName), ec);
    if (ec)
        throw Engine::FileError("FileStorage.KeepAside: cannot move " + fileName + " to " + asideName + ": " +
                                ec.message());
}

bool PrefsStorage::Exists(const std::string& fileName) { return Engine::Preferences::HasKey(fileName); }

void PrefsStorage::Delete(const std::string& fileName) {
    Engine::Preferences::DeleteKey(fileName);
    Engine::Preferences::Save();
}

void PrefsStorage::Write(const std::string& fileName, const std::string& text) {
    Engine::Preferences::SetString(fileName, text);
    Engine::Preferences::Save();
}

std::string PrefsStorage::Read(const std::string& fileName) {
    return Engine::Preferences::GetString(fileName);
}

}  // namespace Tavo::Storage
