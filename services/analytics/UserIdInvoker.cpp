/*
 * Collects user ids into a response keyed by adapter name. Adapters are asked one after another,
 * each only once the previous one has answered or failed, so a request that stays pending holds
 * back the whole response.
 */
#include "services/analytics/UserIdInvoker.h"

#include <stdexcept>

#include "engine/core/Log.h"

namespace Tavo::Analytics {

void AnalyticsUserIdResponse::AddUserId(const std::string& adapterName, const std::string& id) {
    if (!_userIds.emplace(adapterName, id).second)
        throw std::invalid_argument("AddUserId: an item with the same key has already been added. Key: " +
                                    adapterName);
}

std::string AnalyticsUserIdResponse::GetUserIdByAdapter(const std::string& adapterName) const {
    auto it = _userIds.find(adapterName);
    if (it != _userIds.end()) return it->second;
    // Reached only when no entry exists; an adapter that answered with an empty id has one, and
    // its "" is returned without this error.
    Engine::Log::Error("Cant find user id for adapter " + adapterName);
    return {};
}

Engine::Task<std::shared_ptr<AnalyticsUserIdResponse>> UserIdInvoker::RequestUserId() {
    // Collect is static and works on its own copy, so the request does not depend on this invoker
    // staying alive.
    return Collect(_adapters);
}

// The adapters are copied in: a configuration applied meanwhile does not change this request.
Engine::Task<std::shared_ptr<AnalyticsUserIdResponse>> UserIdInvoker::Collect(
    std::vector<std::shared_ptr<IEventsAdapter>> adapters) {
    auto response = std::make_shared<AnalyticsUserIdResponse>();
    for (auto& adapter : adapters) {
        std::string error;
        try {
            std::string id = co_await adapter->RequestUserId();
            // A second adapter with the same name throws here; the catch below logs it and the
            // first id stays.
            response->AddUserId(adapter->Name(), id);
        } catch (const std::exception& e) {
            error = e.what();
        } catch (...) {
            error = "unknown error";
        }
        if (!error.empty()) Engine::Log::Error(error);
    }
    co_return response;
}

}  // namespace Tavo::Analytics
