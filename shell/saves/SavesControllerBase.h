#pragma once
// The single service through which the game reaches its three save records. The records belong
// to their user-model configurations: a get answers the record held now (a new object after
// ClearAll), so callers fetch it each time; one fetched earlier keeps
// its old values and never dangles. Callers change a record in
// place, then call a save. There is no autosave.

#include <memory>

#include "engine/scene/Component.h"
#include "shell/controllers/IController.h"
#include "shell/saves/MainData.h"
#include "shell/saves/ProgressData.h"
#include "shell/saves/SettingsData.h"

namespace Pigmo::Controllers::Saves {

class SavesControllerBase : public Engine::Component, public IController {
public:
    void Initialize() override {}

    virtual std::shared_ptr<Configs::Saves::Main::MainData> GetMainData() = 0;
    virtual void SaveMainData() = 0;
    virtual std::shared_ptr<Configs::Saves::Settings::SettingsData> GetSettingsData() = 0;
    virtual void SaveSettingsData() = 0;
    virtual std::shared_ptr<Configs::Saves::Progress::ProgressData> GetProgressData() = 0;
    virtual void SaveProgressData() = 0;
    virtual void LoadAll() = 0;
    virtual void SaveAll() = 0;
    virtual void ClearAll() = 0;
};

}  // namespace Pigmo::Controllers::Saves
