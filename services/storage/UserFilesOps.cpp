/*
 * Works on lists of file names over whichever StorageDomain it is given. A dump collects each
 * file's encrypted text together with the key that opens it; a restore reverses this entry by
 * entry, decrypting under the dump's key and encrypting again with the domain's own crypt.
 * Clearing and restoring act on the domain's default storage, while migration names both backends.
 */
#include "services/storage/UserFilesOps.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "services/storage/CryptHelper.h"
#include "services/storage/TavoStorageIOHelper.h"

namespace Tavo::Storage::Detail {

std::vector<DumpFile> CreateDumpFiles(StorageDomain& domain, const std::vector<std::string>& fileNames) {
    std::vector<DumpFile> files;
    files.reserve(fileNames.size());
    // Entries follow the order of the names, and a name given twice is dumped twice.
    for (auto& name : fileNames) files.push_back({name, LoadEncryptedText(domain, name)});
    return files;
}

DumpModel CreateDump(StorageDomain& domain, const std::vector<std::string>& fileNames,
                     const std::string& keyText) {
    DumpModel dump;
    dump.key = keyText;
    dump.files = CreateDumpFiles(domain, fileNames);
    return dump;
}

std::string CreateDumpFileName() {
    auto t = Engine::Platform::Now();
    // The year is printed as it is and the other fields are padded to two digits: hour 9, minute
    // 7, second 2 end the name in "09-07-02.dump".
    return fmt::format("{}.{:02}.{:02}.{:02}-{:02}-{:02}.dump", t.year, t.month, t.day, t.hour, t.minute,
                       t.second);
}

DumpFileAttachment CreateDumpAttachment(const std::string& containerText) {
    return {CreateDumpFileName(), TavoEncoding::StringToBytes(containerText)};
}

void RestoreDump(StorageDomain& domain, const DumpModel& dump, const std::vector<std::string>& registered) {
    const std::string tag = "[" + domain.tag() + "] restore skipped ";
    auto storage = domain.defaultStorage();
    for (auto& entry : dump.files) {
        if (std::find(registered.begin(), registered.end(), entry.key) == registered.end()) {
            Engine::Log::Warning(tag + entry.key + ": not a registered user file");
            continue;
        }
        std::string plain;
        try {
            // An empty value has no cipher text to decrypt, so plain stays empty and the key is
            // not looked at.
            if (!entry.value.empty()) {
                // The key is parsed inside the try and for each entry: with a malformed key every
                // non-empty entry is skipped with a warning, while empty ones are still restored.
                // The same bytes serve as key and IV.
                auto key = CryptHelper::KeyBytesOf(dump.key);
                plain = CryptHelper::DecryptUnsafe(entry.value, key, key);
            }
        } catch (const CryptoError& e) {
            Engine::Log::Warning(tag + entry.key + ": " + e.what());
            continue;
        }
        // Reached only once the entry has decrypted. The write lies outside the try, which covers
        // CryptoError alone, so a storage error thrown here would end the loop with earlier
        // entries already written.
        storage->Write(entry.key, domain.crypt().encrypt(plain));
    }
}

void ClearFiles(StorageDomain& domain, const std::vector<std::string>& fileNames) {
    auto storage = domain.defaultStorage();
    for (auto& name : fileNames) storage->Delete(name);
}

void MigrateFiles(StorageDomain& domain, StorageType source, StorageType target,
                  const std::vector<std::string>& fileNames) {
    auto names = StorageTypeName(source) + "->" + StorageTypeName(target);
    Engine::Log::Info("Check migration " + names);
    if (source == target) return;
    Engine::Log::Info("Prepare migration " + names);
    domain.Migrate(source, target, fileNames);
}

}  // namespace Tavo::Storage::Detail
