/*
 * Joins the registry's encrypted container to a cloud provider and to a comparer. Save and Load
 * pick a provider for each request and await it; Compare and ApplyRemoteSave work on container
 * text the caller already holds and contact no provider.
 */
#include "services/storage/cloud/CloudSaves.h"

namespace Tavo::Users::CloudSaves {

Promise<SavingStatus> DummyProvider::Save(std::shared_ptr<CloudArgs>) { co_return SavingStatus::Failed; }

Promise<LoadResponse> DummyProvider::Load(std::shared_ptr<CloudArgs>) {
    co_return LoadResponse(LoadingStatus::Failed);
}

std::shared_ptr<ICloudSavesProvider> CloudSavesProviderSelector::SelectProvider(const CloudSavesConfig&,
                                                                                CloudSavesProvider) {
    return std::make_shared<DummyProvider>();
}

UserFilesConfig& CloudSavesConfig::Registry() const {
    if (!_userFilesConfig) throw std::logic_error("CloudSavesConfig: _userFilesConfig is not set");
    return *_userFilesConfig;
}

Promise<SavingStatus> CloudSavesConfig::Save(std::shared_ptr<CloudArgs> args) {
    // args must not be null. The content is filled before the provider sees it, replacing what the
    // caller put there.
    args->content = Registry().GetDataAsEncryptedJson();
    auto provider = CloudSavesProviderSelector::SelectProvider(*this, _cloudSavesProvider);
    // args and provider live in the coroutine frame, so both last until the awaited upload ends.
    co_return co_await provider->Save(args);
}

Promise<LoadResponse> CloudSavesConfig::Load(std::shared_ptr<CloudArgs> args) {
    auto provider = CloudSavesProviderSelector::SelectProvider(*this, _cloudSavesProvider);
    co_return co_await provider->Load(args);
}

ComparisonResult CloudSavesConfig::Compare(ICloudSavesComparer& comparer,
                                           const std::string& remoteContainer) {
    auto& registry = Registry();
    // The local data is packed and parsed again, so the comparer receives two dumps that went
    // through the same parser.
    auto local = UserFilesConfig::DumpFromContainer(registry.GetDataAsEncryptedJson());
    auto remote = UserFilesConfig::DumpFromContainer(remoteContainer);
    return comparer.Compare(registry, local, remote);
}

void CloudSavesConfig::ApplyRemoteSave(const std::string& remoteContainer) {
    auto& registry = Registry();
    // Files first, models second: in the other order the models would keep their old records, and
    // their next Save would overwrite the restored files.
    registry.SetDataByEncryptedJson(remoteContainer);
    registry.LoadFiles();
}

}  // namespace Tavo::Users::CloudSaves
