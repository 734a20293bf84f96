/*
 * Chooses a starting language once and remembers in the save record that it did. Initialize needs
 * the saves controller from Inject and that record; if either is absent it leaves the current
 * language alone. LocalizationSelection itself does not look at the flag, so calling it directly
 * chooses again.
 */
#include "shell/controllers/LocalizationController.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"
#include "engine/localization/LocalizationManager.h"
#include "shell/saves/SavesControllerBase.h"

namespace Pigmo::Controllers::Localization {

void LocalizationController::Inject(Engine::DiContainer& container) {
    _savesController = container.TryResolve<Saves::SavesControllerBase>();
}

void LocalizationController::Initialize() {
    if (!_savesController) {
        Engine::Log::Error("[LocalizationController] no saves controller; the language is not chosen");
        return;
    }
    auto main = _savesController->GetMainData();
    if (!main || main->languageAutoSelected) return;
    LocalizationSelection();
    // Set on the record before saving, since SaveMainData takes no argument; otherwise the next
    // run would choose again and override the player's language.
    main->languageAutoSelected = true;
    _savesController->SaveMainData();
}

std::string LocalizationController::LocalizationSelection() {
    auto& package = Engine::Localization::LocalizationManager::Current();
    std::string device = package.deviceLanguage();
    Engine::Log::Info("Current Device Language: " + device);
    std::string choice = "English";
    // Tested before the enabled list, so "Ukrainian" gives "Russian" even where Ukrainian is
    // enabled.
    if (device == "Russian" || device == "Ukrainian" || device == "Kazakh" || device == "Belarusian") {
        choice = "Russian";
    } else {
        auto enabled = package.GetAllLanguages();
        if (std::find(enabled.begin(), enabled.end(), device) != enabled.end()) choice = device;
    }
    package.SetCurrentLanguage(choice);
    Engine::Log::Info("Auto-Selected Language: " + choice);
    return choice;
}

}  // namespace Pigmo::Controllers::Localization
