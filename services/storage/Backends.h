#pragma once
// The three storage backends and their factories.

#include <cstdint>
#include <memory>
#include <string>

#include "services/storage/IStorage.h"

namespace Tavo::Storage {

// Files in the folder a folder source names, asked again on every operation. Writes replace the
// file atomically (temporary file, flush, rename), so a crash mid-save keeps the old file.
// Names are plain file names: an absolute name, a separator or ".." is refused with
// std::invalid_argument, since a name may come from outside (a dump being restored).
// A file over MaxFileBytes is refused (FileError) before any of it is read: the records kept
// here are a few KiB, so a bigger one is not the game's and must not fill the memory.
class FileStorage : public IStorage {
public:
    static constexpr uint64_t MaxFileBytes = 8ull << 20;

    explicit FileStorage(std::shared_ptr<IFolderSource> folderSource);
    bool Exists(const std::string& fileName) override;
    void Delete(const std::string& fileName) override;
    void Write(const std::string& fileName, const std::string& text) override;
    std::string Read(const std::string& fileName) override;
    void KeepAside(const std::string& fileName, const std::string& asideName) override;

    std::string BuildPath(const std::string& fileName) const;

private:
    std::shared_ptr<IFolderSource> _folderSource;
};

// The engine's preferences; the file name is the key. Every change saves the store at once.
class PrefsStorage : public IStorage {
public:
    bool Exists(const std::string& fileName) override;
    void Delete(const std::string& fileName) override;
    void Write(const std::string& fileName, const std::string& text) override;
    std::string Read(const std::string& fileName) override;
};

// Holds nothing: false, "" and ignored writes.
class DummyStorage : public IStorage {
public:
    bool Exists(const std::string&) override { return false; }
    void Delete(const std::string&) override {}
    void Write(const std::string&, const std::string&) override {}
    std::string Read(const std::string&) override { return {}; }
};

class FileStorageFactory : public IStorageFactory {
public:
    explicit FileStorageFactory(std::shared_ptr<IFolderSource> folderSource)
        : _folderSource(std::move(folderSource)) {}
    std::shared_ptr<IStorage> Create() override { return std::make_shared<FileStorage>(_folderSource); }

private:
    std::shared_ptr<IFolderSource> _folderSource;
};

class DummyStorageFactory : public IStorageFactory {
public:
    std::shared_ptr<IStorage> Create() override { return std::make_shared<DummyStorage>(); }
};

template <class T>
class StorageFactory : public IStorageFactory {
public:
    std::shared_ptr<IStorage> Create() override { return std::make_shared<T>(); }
};

}  // namespace Tavo::Storage
