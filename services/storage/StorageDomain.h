#pragma once
// One storage framework's own state. The live framework and the legacy copy kept for old cloud
// saves share all their code and differ only here: their default storage, how record files are
// encrypted and which keys read them, where migration is reported, and their failure event.

#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "services/storage/CryptHelper.h"
#include "services/storage/IStorage.h"
#include "services/storage/UserModelExceptions.h"

namespace Tavo::Storage {

class IStorageAnalytics {
public:
    virtual ~IStorageAnalytics() = default;
    virtual void ReportStartMigration(const std::string& source, const std::string& target) = 0;
    virtual void ReportMigrationException(const std::string& source, const std::string& target,
                                          const std::string& message) = 0;
    virtual void ReportFinishMigration(const std::string& source, const std::string& target) = 0;
};

// The live framework reports nothing.
class TavoStorageAnalytics : public IStorageAnalytics {
public:
    void ReportStartMigration(const std::string&, const std::string&) override {}
    void ReportMigrationException(const std::string&, const std::string&, const std::string&) override {}
    void ReportFinishMigration(const std::string&, const std::string&) override {}
};

struct StorageCrypt {
    // Record JSON to stored text.
    std::function<std::string(std::string_view)> encrypt;
    // Keys tried in order when a record file is read.
    std::function<std::vector<KeyBytes>()> readKeys;
    // The logged one-argument decryption (LoadDecryptedText).
    std::function<std::string(std::string_view)> decrypt;
};

class StorageDomain {
public:
    StorageDomain(std::string tag, std::function<std::shared_ptr<IStorageFactory>()> initialFactory,
                  StorageCrypt crypt, std::shared_ptr<IStorageAnalytics> analytics);

    // Created by the initial factory on first use and kept.
    std::shared_ptr<IStorage> defaultStorage();
    void OverrideStorage(IStorageFactory& factory);

    // Moves each named file the source holds and the target does not, in order. Never raises
    // once the files move: the first failure stops the loop and is reported. A target of None
    // would only delete the files, so it migrates nothing.
    void Migrate(StorageType source, StorageType target, const std::vector<std::string>& fileNames);

    void SetAnalytics(std::shared_ptr<IStorageAnalytics> analytics);
    TavoUserModelExceptionEvent& exceptions() { return _exceptions; }
    const StorageCrypt& crypt() const { return _crypt; }
    const std::string& tag() const { return _tag; }

    // A stored file that no key reads is marked; the next save over it first copies it aside.
    void MarkUnreadable(const std::string& fileName);
    bool IsMarkedUnreadable(const std::string& fileName) const;
    void ClearUnreadable(const std::string& fileName);

    // Back to "factory only", no marks, no handlers.
    void ResetForTests();

private:
    std::string _tag;
    std::function<std::shared_ptr<IStorageFactory>()> _initialFactory;
    std::shared_ptr<IStorageFactory> _factory;
    std::shared_ptr<IStorage> _storage;
    StorageCrypt _crypt;
    std::shared_ptr<IStorageAnalytics> _analytics;
    TavoUserModelExceptionEvent _exceptions;
    mutable std::mutex _markMutex;
    std::set<std::string> _unreadable;
};

}  // namespace Tavo::Storage
