#pragma once
// The process-wide default storage that every user model reads and writes, the backend
// factories by type, and migration between backends. By default the storage is a FileStorage
// over the application's internal files folder.

#include <memory>
#include <string>
#include <vector>

#include "services/storage/Backends.h"
#include "services/storage/FolderSources.h"
#include "services/storage/StorageDomain.h"

namespace Tavo::Storage {

class TavoStorage {
public:
    static std::shared_ptr<IStorage> defaultStorage();
    // Replaces the default storage at once with what the factory creates.
    static void OverrideStorage(IStorageFactory& factory);

    // Raise ArgumentOutOfRange ("storageType") for a value outside StorageType.
    static std::shared_ptr<IStorage> CreateStorage(StorageType storageType);
    static std::shared_ptr<IStorageFactory> CreateStorageFactory(StorageType storageType);
    static std::shared_ptr<IStorage> CreatePrefStorage();
    static std::shared_ptr<IStorage> CreateFileStorage(FolderType folderType);
    static bool AreStorageEqual(StorageType a, StorageType b) { return a == b; }

    static void Migrate(StorageType source, StorageType target, const std::vector<std::string>& fileNames);

    static StorageDomain& domain();
    static void ResetForTests();
};

}  // namespace Tavo::Storage
