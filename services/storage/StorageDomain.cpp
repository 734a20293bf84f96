/*
 * Holds the state of one storage framework: its default storage, its migration reporting and the
 * set of file names marked unreadable. The default storage is built lazily and then shared by
 * later callers until an override replaces it. Migration builds its own two storages by type and
 * does not touch the default one. The marks have their own mutex; the storage, factory and
 * analytics pointers are read and replaced without it.
 */
#include "services/storage/StorageDomain.h"

#include "engine/core/Log.h"
#include "services/storage/TavoStorage.h"

namespace Tavo::Storage {

StorageDomain::StorageDomain(std::string tag,
                             std::function<std::shared_ptr<IStorageFactory>()> initialFactory,
                             StorageCrypt crypt, std::shared_ptr<IStorageAnalytics> analytics)
    : _tag(std::move(tag)),
      _initialFactory(std::move(initialFactory)),
      _crypt(std::move(crypt)),
      _analytics(std::move(analytics)) {}

std::shared_ptr<IStorage> StorageDomain::defaultStorage() {
    if (!_storage) {
        // The factory is kept after the first call, so the initial function runs once until
        // ResetForTests drops its result.
        if (!_factory) _factory = _initialFactory();
        _storage = _factory->Create();
    }
    return _storage;
}

// An override before first use means the initial factory never runs for it. Callers that already
// hold the old storage keep using that one, as they share its ownership.
void StorageDomain::OverrideStorage(IStorageFactory& factory) { _storage = factory.Create(); }

void StorageDomain::Migrate(StorageType source, StorageType target,
                            const std::vector<std::string>& fileNames) {
    auto sourceName = StorageTypeName(source);
    auto targetName = StorageTypeName(target);
    if (target == StorageType::None) {
        Engine::Log::Warning("[" + _tag + "] migration " + sourceName +
                             "->None skipped: it would only delete the files");
        return;
    }
    auto from = TavoStorage::CreateStorage(source);
    auto to = TavoStorage::CreateStorage(target);
    std::vector<std::string> candidates;
    // A name the target already holds is skipped, so its copy wins and the source file stays.
    for (auto& name : fileNames)
        if (!to->Exists(name) && from->Exists(name)) candidates.push_back(name);
    if (candidates.empty()) return;

    // The local copy keeps one reporter alive from start to finish, even if SetAnalytics replaces
    // the member meanwhile.
    auto analytics = _analytics;
    if (analytics) analytics->ReportStartMigration(sourceName, targetName);
    try {
        for (auto& name : candidates) {
            // Writing comes before deleting, so a failed write leaves the source file in place.
            // With files A, B, C and a failure on B, A stays moved and C is not tried; a later
            // call can pick up B and C.
            to->Write(name, from->Read(name));
            from->Delete(name);
        }
    } catch (const std::exception& e) {
        Engine::Log::Error("[" + _tag + "] migration " + sourceName + "->" + targetName +
                           " stopped: " + e.what());
        if (analytics) analytics->ReportMigrationException(sourceName, targetName, e.what());
        return;
    }
    if (analytics) analytics->ReportFinishMigration(sourceName, targetName);
}

void StorageDomain::SetAnalytics(std::shared_ptr<IStorageAnalytics> analytics) {
    _analytics = std::move(analytics);
}

void StorageDomain::MarkUnreadable(const std::string& fileName) {
    std::lock_guard lock(_markMutex);
    _unreadable.insert(fileName);
}

bool StorageDomain::IsMarkedUnreadable(const std::string& fileName) const {
    std::lock_guard lock(_markMutex);
    return _unreadable.count(fileName) != 0;
}

void StorageDomain::ClearUnreadable(const std::string& fileName) {
    std::lock_guard lock(_markMutex);
    _unreadable.erase(fileName);
}

// The crypt functions and the analytics survive the reset, including analytics given to
// SetAnalytics.
void StorageDomain::ResetForTests() {
    _factory.reset();
    _storage.reset();
    _exceptions.Clear();
    std::lock_guard lock(_markMutex);
    _unreadable.clear();
}

}  // namespace Tavo::Storage
