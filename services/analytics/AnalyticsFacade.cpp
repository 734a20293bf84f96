/*
 * Connects the event queue and the user-id requests to the adapters of the applied configuration.
 * Report appends to the queue and Update drains it through one invoker, while id requests go
 * through the other. ApplyConfig builds both; until it has run with a configuration, an id request
 * answers with an empty response.
 */
#include "services/analytics/AnalyticsFacade.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace Tavo::Analytics::Internal {

IAnalyticsEvent& AnalyticsFacade::Report(const std::string& eventName) {
    // Each event is its own heap object, so the returned reference survives later Report calls.
    _events.push_back(std::make_unique<AnalyticsEvent>(eventName));
    return *_events.back();
}

void AnalyticsFacade::ApplyConfig() {
    if (!config) return;
    auto adapters = config->GetEventAdapters();
    auto specials = config->GetSpecialEventsInvokers();
    auto defaultInvoker = std::make_shared<DefaultEventsInvoker>();
    config->InstantiateTemplates(transform());
    // Both invokers share the same adapter instances. A repeated call replaces both, and new
    // adapters take over from the old ones.
    _eventsReportInvoker = std::make_unique<EventsReportInvoker>(adapters, defaultInvoker, specials);
    _userIdInvoker = std::make_unique<UserIdInvoker>(adapters);
}

void AnalyticsFacade::Update() {
    size_t count = _events.size();
    for (size_t i = 0; i < count && !_events.empty(); ++i) {
        // Leaves the queue before delivery, so adapters may append meanwhile: with 3 queued and 1
        // reported during delivery, 3 are handled now and 1 waits.
        auto event = std::move(_events.front());
        _events.pop_front();
        if (!_eventsReportInvoker) {
            if (!_droppedLogged) Engine::Log::Warning("analytics: no configuration, events dropped");
            _droppedLogged = true;
            continue;
        }
        _eventsReportInvoker->InvokeEventReport(*event);
    }
}

Engine::Task<std::shared_ptr<IUserIdResponse>> AnalyticsFacade::RequestUserId() {
    if (!_userIdInvoker)
        return Engine::TaskFromResult<std::shared_ptr<IUserIdResponse>>(
            std::make_shared<AnalyticsUserIdResponse>());
    auto inner = _userIdInvoker->RequestUserId();
    // Widen the response to its interface on the main thread.
    struct Widen {
        static Engine::Task<std::shared_ptr<IUserIdResponse>> Run(
            Engine::Task<std::shared_ptr<AnalyticsUserIdResponse>> t) {
            co_return std::shared_ptr<IUserIdResponse>(co_await t);
        }
    };
    return Widen::Run(std::move(inner));
}

Engine::Task<std::string> AnalyticsFacade::RequestUserIdByAdapter(std::string adapterName) {
    return UserIdOf(RequestUserId(), std::move(adapterName));
}

Engine::Task<std::string> AnalyticsFacade::UserIdOf(Engine::Task<std::shared_ptr<IUserIdResponse>> request,
                                                    std::string adapterName) {
    // The name is a by-value parameter, so the coroutine owns it across this suspension.
    auto response = co_await request;
    co_return response->GetUserIdByAdapter(adapterName);
}

}  // namespace Tavo::Analytics::Internal
