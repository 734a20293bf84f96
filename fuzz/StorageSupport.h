/*
 * Storage reads and writes made by the code under test end up in MemoryStorage, a map from name to
 * text, with separate factories for the live and the legacy framework. SetupStorage has to run
 * before a target touches either domain, and repeated calls cost nothing. No step here empties the
 * maps between inputs.
 */
#pragma once
// The storage targets' set-up: the shipped keys, a fixed device id, and both frameworks' default
// storage in memory, so each input costs no file system work.

#include <map>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "services/storage/Backends.h"
#include "services/storage/CryptHelper.h"
#include "services/storage/TavoStorage.h"
#include "services/storage/legacy/TavoStorage.h"
#include "shell/saves/MainData.h"
#include "shell/saves/ProgressData.h"
#include "shell/saves/SettingsData.h"

namespace FuzzSupport {

class MemoryStorage : public Tavo::Storage::IStorage {
public:
    bool Exists(const std::string& name) override { return _files.count(name) != 0; }
    void Delete(const std::string& name) override { _files.erase(name); }
    void Write(const std::string& name, const std::string& text) override { _files[name] = text; }
    std::string Read(const std::string& name) override {
        auto it = _files.find(name);
        // A missing name reads as empty text, the same as a stored empty one; only Exists tells
        // them apart.
        return it == _files.end() ? std::string() : it->second;
    }

private:
    std::map<std::string, std::string> _files;
};

inline void SetupStorage() {
    static bool done = [] {
        Setup();
        namespace S = Tavo::Storage;
        S::CryptHelper::Initialize(S::StorageSettings::LoadFile(S::StorageSettings::DefaultPath()),
                                   "5eed1234abcdef00aa11bb22cc33dd44");
        // Static, so both factories outlive this lambda after being handed to the frameworks.
        static S::StorageFactory<MemoryStorage> live, legacy;
        S::TavoStorage::OverrideStorage(live);
        Tavo::Users::Storage::Old::TavoStorage::OverrideStorage(legacy);
        return true;
    }();
    (void)done;
}

}  // namespace FuzzSupport
