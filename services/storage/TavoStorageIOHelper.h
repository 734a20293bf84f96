#pragma once
// Record files over a framework's default storage: the compact JSON of a record, encrypted.
// Reading tries each of the framework's keys; a key that yields text which is not UTF-8 JSON
// does not end the search (a wrong key passes the padding check about once in 256).
// A non-empty file that no key reads is logged, reported as a "Load" failure and left in place;
// the next save over it first copies it to "<name>.unreadable" in the same storage.

#include <optional>
#include <string>

#include "services/storage/JsonRecord.h"
#include "services/storage/StorageDomain.h"
#include "services/storage/TavoStorage.h"

namespace Tavo::Storage {

namespace Detail {
// The JSON a stored text holds; nullopt for "" and for a text no key decrypts (logged, reported
// and marked). Raises the JSON error when a key decrypts it but no key gives valid JSON.
std::optional<Json> DecodeStoredRecord(StorageDomain& domain, const std::string& fileName, const std::string& stored);
void WriteRecordText(StorageDomain& domain, const std::string& fileName, const std::string& json);
std::string LoadEncryptedText(StorageDomain& domain, const std::string& fileName);

template <TavoRecord T>
void SaveRecord(StorageDomain& domain, const std::string& fileName, const T& record) {
    WriteRecordText(domain, fileName, ToJsonText(record));
}

template <TavoRecord T>
bool LoadRecord(StorageDomain& domain, const std::string& fileName, T& record) {
    auto storage = domain.defaultStorage();
    if (!storage->Exists(fileName)) return false;
    auto j = DecodeStoredRecord(domain, fileName, storage->Read(fileName));
    if (!j) return true;
    try {
        OverwriteFromJson(*j, record);
    } catch (...) {
        domain.MarkUnreadable(fileName);  // valid JSON of another shape is still someone's data
        throw;
    }
    return true;
}

template <TavoRecord T>
T CloneRecord(const T& record) {
    T copy;
    OverwriteFromJson(ToJson(record), copy);
    return copy;
}
}  // namespace Detail

struct TavoStorageIOHelper {
    template <TavoRecord T>
    static void Save(const std::string& fileName, const T& record) {
        Detail::SaveRecord(TavoStorage::domain(), fileName, record);
    }
    // False when the storage holds no such file.
    template <TavoRecord T>
    static bool Load(const std::string& fileName, T& record) {
        return Detail::LoadRecord(TavoStorage::domain(), fileName, record);
    }
    template <TavoRecord T>
    static T Clone(const T& record) {
        return Detail::CloneRecord(record);
    }
    static std::string LoadEncryptedText(const std::string& fileName) {
        return Detail::LoadEncryptedText(TavoStorage::domain(), fileName);
    }
    static std::string LoadDecryptedText(const std::string& fileName) {
        return TavoStorage::domain().crypt().decrypt(LoadEncryptedText(fileName));
    }
    static void ClearFile(const std::string& fileName) { TavoStorage::defaultStorage()->Delete(fileName); }
    static void Reset(const std::string& fileName) { ClearFile(fileName); }
    static void Remove(const std::string& fileName) { ClearFile(fileName); }
};

}  // namespace Tavo::Storage
