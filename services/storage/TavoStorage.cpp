/*
 * Wires the live framework together: one process-wide StorageDomain, and the mapping from storage
 * types to backends. The default storage, overrides, migration and the exception event all forward
 * to that domain, so they share its state. The Create functions stand apart from it and build a
 * new object on each call, leaving the default storage unchanged. StorageDomain::Migrate calls
 * back into CreateStorage for its two ends.
 */
#include "services/storage/TavoStorage.h"

namespace Tavo::Storage {

namespace {
// The folder source is made when this is called, so a caller decides the moment by calling it
// early or inside a lambda.
std::shared_ptr<IFolderSource> FolderSourceOf(FolderType type) {
    return AndroidFolderSourceFactoryChooser::CreateFactory(type)->Create();
}

}  // namespace

StorageDomain& TavoStorage::domain() {
    // A local static is built on the first call, and the language makes that safe when threads
    // race. It also lets other static objects use the domain during start-up, whatever the order
    // of their files.
    static StorageDomain d(
        "Storage",
        [] { return std::make_shared<FileStorageFactory>(FolderSourceOf(FolderType::AndroidFiles)); },
        StorageCrypt{
            [](std::string_view text) { return CryptHelper::Encrypt(text); },
            [] {
                // The order counts: the runtime key is tried first and the legacy key only when
                // the first gives no usable JSON. New files are written by the encrypt function
                // above, and the list is asked for anew at each decode.
                return std::vector<KeyBytes>{CryptHelper::stdRuntimeBytesKey(),
                                             CryptHelper::legacyBytesKey()};
            },
            [](std::string_view text) { return CryptHelper::Decrypt(text); },
        },
        std::make_shared<TavoStorageAnalytics>());
    return d;
}

std::shared_ptr<IStorage> TavoStorage::defaultStorage() { return domain().defaultStorage(); }

void TavoStorage::OverrideStorage(IStorageFactory& factory) { domain().OverrideStorage(factory); }

std::shared_ptr<IStorage> TavoStorage::CreateStorage(StorageType storageType) {
    // Each enumerator returns from the switch, so only a value cast from outside the enumeration,
    // such as StorageType(99), reaches the throw below.
    switch (storageType) {
        case StorageType::None:
            return std::make_shared<DummyStorage>();
        case StorageType::Preferences:
            return CreatePrefStorage();
        case StorageType::PersistentDataPath:
            return CreateFileStorage(FolderType::PersistentDataPath);
        case StorageType::AndroidFiles:
            return CreateFileStorage(FolderType::AndroidFiles);
        case StorageType::AndroidAppDataFolder:
            return CreateFileStorage(FolderType::AndroidAppDataFolder);
    }
    throw ArgumentOutOfRange("storageType", int(storageType));
}

// Mirrors CreateStorage case by case, so a new storage type has to be added to both. For the file
// types the folder source is resolved here, not when the factory's Create is called.
std::shared_ptr<IStorageFactory> TavoStorage::CreateStorageFactory(StorageType storageType) {
    switch (storageType) {
        case StorageType::None:
            return std::make_shared<DummyStorageFactory>();
        case StorageType::Preferences:
            return std::make_shared<StorageFactory<PrefsStorage>>();
        case StorageType::PersistentDataPath:
            return std::make_shared<FileStorageFactory>(FolderSourceOf(FolderType::PersistentDataPath));
        case StorageType::AndroidFiles:
            return std::make_shared<FileStorageFactory>(FolderSourceOf(FolderType::AndroidFiles));
        case StorageType::AndroidAppDataFolder:
            return std::make_shared<FileStorageFactory>(FolderSourceOf(FolderType::AndroidAppDataFolder));
    }
    throw ArgumentOutOfRange("storageType", int(storageType));
}

// The factory is a temporary that ends with this statement; the caller owns the storage through
// the returned pointer.
std::shared_ptr<IStorage> TavoStorage::CreatePrefStorage() { return StorageFactory<PrefsStorage>().Create(); }

std::shared_ptr<IStorage> TavoStorage::CreateFileStorage(FolderType folderType) {
    return FileStorageFactory(FolderSourceOf(folderType)).Create();
}

void TavoStorage::Migrate(StorageType source, StorageType target, const std::vector<std::string>& fileNames) {
    domain().Migrate(source, target, fileNames);
}

void TavoStorage::ResetForTests() { domain().ResetForTests(); }

}  // namespace Tavo::Storage

namespace Tavo::Storage {
// Handlers attached through this event are the ones DecodeStoredRecord reports to for the live
// domain, and ResetForTests clears them.
TavoUserModelExceptionEvent& TavoUserModelExceptionsHandler::exception() {
    return TavoStorage::domain().exceptions();
}
}  // namespace Tavo::Storage
