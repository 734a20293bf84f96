#pragma once
// Backend side of analytics: an adapter per backend, and invokers that deliver one event to each
// adapter in turn (the ad-revenue invoker takes over its own events).

#include <memory>
#include <string>

#include "engine/tasks/Task.h"
#include "services/analytics/AnalyticsValue.h"

namespace Tavo::Analytics {

namespace Internal {
class AnalyticsEvent;
}

class IEventsAdapter {
public:
    virtual ~IEventsAdapter() = default;
    virtual std::string Name() const = 0;
    virtual void ReportEvent(const std::string& eventName, const AnalyticsParams& parameters) = 0;
    virtual Engine::Task<std::string> RequestUserId() = 0;
};

class IEventsInvoker {
public:
    virtual ~IEventsInvoker() = default;
    virtual bool IsEventSupported(const Internal::AnalyticsEvent& event) const = 0;
    virtual void SetEvent(const Internal::AnalyticsEvent& event) = 0;
    // Keeps the adapter when it is of the kind this invoker serves, none otherwise.
    virtual void SetAdapter(const std::shared_ptr<IEventsAdapter>& adapter) = 0;
    virtual void InvokeEvent() = 0;
};

}  // namespace Tavo::Analytics
