#pragma once
// The analytics entry point the game uses: Report(name) queues an event and returns it for its
// parameters; the facade hands queued events to the backends once per frame. The user-id
// requests ask each backend for the identifier it assigned and resume on the main thread.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/tasks/Task.h"
#include "services/analytics/AnalyticsValue.h"

namespace Tavo::Analytics {

class IAnalyticsEvent {
public:
    virtual ~IAnalyticsEvent() = default;
    // Each throws std::invalid_argument for a name already present (the first value stays).
    virtual IAnalyticsEvent& AddParam(const std::string& name, const std::string& value) = 0;
    virtual IAnalyticsEvent& AddParam(const std::string& name, int32_t value) = 0;
    virtual IAnalyticsEvent& AddParam(const std::string& name, float value) = 0;
    virtual IAnalyticsEvent& AddParam(const std::string& name, Decimal value) = 0;
    virtual IAnalyticsEvent& AddParam(const std::string& name, bool value) = 0;
    // A text literal is a text, not a bool.
    IAnalyticsEvent& AddParam(const std::string& name, const char* value) {
        return AddParam(name, std::string(value));
    }
};

class IUserIdResponse {
public:
    virtual ~IUserIdResponse() = default;
    virtual std::string GetUserIdByAdapter(const std::string& adapterName) const = 0;
};

class IAnalyticsFacade {
public:
    virtual ~IAnalyticsFacade() = default;
    // The returned event stays valid until the frame update that delivers it.
    virtual IAnalyticsEvent& Report(const std::string& eventName) = 0;
    virtual Engine::Task<std::string> RequestUserIdByAdapter(std::string adapterName) = 0;
    virtual Engine::Task<std::shared_ptr<IUserIdResponse>> RequestUserId() = 0;
};

}  // namespace Tavo::Analytics
