/*
 * Clears, loads, dumps, restores and migrates the legacy user files as a group. Clearing passes
 * chosen names to an action, while loading goes through the model objects. Dumping turns files
 * into a dump model and then encrypted text; restoring runs the other way through
 * DumpFromContainer.
 */
#include "services/storage/legacy/UserFilesConfig.h"

#include <algorithm>

#include "services/storage/UserFilesOps.h"
#include "services/storage/legacy/CryptHelper.h"

namespace Tavo::Users::UserSaves {

namespace {
bool Contains(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}
void ClearWithFile(const std::string& name) { TavoUserIOHelper::ClearFile(name); }
}  // namespace

void UserFilesConfig::ClearProgress() { ClearProgress(_files, ClearWithFile); }

// The names and the action come from the caller, but the kept names are still this object's
// settings list. With files a, b, c and settings b, the action runs for a, then c.
void UserFilesConfig::ClearProgress(const std::vector<std::string>& fileNames, const ClearAction& clear) {
    for (auto& name : fileNames)
        if (!Contains(_settingsFiles, name)) clear(name);
}

void UserFilesConfig::LeaveRewards() { LeaveRewards(_files, ClearWithFile); }

void UserFilesConfig::LeaveRewards(const std::vector<std::string>& fileNames, const ClearAction& clear) {
    for (auto& name : fileNames)
        if (!Contains(_settingsFiles, name) && !Contains(_rewardFiles, name)) clear(name);
}

void UserFilesConfig::LoadFiles() {
    for (auto& c : _configs)
        if (c) c->Load();
}

DumpFileAttachment UserFilesConfig::CreateDumpAttachment() {
    return Tavo::Storage::Detail::CreateDumpAttachment(GetDataAsEncryptedJson());
}

std::string UserFilesConfig::GetDataAsEncryptedJson() { return CreateDump().ToEncryptedString(); }

DumpModel UserFilesConfig::CreateDump() {
    return Tavo::Storage::Detail::CreateDump(Storage::Old::TavoStorage::domain(), _files, CryptHelper::key());
}

std::vector<DumpFile> UserFilesConfig::CreateDumpFiles(const std::vector<std::string>& fileNames) {
    return Tavo::Storage::Detail::CreateDumpFiles(Storage::Old::TavoStorage::domain(), fileNames);
}

std::string UserFilesConfig::CreateDumpFileName() { return Tavo::Storage::Detail::CreateDumpFileName(); }

DumpModel UserFilesConfig::DumpFromContainer(const std::string& containerText) {
    DumpModel dump;
    auto key = Tavo::Storage::CryptHelper::KeyBytesOf(CryptHelper::stdKey());
    // The view is used only inside this statement; stored in a variable, it could outlive the
    // decrypted text.
    Tavo::Storage::OverwriteFromJson(std::string_view(CryptHelper::Decrypt(containerText, key)), dump);
    return dump;
}

// The container is decoded before RestoreDump is entered, so text that makes decoding throw leaves
// the stored files untouched.
void UserFilesConfig::SetDataByEncryptedJson(const std::string& containerText) {
    Tavo::Storage::Detail::RestoreDump(Storage::Old::TavoStorage::domain(), DumpFromContainer(containerText),
                                       _files);
}

// Only names in `_files` are handed over; a name present just in the settings or reward list is
// not migrated.
void UserFilesConfig::Migrate(StorageType source, StorageType target) {
    Tavo::Storage::Detail::MigrateFiles(Storage::Old::TavoStorage::domain(), source, target, _files);
}

}  // namespace Tavo::Users::UserSaves
