#pragma once
// The settings save record (the sound switch) and its user-model configuration, kept in the file
// "SettingsData".

#include <string>

#include "services/storage/TavoUserModel.h"
#include "shell/saves/SaveRecord.h"

namespace Pigmo::Configs::Saves::Settings {

struct SettingsData {
    bool enableSounds = true;
    std::string age;
    bool useLettersPronounceSound = false;

    PIGMO_SAVE_RECORD(SettingsData, enableSounds, age, useLettersPronounceSound)
};

class SettingsDataConfig : public Tavo::Storage::TavoUserModel<SettingsData> {
public:
    explicit SettingsDataConfig(SettingsData startingValues = {}, std::string fileName = "SettingsData")
        : TavoUserModel(std::move(startingValues), std::move(fileName)) {
        type = Tavo::Storage::TavoUserModelType::Settings;
    }
};

}  // namespace Pigmo::Configs::Saves::Settings
