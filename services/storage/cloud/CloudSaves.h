#pragma once
// Cloud saves of the legacy registry's dump container: upload, download, compare one file of the
// local and the remote dump, apply a remote container. Dormant: the only provider is a dummy that
// fails every request without touching the network. A real provider would have to authenticate
// the user and verify its peer; applying a remote container writes only registered files.

#include <memory>
#include <stdexcept>
#include <string>

#include "core/asyncs/Promise.h"
#include "services/storage/MigrationStorageFileComparer.h"
#include "services/storage/legacy/UserFilesConfig.h"

namespace Tavo::Users::CloudSaves {

using Tavo::Core::Asyncs::Promise;
using Tavo::Storage::DumpModel;
using Tavo::Users::UserSaves::UserFilesConfig;

enum class CloudSavesProvider : int { None = 0, Firestore = 2 };
enum class SavingStatus : int { None = 0, Succeeded = 1, Failed = 2, AuthenticationFailed = 3 };
// 0 is a legal value (a default response) though no member names it.
enum class LoadingStatus : int { Succeeded = 1, Failed = 2, AuthenticationFailed = 3 };
enum class ComparisonResult : int { None = 0, NoChanges = 1, LocalNewer = 2, RemoteNewer = 3 };

struct CloudArgs {
    static constexpr const char* defaultSaveName = "default";
    explicit CloudArgs(std::string userId, std::string cloudSaveName = defaultSaveName)
        : userId(std::move(userId)), cloudSaveName(std::move(cloudSaveName)) {}
    std::string userId;
    std::string cloudSaveName;
    std::string content;
};

struct LoadResponse {
    LoadResponse() = default;
    explicit LoadResponse(std::string content)
        : status(LoadingStatus::Succeeded), content(std::move(content)) {}
    explicit LoadResponse(LoadingStatus status) : status(status) {}
    LoadingStatus status = LoadingStatus(0);
    std::string content;
    ComparisonResult comparisonResult = ComparisonResult::None;
};

class FireStoreConfig {
public:
    std::string _savesCollectionName = "Saves";
    std::string _saveContentKey = "Content";
    const std::string& savesCollectionName() const { return _savesCollectionName; }
    const std::string& saveContentKey() const { return _saveContentKey; }
};

class ICloudSavesProvider {
public:
    virtual ~ICloudSavesProvider() = default;
    virtual Promise<SavingStatus> Save(std::shared_ptr<CloudArgs> args) = 0;
    virtual Promise<LoadResponse> Load(std::shared_ptr<CloudArgs> args) = 0;
};

class DummyProvider : public ICloudSavesProvider {
public:
    Promise<SavingStatus> Save(std::shared_ptr<CloudArgs> args) override;
    Promise<LoadResponse> Load(std::shared_ptr<CloudArgs> args) override;
};

class ICloudSavesComparer {
public:
    virtual ~ICloudSavesComparer() = default;
    virtual ComparisonResult Compare(const UserFilesConfig& config, const DumpModel& local,
                                     const DumpModel& remote) = 0;
};

class CloudSavesConfig;

struct CloudSavesProviderSelector {
    // A DummyProvider, whatever is asked for.
    static std::shared_ptr<ICloudSavesProvider> SelectProvider(const CloudSavesConfig& config,
                                                               CloudSavesProvider provider);
};

class CloudSavesConfig {
public:
    CloudSavesProvider _cloudSavesProvider = CloudSavesProvider::None;
    std::shared_ptr<UserFilesConfig> _userFilesConfig;
    std::shared_ptr<FireStoreConfig> _fireStoreConfig = std::make_shared<FireStoreConfig>();

    const std::shared_ptr<FireStoreConfig>& fireStoreConfig() const { return _fireStoreConfig; }

    // Fills args->content with the current container text, then uploads it.
    Promise<SavingStatus> Save(std::shared_ptr<CloudArgs> args);
    Promise<LoadResponse> Load(std::shared_ptr<CloudArgs> args);
    ComparisonResult Compare(ICloudSavesComparer& comparer, const std::string& remoteContainer);
    // Restores the registered files from the remote container, then reloads the models.
    void ApplyRemoteSave(const std::string& remoteContainer);

private:
    UserFilesConfig& Registry() const;
};

// Compares one file of the two dumps, for records with `int CompareTo(const T&) const`.
template <Tavo::Storage::ComparableRecord T>
class CloudSavesComparer : public ICloudSavesComparer {
public:
    explicit CloudSavesComparer(std::string compareFile) : _compareFile(std::move(compareFile)) {}

    ComparisonResult Compare(const UserFilesConfig&, const DumpModel& local,
                             const DumpModel& remote) override {
        const auto* l = local[_compareFile];
        const auto* r = remote[_compareFile];
        if (!l) return r ? ComparisonResult::RemoteNewer : ComparisonResult::NoChanges;
        if (!r) return ComparisonResult::LocalNewer;
        T localRecord = l->template Decode<T>(local.key);
        T remoteRecord = r->template Decode<T>(remote.key);
        int c = remoteRecord.CompareTo(localRecord);
        if (c == 0) return ComparisonResult::NoChanges;
        return c == 1 ? ComparisonResult::RemoteNewer : ComparisonResult::LocalNewer;
    }

private:
    std::string _compareFile;
};

}  // namespace Tavo::Users::CloudSaves
