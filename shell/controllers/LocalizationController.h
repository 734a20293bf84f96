#pragma once
// The language controller: on the first run only it picks the game's language from the
// device's (the Russian group, "Russian", "Ukrainian", "Kazakh" and "Belarusian", gives Russian;
// an enabled device language is kept; anything else gives English), then records the choice in
// the main record and saves it. Later runs keep whatever language is current.

#include <string>

#include "engine/scene/Component.h"
#include "shell/controllers/IController.h"

namespace Pigmo::Controllers::Saves {
class SavesControllerBase;
}

namespace Pigmo::Controllers::Localization {

class LocalizationController : public Engine::Component, public IController {
public:
    void Inject(Engine::DiContainer& container) override;
    void Initialize() override;
    // Chooses and applies the language; returns the choice.
    std::string LocalizationSelection();

    void set_savesController(Saves::SavesControllerBase* saves) { _savesController = saves; }

private:
    Saves::SavesControllerBase* _savesController = nullptr;
};

}  // namespace Pigmo::Controllers::Localization
