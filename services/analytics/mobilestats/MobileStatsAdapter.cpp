/*
 * Bridges the analytics interfaces to the mobile statistics SDK. Events are converted value by
 * value and passed on synchronously. Id requests go from the adapter through a one-shot request
 * object, whose completion source turns the SDK callback into a task. The configuration class
 * supplies the adapter and places the SDK's scene object, and the registration function makes the
 * asset types and that object's template known to the engine.
 */
#include "services/analytics/mobilestats/MobileStatsAdapter.h"

#include "engine/analytics/MobileStatsSdk.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "services/analytics/TavoAnalyticsConfig.h"

namespace Tavo::Analytics::MobileStats {

namespace {
Engine::MobileStats::Value ToSdk(const AnalyticsValue& v) {
    return std::visit(
        [](const auto& x) -> Engine::MobileStats::Value {
            using X = std::decay_t<decltype(x)>;
            // A decimal travels as text to stay exact: mantissa 1250 with scale 2 becomes "12.50",
            // where a float could round. The other types pass through as they are.
            if constexpr (std::is_same_v<X, Decimal>)
                return Engine::MobileStats::DecimalText{x.ToString()};
            else
                return x;
        },
        v);
}
}  // namespace

void MobileStatsAdapter::ReportEvent(const std::string& eventName, const AnalyticsParams& parameters) {
    Engine::MobileStats::Parameters sdk;
    sdk.reserve(parameters.size());
    for (auto& [name, value] : parameters) sdk.emplace_back(name, ToSdk(value));
    Engine::MobileStats::MobileStatsSdk::SharedInstance().ReportEvent(eventName, sdk);
}

Engine::Task<std::string> MobileStatsAdapter::RequestUserId() { return Request(); }

Engine::Task<std::string> MobileStatsAdapter::Request() {
    bool failed = false;
    std::string id;
    try {
        id = co_await MobileStatsIdRequest::Execute();
    } catch (...) {
        // Only an exception sets this flag. An error reported through the callback arrives as a
        // normal empty id and is not logged here.
        failed = true;
    }
    if (failed) {
        Engine::Log::Error("Mobile stats id request error");
        co_return std::string();
    }
    co_return id;
}

Engine::Task<std::string> MobileStatsIdRequest::Execute() {
    auto request = std::make_shared<MobileStatsIdRequest>();
    // The task is taken before the SDK is asked, because the callback may run on another thread as
    // soon as the request is made.
    auto task = request->_mobileStatsIdSource.GetTask();
    // The request lives in the callback until the SDK answers (on its own thread).
    Engine::MobileStats::MobileStatsSdk::SharedInstance().RequestDeviceId(
        [request](const std::string& id, const std::optional<std::string>& error) {
            request->MobileStatsCallback(id, error);
        });
    return task;
}

void MobileStatsIdRequest::MobileStatsCallback(const std::string& id,
                                               const std::optional<std::string>& error) {
    // The error decides: when one is present, the id passed with it is ignored.
    _mobileStatsIdSource.TrySetResult(error ? std::string() : id);
}

void MobileStatsEventAdapterConfig::InstantiateTemplates(Engine::Transform* parent) const {
    // Without a template only the scene object is missing; CreateInstance does not look at this
    // field and still returns an adapter.
    if (!_template) {
        Engine::Log::Error("[MobileStats] " + name() + ": no SDK template set");
        return;
    }
    _template->Instantiate(parent);
}

void RegisterAnalyticsAssetTypes() {
    TavoAnalyticsConfig::RegisterAssetTypes();
    Engine::ConfigRegistry::Register<MobileStatsEventAdapterConfig>("MobileStatsEventAdapterConfig");
    // The template is built in code: each instantiation creates a new object under the given
    // parent and attaches the SDK component to it. The address is the constant from the header.
    Engine::TemplateRegistry::Register(sdkTemplateAddress, [](Engine::Transform* parent) {
        auto* go = Engine::GameObject::Create("MobileStatsSdk", parent);
        go->AddComponent<Engine::MobileStats::MobileStatsSdkObject>();
        return go;
    });
}

}  // namespace Tavo::Analytics::MobileStats
