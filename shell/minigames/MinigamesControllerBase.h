#pragma once
// The minigames service: launches a block from its reference, tracks the launched block and
// minigame, moves on to the block's next minigame when one finishes, does the bookkeeping after
// the last one and stores minigames' own data (see MinigamesController).

#include <memory>
#include <optional>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "shell/controllers/IController.h"
#include "shell/minigames/configs/MinigamesBlockConfig.h"
#include "shell/saves/ProgressData.h"

namespace Pigmo::Controllers::Minigames {

class MinigamesControllerBase : public Engine::Component, public IController {
public:
    bool IsFinished() const { return _isFinished; }
    Engine::AssetRef minigamesBlockConfigReference;

    virtual std::shared_ptr<Configs::Minigames::MinigameConfig> GetLaunchedMinigame() const = 0;
    // The launched block when its asset is loaded, else none.
    virtual std::shared_ptr<Configs::Minigames::MinigamesBlockConfig> GetLaunchedMinigamesBlock() const {
        return minigamesBlockConfigReference.assetAs<Configs::Minigames::MinigamesBlockConfig>();
    }
    virtual void LaunchMinigame(const Engine::AssetRef& block) = 0;
    virtual void LaunchMinigame(const Engine::AssetRef& block,
                                std::shared_ptr<Configs::Minigames::MinigameConfig> minigame) = 0;
    virtual void RestartLastMinigamesBlock() = 0;
    virtual void FinishMinigame() = 0;
    // The first entry with the id, or none. The pointer lasts until the progress record changes.
    virtual Configs::Saves::Progress::MinigameCustomData* GetCustomData(const std::string& id) = 0;
    virtual void SaveCustomData(const Configs::Saves::Progress::MinigameCustomData& entry) = 0;

    // The entry's JSON as a new T (a record with TAVO_RECORD or PIGMO_SAVE_RECORD); none when no
    // entry has the id or its text does not parse (with a warning).
    template <class T>
    std::optional<T> GetCustomDataJson(const std::string& id) {
        auto* entry = GetCustomData(id);
        if (!entry) return std::nullopt;
        try {
            T value;
            Tavo::Storage::OverwriteFromJson(std::string_view(entry->parameters), value);
            return value;
        } catch (const std::exception& e) {
            Engine::Log::Warning(std::string("GetCustomDataJson failed \"") + e.what() + "\"");
            return std::nullopt;
        }
    }
    template <class T>
    void SetCustomDataJson(const std::string& id, const T& value) {
        try {
            SaveCustomData(
                Configs::Saves::Progress::MinigameCustomData(id, Tavo::Storage::ToJsonText(value)));
        } catch (const std::exception& e) {
            Engine::Log::Warning(std::string("SetCustomDataJson failed \"") + e.what() + "\"");
        }
    }

protected:
    bool _isFinished = false;
};

}  // namespace Pigmo::Controllers::Minigames
