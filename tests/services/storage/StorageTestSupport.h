#pragma once
// Fixture for the storage tests: a fresh data folder, the shipped keys, a fixed device id, and a
// default storage that has not been created yet.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "services/storage/CryptHelper.h"
#include "services/storage/FolderSources.h"
#include "services/storage/JsonRecord.h"
#include "services/storage/TavoStorage.h"
#include "services/storage/UserModelExceptions.h"
#include "tests/common/TestApp.h"

namespace StorageTests {

inline const char* kDeviceId = "5eed1234abcdef00aa11bb22cc33dd44";

inline Tavo::Storage::StorageSettings ShippedSettings() {
    return Tavo::Storage::StorageSettings::LoadFile(Tavo::Storage::StorageSettings::DefaultPath());
}

// The game's settings record, as far as the known answers need it.
struct SettingsData {
    bool enableSounds = true;
    std::string age;
    bool useLettersPronounceSound = false;
    TAVO_RECORD(SettingsData, enableSounds, age, useLettersPronounceSound)
};

struct Part {
    std::string id;
    int count = 0;
    TAVO_RECORD(Part, id, count)
};

struct Progress {
    std::vector<Part> parts;
    std::vector<std::string> blocks;
    int level = 0;
    Part current;
    TAVO_RECORD(Progress, parts, blocks, level, current)
};

class StorageTest : public TestSupport::AppTest {
protected:
    StorageTest() {
        Tavo::Storage::CryptHelper::Initialize(ShippedSettings(), kDeviceId);
        Tavo::Storage::TavoStorage::ResetForTests();
        Tavo::Storage::AndroidFolder::ResetFallbackNoticesForTests();
        reportToken = Tavo::Storage::TavoUserModelExceptionsHandler::Subscribe(
            [this](const Tavo::Storage::TavoUserModelExceptionArgs& a) {
                reports.push_back(a.methodName + ":" + a.fileName);
            });
    }
    ~StorageTest() override {
        Tavo::Storage::TavoUserModelExceptionsHandler::Unsubscribe(reportToken);
        Tavo::Storage::TavoStorage::ResetForTests();
        Tavo::Storage::CryptHelper::ResetForTests();
    }

    std::filesystem::path DataFile(const std::string& name) const { return dataDir.path() / name; }

    std::vector<std::string> reports;
    uint64_t reportToken = 0;
};

}  // namespace StorageTests
