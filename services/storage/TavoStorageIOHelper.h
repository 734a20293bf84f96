#pragma once
// Record files over a framework's default storage: the compact JSON of a record, encrypted.
// Reading tries each of the framework's keys; a key that yields text which is not UTF-8 JSON
// does not end the search (a wrong key passes the padding check about once in 256).
// A non-empty file that no key reads is logged, reported as a "Load" failure and left in place;
// the next save over it first moves it to "<name>.unreadable" (or "-2", "-3"... when an earlier
// one holds the name) in the same storage. A file too big to read is treated the same way.

#include <optional>
#include <string>

#include "services/storage/JsonRecord.h"
#include "services/storage/StorageDomain.h"
#include "services/storage/TavoStorage.h"

namespace Tavo::Storage {

namespace Detail {
// What each key of a framework makes of a stored text, with no logging: the first valid JSON,
// else the first JSON (or UTF-8) error, else the last decryption error.
struct DecodeAttempt {
    std::optional<Json> json;
    std::exception_ptr jsonError;
    std::exception_ptr cryptoError;
};
DecodeAttempt TryDecodeRecord(const StorageCrypt& crypt, const std::string& stored);
std::string ErrorMessage(const std::exception_ptr& e);

// The JSON a stored text holds; nullopt for "" and for a text no key decrypts (logged, reported
// and marked). Raises the JSON error when a key decrypts it but no key gives valid JSON.
std::optional<Json> DecodeStoredRecord(StorageDomain& domain, const std::string& fileName,
                                       const std::string& stored);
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
    std::string stored;
    try {
        stored = storage->Read(fileName);
    } catch (...) {
        domain.MarkUnreadable(fileName);  // too big to read is still kept aside before a save
        throw;
    }
    auto j = DecodeStoredRecord(domain, fileName, stored);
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

// The IO helper of one framework, named by the function that gives its domain.
template <StorageDomain& (*DomainOf)()>
struct BasicStorageIOHelper {
    template <TavoRecord T>
    static void Save(const std::string& fileName, const T& record) {
        Detail::SaveRecord(DomainOf(), fileName, record);
    }
    // False when the storage holds no such file.
    template <TavoRecord T>
    static bool Load(const std::string& fileName, T& record) {
        return Detail::LoadRecord(DomainOf(), fileName, record);
    }
    template <TavoRecord T>
    static T Clone(const T& record) {
        return Detail::CloneRecord(record);
    }
    static std::string LoadEncryptedText(const std::string& fileName) {
        return Detail::LoadEncryptedText(DomainOf(), fileName);
    }
    static std::string LoadDecryptedText(const std::string& fileName) {
        return DomainOf().crypt().decrypt(LoadEncryptedText(fileName));
    }
    static void ClearFile(const std::string& fileName) { DomainOf().defaultStorage()->Delete(fileName); }
    static void Reset(const std::string& fileName) { ClearFile(fileName); }
    static void Remove(const std::string& fileName) { ClearFile(fileName); }
};

using TavoStorageIOHelper = BasicStorageIOHelper<&TavoStorage::domain>;

}  // namespace Tavo::Storage
