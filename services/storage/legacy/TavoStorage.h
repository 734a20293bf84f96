#pragma once
// The legacy copy's default storage, separate from the live one, over the same backends.
// Its record files use the legacy key only, and its migrations report analytics events.

#include <memory>
#include <string>
#include <vector>

#include "services/storage/TavoStorage.h"
#include "services/storage/TavoStorageIOHelper.h"

namespace Tavo::Users::Storage::Old {

using Tavo::Storage::IStorage;
using Tavo::Storage::IStorageFactory;
using Tavo::Storage::StorageType;

class TavoStorage {
public:
    static std::shared_ptr<IStorage> defaultStorage() { return domain().defaultStorage(); }
    static void OverrideStorage(IStorageFactory& factory) { domain().OverrideStorage(factory); }
    static std::shared_ptr<IStorage> CreateStorage(StorageType type) {
        return Tavo::Storage::TavoStorage::CreateStorage(type);
    }
    static std::shared_ptr<IStorageFactory> CreateStorageFactory(StorageType type) {
        return Tavo::Storage::TavoStorage::CreateStorageFactory(type);
    }
    static void Migrate(StorageType source, StorageType target, const std::vector<std::string>& fileNames) {
        domain().Migrate(source, target, fileNames);
    }
    static Tavo::Storage::StorageDomain& domain();
    static void ResetForTests() { domain().ResetForTests(); }
};

}  // namespace Tavo::Users::Storage::Old

namespace Tavo::Users {
using TavoUserIOHelper = Tavo::Storage::BasicStorageIOHelper<&Storage::Old::TavoStorage::domain>;
}
