#pragma once
// The facade component on the hidden persistent object "TavoAnalytics": Report queues an event;
// each frame's Update delivers the events queued before it began (an adapter reporting during
// delivery cannot keep the frame from ending), oldest first. Without an applied configuration
// queued events are dropped, with one log line per run. Main thread only.

#include <deque>
#include <memory>

#include "engine/scene/Component.h"
#include "services/analytics/AnalyticsEvent.h"
#include "services/analytics/EventsReportInvoker.h"
#include "services/analytics/IAnalyticsFacade.h"
#include "services/analytics/TavoAnalyticsConfig.h"
#include "services/analytics/UserIdInvoker.h"

namespace Tavo::Analytics::Internal {

class AnalyticsFacade final : public Engine::Component, public IAnalyticsFacade {
public:
    std::shared_ptr<TavoAnalyticsConfig> config;

    IAnalyticsEvent& Report(const std::string& eventName) override;
    Engine::Task<std::string> RequestUserIdByAdapter(std::string adapterName) override;
    Engine::Task<std::shared_ptr<IUserIdResponse>> RequestUserId() override;

    // Builds fresh adapters and invokers from `config` and instantiates its templates under this
    // object; nothing changes without a configuration.
    void ApplyConfig();

    void Update() override;

    size_t queuedCount() const { return _events.size(); }
    const EventsReportInvoker* eventsReportInvoker() const { return _eventsReportInvoker.get(); }

private:
    static Engine::Task<std::string> UserIdOf(Engine::Task<std::shared_ptr<IUserIdResponse>> request,
                                              std::string adapterName);

    std::deque<std::unique_ptr<AnalyticsEvent>> _events;
    std::unique_ptr<EventsReportInvoker> _eventsReportInvoker;
    std::unique_ptr<UserIdInvoker> _userIdInvoker;
    bool _droppedLogged = false;
};

}  // namespace Tavo::Analytics::Internal
