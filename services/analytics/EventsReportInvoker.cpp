/*
 * Picks one invoker for an event and runs it once per adapter. The invoker is stateful: SetEvent
 * comes first, then SetAdapter before each InvokeEvent, so one invoker cannot serve two deliveries
 * at once.
 */
#include "services/analytics/EventsReportInvoker.h"

#include "engine/core/Log.h"

namespace Tavo::Analytics::Internal {

void DefaultEventsInvoker::InvokeEvent() {
    // Does nothing until both an event and an adapter are set, which also covers a null adapter.
    if (_adapter && _event) _adapter->ReportEvent(_event->eventName, _event->parameters);
}

EventsReportInvoker::EventsReportInvoker(std::vector<std::shared_ptr<IEventsAdapter>> adapters,
                                         std::shared_ptr<IEventsInvoker> defaultInvoker,
                                         std::vector<std::shared_ptr<IEventsInvoker>> specialInvokers)
    : _adapters(std::move(adapters)),
      _specialInvokers(std::move(specialInvokers)),
      _defaultInvoker(std::move(defaultInvoker)) {}

void EventsReportInvoker::InvokeEventReport(const AnalyticsEvent& event) {
    IEventsInvoker* chosen = nullptr;
    for (auto& special : _specialInvokers)
        if (special && special->IsEventSupported(event)) {
            // The first match wins, so the order of the special invokers decides between two that
            // support the same event.
            chosen = special.get();
            break;
        }
    if (!chosen) chosen = _defaultInvoker.get();
    if (!chosen) return;
    chosen->SetEvent(event);
    for (auto& adapter : _adapters) {
        chosen->SetAdapter(adapter);
        try {
            chosen->InvokeEvent();
        } catch (...) {
            Engine::Log::ReportUnhandled(std::current_exception());
        }
    }
    // Ends the delivery with no adapter kept, so the default invoker does not hold on to the last
    // one.
    chosen->SetAdapter(nullptr);
}

}  // namespace Tavo::Analytics::Internal
