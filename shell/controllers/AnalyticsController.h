#pragma once
// The one place that names the game's analytics events and their parameters. Initialize starts
// the analytics facade. Each event operation queues one event with one parameter; delivery
// happens at the next frame. Events carry asset names and fixed numbers only: no device
// identifier, e-mail or free text ever goes into one.

#include <cstdint>
#include <string>

#include "engine/scene/Component.h"
#include "services/analytics/IAnalyticsFacade.h"
#include "shell/controllers/IController.h"

namespace Pigmo::Controllers::Analytics {

class AnalyticsController : public Engine::Component, public IController {
public:
    static constexpr const char* minigamesBlockStartedEvent = "MinigamesBlockStarted";
    static constexpr const char* minigameStartedEvent = "MinigameStarted";
    static constexpr const char* minigameFinishedEvent = "MinigameFinished";
    static constexpr const char* minigamesBlockFinishedEvent = "MinigamesBlockFinished";
    static constexpr const char* collectibleReceivedEvent = "CollectibleReceived";
    static constexpr const char* rateUsEvent = "RateUs";
    static constexpr const char* idParameter = "Id";
    static constexpr const char* resultParameter = "Result";

    void Initialize() override;

    static Tavo::Analytics::IAnalyticsFacade& AnalyticsFacade();

    // `id` is the block's asset name.
    void MinigamesBlockStarted(const std::string& id);
    // `id` is the minigame's name.
    void MinigameStarted(const std::string& id);
    void MinigameFinished(const std::string& id);
    void MinigamesBlockFinished(const std::string& id);
    // `id` is the collectible's name in the current language.
    void CollectibleReceived(const std::string& id);
    // 1 for the positive button, -1 for the negative one, 0 for closing.
    void RateUs(int32_t result);

private:
    static void ReportId(const char* eventName, const std::string& id);
};

}  // namespace Pigmo::Controllers::Analytics
