/*
 * Stores typed parameters on an event: the overload chosen at the call fixes which variant
 * alternative is kept, the one GetParam and HasParam later match exactly, and each call returns
 * the event itself for chaining.
 */
#include "services/analytics/AnalyticsEvent.h"

namespace Tavo::Analytics::Internal {

IAnalyticsEvent& AnalyticsEvent::AddParam(const std::string& name, const std::string& value) {
    parameters.Add(name, value);
    return *this;
}
IAnalyticsEvent& AnalyticsEvent::AddParam(const std::string& name, int32_t value) {
    parameters.Add(name, value);
    return *this;
}
IAnalyticsEvent& AnalyticsEvent::AddParam(const std::string& name, float value) {
    parameters.Add(name, value);
    return *this;
}
IAnalyticsEvent& AnalyticsEvent::AddParam(const std::string& name, Decimal value) {
    parameters.Add(name, value);
    return *this;
}
IAnalyticsEvent& AnalyticsEvent::AddParam(const std::string& name, bool value) {
    parameters.Add(name, value);
    return *this;
}

}  // namespace Tavo::Analytics::Internal
