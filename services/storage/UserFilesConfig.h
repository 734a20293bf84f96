#pragma once
// The registry of a game's user data: the models to load and every user file with its category.
// On it rest clearing by category, loading every model, migration between backends, and the
// encrypted dump of all registered files that feedback attaches for support staff.

#include <memory>
#include <string>
#include <vector>

#include "services/storage/DumpModel.h"
#include "services/storage/TavoUserModel.h"

namespace Tavo::Storage {

class UserModelFile {
public:
    UserModelFile() = default;
    UserModelFile(std::string name, TavoUserModelType type) : _name(std::move(name)), _type(type) {}
    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    TavoUserModelType Type() const { return _type; }
    void SetType(TavoUserModelType type) { _type = type; }

private:
    std::string _name;
    TavoUserModelType _type = TavoUserModelType::Default;
};

class UserFilesConfig {
public:
    UserFilesConfig() = default;
    UserFilesConfig(std::vector<std::shared_ptr<TavoUserModelBase>> configs,
                    std::vector<UserModelFile> allFiles)
        : _configs(std::move(configs)), _allFiles(std::move(allFiles)) {}

    const std::vector<std::shared_ptr<TavoUserModelBase>>& configs() const { return _configs; }
    const std::vector<UserModelFile>& allFiles() const { return _allFiles; }

    // Deletes every registered file of the category; models in memory keep their records.
    void ClearFiles(TavoUserModelType category);
    // Everything but the Settings files.
    void ClearProgress();
    // Keeps Settings and Reward files.
    void LeaveRewards();
    void LoadFiles();

    DumpFileAttachment CreateDumpAttachment();
    std::string GetDataAsEncryptedJson();
    DumpModel CreateDump();
    std::vector<DumpFile> CreateDumpFiles(const std::vector<std::string>& fileNames);
    std::string CreateDumpFileName();
    // Restores registered files from a container; the models are not reloaded (call LoadFiles).
    void SetDataByEncryptedJson(const std::string& containerText);
    void Migrate(StorageType source, StorageType target);

private:
    std::vector<std::string> FileNames() const;

    std::vector<std::shared_ptr<TavoUserModelBase>> _configs;
    std::vector<UserModelFile> _allFiles;
};

}  // namespace Tavo::Storage
