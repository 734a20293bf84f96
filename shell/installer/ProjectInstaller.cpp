/*
 * Fills the app container and, in the same pass, the ordered list that start-up walks later.
 * InstallBindings clears the list and runs its three steps; each BindController call finds a
 * component, binds a raw pointer to it and appends it to `_controllers`. Start then goes through
 * that list, so the order of the binding lines is also the order of initialisation. Moving a row
 * therefore changes which controllers are ready when another one initialises.
 */
#include "shell/installer/ProjectInstaller.h"

#include "shell/assets/AssetsController.h"
#include "shell/collections/CollectionsController.h"
#include "shell/controllers/AnalyticsController.h"
#include "shell/controllers/DebuggingController.h"
#include "shell/controllers/GlobalSettingsController.h"
#include "shell/controllers/LocalizationController.h"
#include "shell/controllers/audio/TavoAudioController.h"
#include "shell/controllers/parental/ParentalController.h"
#include "shell/controllers/tutorials/TutorialsController.h"
#include "shell/controllers/windows/WindowsController.h"
#include "shell/loading/LoadingController.h"
#include "shell/minigames/MinigamesController.h"
#include "shell/saves/SavesController.h"

namespace Pigmo::Controllers {

void ProjectInstaller::InstallBindings(Engine::DiContainer& container) {
    // A second call rebuilds the list from nothing; without this each controller would be listed,
    // and later initialised, twice.
    _controllers.clear();
    InitializeDebugging(container);
    BindControllers(container);
    BindConfigs(container);
}

// Row 1 of the registration order: the debugging controller, so that log lines written while the
// others initialise already honour its settings.
void ProjectInstaller::InitializeDebugging(Engine::DiContainer& container) {
    BindController<Debugging::DebuggingController>(container);  // 1
}

// Rows 2 to 13, in this order; each controller's row is added with the controller.
void ProjectInstaller::BindControllers(Engine::DiContainer& container) {
    // With two type arguments the controller is bound under its base class, so users resolve
    // SavesControllerBase; rows with one argument are bound under the concrete type.
    BindController<Saves::SavesController, Saves::SavesControllerBase>(container);                  // 2
    BindController<Assets::AssetsController>(container);                                            // 3
    BindController<GlobalSettings::GlobalSettingsController>(container);                            // 4
    BindController<Loading::LoadingController, Loading::LoadingControllerBase>(container);          // 5
    BindController<Minigames::MinigamesController, Minigames::MinigamesControllerBase>(container);  // 6
    BindController<Collections::CollectionsController, Collections::CollectionsControllerBase>(
        container);                                                                                 // 7
    BindController<Windows::WindowsController, Windows::WindowsControllerBase>(container);          // 8
    // This row must stay ahead of the ISoundPlayer binding below, which resolves the audio
    // controller at once. That second binding adds nothing to `_controllers`, so the controller is
    // still initialised once.
    BindController<Audio::TavoAudioController, Audio::AudioControllerBase>(container);              // 9
    // The components' animation sounds play through the same service.
    container.Bind<Pigmo::Minigames::Components::ISoundPlayer, Audio::AudioControllerBase>(
        &container.Resolve<Audio::AudioControllerBase>());
    BindController<Tutorials::TutorialsController, Tutorials::TutorialsControllerBase>(container);  // 10
    BindController<Analytics::AnalyticsController>(container);                                      // 11
    BindController<Parental::ParentalController, Parental::ParentalControllerBase>(container);      // 12
    BindController<Localization::LocalizationController>(container);                                // 13
}

void ProjectInstaller::BindConfigs(Engine::DiContainer& container) {
    // The container receives only a raw pointer, while the shared pointer in `_scenesConfig` keeps
    // the asset alive. Replacing that field after this point would not change what is bound.
    if (!_scenesConfig) throw ConfigurationError("ProjectInstaller: no ScenesConfig is set");
    container.Bind<Configs::Common::ScenesConfig, Configs::Common::ScenesConfig>(_scenesConfig.get());
}

void ProjectInstaller::InitializeControllers() {
    // An exception from one controller ends the loop, and those after it stay uninitialised.
    for (IController* controller : _controllers) controller->Initialize();
}

}  // namespace Pigmo::Controllers
