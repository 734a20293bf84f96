#pragma once
// The main save record: first-run and rate-us state, completed tutorials, the language choice;
// and its user-model configuration, kept in the file "MainData".

#include <cstdint>
#include <string>
#include <vector>

#include "services/storage/TavoUserModel.h"
#include "shell/saves/SaveRecord.h"

namespace Pigmo::Configs::Saves::Main {

struct MainData {
    std::string firstLaunchDate;
    std::string firstLaunchBuild;
    bool rateUsComplete = false;
    int32_t rateUsWindowShowings = 0;
    std::vector<std::string> completedTutorials;
    bool offerShown = false;
    bool languageAutoSelected = false;

    PIGMO_SAVE_RECORD(MainData, firstLaunchDate, firstLaunchBuild, rateUsComplete, rateUsWindowShowings,
                      completedTutorials, offerShown, languageAutoSelected)
};

class MainDataConfig : public Tavo::Storage::TavoUserModel<MainData> {
public:
    explicit MainDataConfig(MainData startingValues = {}, std::string fileName = "MainData")
        : TavoUserModel(std::move(startingValues), std::move(fileName)) {}
};

}  // namespace Pigmo::Configs::Saves::Main
