/*
 * Reduces the registered files to a list of names and passes it, with the live storage domain, to
 * the shared Detail operations that clear, dump, restore and move them. No file contents are kept
 * here, so these operations work on the storage and leave the records held by the models alone.
 */
#include "services/storage/UserFilesConfig.h"

#include "services/storage/UserFilesOps.h"

namespace Tavo::Storage {

std::vector<std::string> UserFilesConfig::FileNames() const {
    std::vector<std::string> names;
    for (auto& f : _allFiles) names.push_back(f.Name());
    return names;
}

void UserFilesConfig::ClearFiles(TavoUserModelType category) {
    std::vector<std::string> names;
    for (auto& f : _allFiles)
        if (f.Type() == category) names.push_back(f.Name());
    Detail::ClearFiles(TavoStorage::domain(), names);
}

void UserFilesConfig::ClearProgress() {
    // ClearFiles compares the category for equality, so each category to be cleared needs its own
    // pass.
    ClearFiles(TavoUserModelType::Default);
    ClearFiles(TavoUserModelType::Reward);
}

void UserFilesConfig::LeaveRewards() { ClearFiles(TavoUserModelType::Default); }

void UserFilesConfig::LoadFiles() {
    // Empty slots are skipped. A TavoUserModel reports its own load failure, so one bad file does
    // not stop the rest.
    for (auto& c : _configs)
        if (c) c->Load();
}

DumpFileAttachment UserFilesConfig::CreateDumpAttachment() {
    return Detail::CreateDumpAttachment(GetDataAsEncryptedJson());
}

std::string UserFilesConfig::GetDataAsEncryptedJson() { return CreateDump().ToEncryptedString(); }

DumpModel UserFilesConfig::CreateDump() {
    return Detail::CreateDump(TavoStorage::domain(), FileNames(), CryptHelper::key());
}

std::vector<DumpFile> UserFilesConfig::CreateDumpFiles(const std::vector<std::string>& fileNames) {
    return Detail::CreateDumpFiles(TavoStorage::domain(), fileNames);
}

std::string UserFilesConfig::CreateDumpFileName() { return Detail::CreateDumpFileName(); }

void UserFilesConfig::SetDataByEncryptedJson(const std::string& containerText) {
    // The container is parsed before RestoreDump starts, so a parse that throws leaves the files
    // untouched.
    Detail::RestoreDump(TavoStorage::domain(), DumpModel::FromEncryptedString(containerText), FileNames());
}

void UserFilesConfig::Migrate(StorageType source, StorageType target) {
    Detail::MigrateFiles(TavoStorage::domain(), source, target, FileNames());
}

}  // namespace Tavo::Storage
