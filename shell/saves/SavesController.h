#pragma once
// Loads the three records when its object is created (before any controller is initialised)
// and saves one or all at the game's save points. Load and save failures stay inside the user
// models: logged, and the record in memory keeps its values. Designer fields: the three
// user-model configurations (file names "MainData", "SettingsData", "ProgressData").

#include <memory>

#include "services/storage/UserFilesConfig.h"
#include "shell/saves/SavesControllerBase.h"

namespace Pigmo::Controllers::Saves {

class SavesController : public SavesControllerBase {
public:
    std::shared_ptr<Configs::Saves::Main::MainDataConfig> _mainDataConfig =
        std::make_shared<Configs::Saves::Main::MainDataConfig>();
    std::shared_ptr<Configs::Saves::Settings::SettingsDataConfig> _settingsDataConfig =
        std::make_shared<Configs::Saves::Settings::SettingsDataConfig>();
    std::shared_ptr<Configs::Saves::Progress::ProgressDataConfig> _progressDataConfig =
        std::make_shared<Configs::Saves::Progress::ProgressDataConfig>();

    void Awake() override;

    std::shared_ptr<Configs::Saves::Main::MainData> GetMainData() override;
    void SaveMainData() override;
    std::shared_ptr<Configs::Saves::Settings::SettingsData> GetSettingsData() override;
    void SaveSettingsData() override;
    std::shared_ptr<Configs::Saves::Progress::ProgressData> GetProgressData() override;
    void SaveProgressData() override;
    void LoadAll() override;
    void SaveAll() override;
    void ClearAll() override;

    // The registry of the three record files, for dumps and clearing by category.
    Tavo::Storage::UserFilesConfig UserFiles() const;
};

}  // namespace Pigmo::Controllers::Saves
