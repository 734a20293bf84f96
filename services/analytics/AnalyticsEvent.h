/*
 * Collects what follows a Report call: AddParam fills the parameters, the typed accessors read or
 * take them back, and the default invoker reads both public fields at delivery.
 */
#pragma once
// One reported event: its name and typed parameters, queued until the next frame's delivery.

#include <string>

#include "services/analytics/IAnalyticsFacade.h"

namespace Tavo::Analytics::Internal {

class AnalyticsEvent final : public IAnalyticsEvent {
public:
    explicit AnalyticsEvent(std::string name) : eventName(std::move(name)) {}

    using IAnalyticsEvent::AddParam;
    // The using-declaration above keeps the base's text-literal overload visible; these overrides
    // would otherwise hide it, and a literal would convert to bool.
    IAnalyticsEvent& AddParam(const std::string& name, const std::string& value) override;
    IAnalyticsEvent& AddParam(const std::string& name, int32_t value) override;
    IAnalyticsEvent& AddParam(const std::string& name, float value) override;
    IAnalyticsEvent& AddParam(const std::string& name, Decimal value) override;
    IAnalyticsEvent& AddParam(const std::string& name, bool value) override;

    // The value when present as a T, else T's default.
    template <class T>
    T GetParam(const std::string& name) const {
        // The stored type must match exactly, with no conversion: asking for a float where int32_t
        // 5 was added gives 0.
        if (auto v = parameters.Find(name))
            if (auto p = std::get_if<T>(v)) return *p;
        return T{};
    }
    template <class T>
    bool HasParam(const std::string& name) const {
        auto v = parameters.Find(name);
        return v && std::holds_alternative<T>(*v);
    }
    template <class T>
    T RemoveParam(const std::string& name) {
        // A parameter of another type stays in place.
        if (!HasParam<T>(name)) return T{};
        T value = std::get<T>(*parameters.Find(name));
        parameters.Remove(name);
        return value;
    }

    std::string eventName;
    AnalyticsParams parameters;
};

}  // namespace Tavo::Analytics::Internal
