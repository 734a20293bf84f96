/*
 * Turns game moments into analytics events, each a name plus one parameter, and sends them through
 * the shared facade. The events about a named thing go through ReportId, which keeps their
 * parameter key the same; the rating event bypasses it because its value is a number.
 */
#include "shell/controllers/AnalyticsController.h"

#include "services/analytics/TavoAnalytics.h"

namespace Pigmo::Controllers::Analytics {

void AnalyticsController::Initialize() { Tavo::Analytics::TavoAnalytics::Init(); }

// Asks for the facade on each call and keeps no reference of its own.
Tavo::Analytics::IAnalyticsFacade& AnalyticsController::AnalyticsFacade() {
    return Tavo::Analytics::TavoAnalytics::facade();
}

void AnalyticsController::ReportId(const char* eventName, const std::string& id) {
    // The parameter is chained onto what Report returns, so it belongs to this event.
    AnalyticsFacade().Report(eventName).AddParam(idParameter, id);
}

void AnalyticsController::MinigamesBlockStarted(const std::string& id) {
    ReportId(minigamesBlockStartedEvent, id);
}
void AnalyticsController::MinigameStarted(const std::string& id) { ReportId(minigameStartedEvent, id); }
void AnalyticsController::MinigameFinished(const std::string& id) { ReportId(minigameFinishedEvent, id); }
void AnalyticsController::MinigamesBlockFinished(const std::string& id) {
    ReportId(minigamesBlockFinishedEvent, id);
}
void AnalyticsController::CollectibleReceived(const std::string& id) {
    ReportId(collectibleReceivedEvent, id);
}

void AnalyticsController::RateUs(int32_t result) {
    AnalyticsFacade().Report(rateUsEvent).AddParam(resultParameter, result);
}

}  // namespace Pigmo::Controllers::Analytics
