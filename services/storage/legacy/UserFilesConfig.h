#pragma once
// The legacy copy's registry: name lists instead of categorised entries. Its dumps use the
// same container name and dump key as the live registry; their `key` is the legacy key.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "services/storage/DumpModel.h"
#include "services/storage/legacy/TavoUserModel.h"

namespace Tavo::Users::UserSaves {

using Tavo::Storage::DumpFile;
using Tavo::Storage::DumpFileAttachment;
using Tavo::Storage::DumpModel;
using Tavo::Storage::StorageType;

class UserFilesConfig {
public:
    using ClearAction = std::function<void(const std::string&)>;

    UserFilesConfig() = default;
    UserFilesConfig(std::vector<std::shared_ptr<TavoUserModelBase>> configs, std::vector<std::string> files,
                    std::vector<std::string> settingsFiles, std::vector<std::string> rewardFiles)
        : _configs(std::move(configs)),
          _files(std::move(files)),
          _settingsFiles(std::move(settingsFiles)),
          _rewardFiles(std::move(rewardFiles)) {}

    const std::vector<std::string>& files() const { return _files; }

    // Clears every file that is not a settings file.
    void ClearProgress();
    void ClearProgress(const std::vector<std::string>& fileNames, const ClearAction& clear);
    // Also keeps the reward files.
    void LeaveRewards();
    void LeaveRewards(const std::vector<std::string>& fileNames, const ClearAction& clear);
    void LoadFiles();

    DumpFileAttachment CreateDumpAttachment();
    std::string GetDataAsEncryptedJson();
    DumpModel CreateDump();
    std::vector<DumpFile> CreateDumpFiles(const std::vector<std::string>& fileNames);
    std::string CreateDumpFileName();
    void SetDataByEncryptedJson(const std::string& containerText);
    void Migrate(StorageType source, StorageType target);

    // The legacy reading of a container: malformed Base64 raises, a wrong key gives an empty dump.
    static DumpModel DumpFromContainer(const std::string& containerText);

private:
    std::vector<std::shared_ptr<TavoUserModelBase>> _configs;
    std::vector<std::string> _files;
    std::vector<std::string> _settingsFiles;
    std::vector<std::string> _rewardFiles;
};

}  // namespace Tavo::Users::UserSaves
