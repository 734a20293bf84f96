/*
 * Holds the main, settings and progress records through three user-model configurations. Awake
 * loads all three; from then on a getter hands out the shared record its configuration holds, the
 * caller changes it in place, and the matching save call writes it. Loading must come first, since
 * a getter does not load by itself.
 */
#include "shell/saves/SavesController.h"

#include "services/storage/TavoStorage.h"

namespace Pigmo::Controllers::Saves {

void SavesController::Awake() { LoadAll(); }

std::shared_ptr<Configs::Saves::Main::MainData> SavesController::GetMainData() {
    return _mainDataConfig->userData();
}
void SavesController::SaveMainData() { _mainDataConfig->Save(); }

std::shared_ptr<Configs::Saves::Settings::SettingsData> SavesController::GetSettingsData() {
    return _settingsDataConfig->userData();
}
void SavesController::SaveSettingsData() { _settingsDataConfig->Save(); }

std::shared_ptr<Configs::Saves::Progress::ProgressData> SavesController::GetProgressData() {
    return _progressDataConfig->userData();
}
void SavesController::SaveProgressData() { _progressDataConfig->Save(); }

namespace {
// A record with no file yet (the first run) is written at once with its starting values, so the
// data folder always holds all three.
void LoadOrCreate(Tavo::Storage::TavoUserModelBase& model) {
    model.Load();
    // Only the file's absence leads to a write: a file still there after Load is not overwritten
    // here, even if its contents could not be read.
    if (!Tavo::Storage::TavoStorage::defaultStorage()->Exists(model.fileName())) model.Save();
}
}  // namespace

void SavesController::LoadAll() {
    LoadOrCreate(*_mainDataConfig);
    LoadOrCreate(*_settingsDataConfig);
    LoadOrCreate(*_progressDataConfig);
}

void SavesController::SaveAll() {
    _mainDataConfig->Save();
    _settingsDataConfig->Save();
    _progressDataConfig->Save();
}

void SavesController::ClearAll() {
    _mainDataConfig->Reset();
    _settingsDataConfig->Reset();
    _progressDataConfig->Reset();
}

Tavo::Storage::UserFilesConfig SavesController::UserFiles() const {
    using Tavo::Storage::TavoUserModelType;
    // The registry shares the configurations with this controller instead of copying them, so what
    // it does to a model shows in the records the getters return.
    std::vector<std::shared_ptr<Tavo::Storage::TavoUserModelBase>> configs{
        _mainDataConfig, _settingsDataConfig, _progressDataConfig};
    std::vector<Tavo::Storage::UserModelFile> files{
        {_mainDataConfig->fileName(), TavoUserModelType::Default},
        {_settingsDataConfig->fileName(), TavoUserModelType::Settings},
        {_progressDataConfig->fileName(), TavoUserModelType::Default}};
    return Tavo::Storage::UserFilesConfig(std::move(configs), std::move(files));
}

}  // namespace Pigmo::Controllers::Saves
