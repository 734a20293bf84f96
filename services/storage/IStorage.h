#pragma once
// The lowest layer of user-data storage: text values kept under plain names ("files"), with
// three backends (a folder, the preferences store, nothing), folder sources that name a backend's
// folder, and factories for both. Nothing here encrypts or interprets the text.
// All of it is synchronous and runs on the main thread.

#include <memory>
#include <stdexcept>
#include <string>

namespace Tavo::Storage {

// The numbers are stored in designer assets.
enum class StorageType : int {
    None = 0,
    Preferences = 1,
    PersistentDataPath = 2,
    AndroidFiles = 3,
    AndroidAppDataFolder = 4
};
enum class FolderType : int { None = 0, PersistentDataPath = 1, AndroidFiles = 2, AndroidAppDataFolder = 3 };

// The member name ("AndroidFiles"); migration logs and analytics carry it. Unknown values give
// their number.
std::string StorageTypeName(StorageType type);

// An enumeration value outside its table; paramName() is the parameter's name.
class ArgumentOutOfRange : public std::out_of_range {
public:
    ArgumentOutOfRange(std::string paramName, int value);
    const std::string& paramName() const { return _paramName; }
    int value() const { return _value; }

private:
    std::string _paramName;
    int _value;
};

class IStorage {
public:
    virtual ~IStorage() = default;
    virtual bool Exists(const std::string& fileName) = 0;
    // No effect when nothing is stored under the name.
    virtual void Delete(const std::string& fileName) = 0;
    // Replaces any earlier value.
    virtual void Write(const std::string& fileName, const std::string& text) = 0;
    // "" when nothing is stored under the name.
    virtual std::string Read(const std::string& fileName) = 0;
    // Afterwards `asideName` holds what `fileName` held (which may be gone): how a value no one
    // can read is kept before it is written over. A folder renames; this copies.
    virtual void KeepAside(const std::string& fileName, const std::string& asideName) {
        Write(asideName, Read(fileName));
    }
};

class IStorageFactory {
public:
    virtual ~IStorageFactory() = default;
    virtual std::shared_ptr<IStorage> Create() = 0;
};

class IFolderSource {
public:
    virtual ~IFolderSource() = default;
    // The absolute path of the folder.
    virtual std::string GetPath() = 0;
};

class IFolderSourceFactory {
public:
    virtual ~IFolderSourceFactory() = default;
    virtual std::shared_ptr<IFolderSource> Create() = 0;
};

}  // namespace Tavo::Storage
