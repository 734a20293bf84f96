#pragma once
// Delivery of one event: the first special invoker that supports it, else the default invoker,
// serves every adapter in order; an adapter's failure is logged and the next one is served.

#include <memory>
#include <vector>

#include "services/analytics/AnalyticsEvent.h"
#include "services/analytics/IEventsAdapter.h"

namespace Tavo::Analytics::Internal {

// Hands the event's name and parameters to the kept adapter's ReportEvent.
class DefaultEventsInvoker final : public IEventsInvoker {
public:
    bool IsEventSupported(const AnalyticsEvent&) const override { return true; }
    void SetEvent(const AnalyticsEvent& event) override { _event = &event; }
    void SetAdapter(const std::shared_ptr<IEventsAdapter>& adapter) override { _adapter = adapter; }
    void InvokeEvent() override;

private:
    const AnalyticsEvent* _event = nullptr;  // valid during one delivery
    std::shared_ptr<IEventsAdapter> _adapter;
};

class EventsReportInvoker {
public:
    EventsReportInvoker(std::vector<std::shared_ptr<IEventsAdapter>> adapters,
                        std::shared_ptr<IEventsInvoker> defaultInvoker,
                        std::vector<std::shared_ptr<IEventsInvoker>> specialInvokers);

    void InvokeEventReport(const AnalyticsEvent& event);
    const std::vector<std::shared_ptr<IEventsAdapter>>& adapters() const { return _adapters; }

private:
    std::vector<std::shared_ptr<IEventsAdapter>> _adapters;
    std::vector<std::shared_ptr<IEventsInvoker>> _specialInvokers;
    std::shared_ptr<IEventsInvoker> _defaultInvoker;
};

}  // namespace Tavo::Analytics::Internal
