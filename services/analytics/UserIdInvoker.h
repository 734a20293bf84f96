#pragma once
// User-id collection: asks each adapter in turn for the id its backend assigned; a failing
// adapter is logged and left out of the response.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "services/analytics/IAnalyticsFacade.h"
#include "services/analytics/IEventsAdapter.h"

namespace Tavo::Analytics {

class AnalyticsUserIdResponse final : public IUserIdResponse {
public:
    // Throws std::invalid_argument for a name already present.
    void AddUserId(const std::string& adapterName, const std::string& id);
    // The id, or "" with the error "Cant find user id for adapter <name>".
    std::string GetUserIdByAdapter(const std::string& adapterName) const override;
    size_t size() const { return _userIds.size(); }

private:
    std::map<std::string, std::string> _userIds;
};

class UserIdInvoker {
public:
    explicit UserIdInvoker(std::vector<std::shared_ptr<IEventsAdapter>> adapters)
        : _adapters(std::move(adapters)) {}
    Engine::Task<std::shared_ptr<AnalyticsUserIdResponse>> RequestUserId();

private:
    static Engine::Task<std::shared_ptr<AnalyticsUserIdResponse>> Collect(
        std::vector<std::shared_ptr<IEventsAdapter>> adapters);
    std::vector<std::shared_ptr<IEventsAdapter>> _adapters;
};

}  // namespace Tavo::Analytics
