#pragma once
// The analytics adapter of the mobile statistics SDK ("MobileStats"): forwards each event to the
// SDK's shared instance unchanged, and turns the SDK's device-id callback (on any thread) into a
// task that resumes on the main thread. An SDK error gives the empty id; a failure while asking
// gives the empty id and the error "Mobile stats id request error". The SDK never answering
// leaves the request pending (the SDK has no time-out).
// MobileStatsEventAdapterConfig's designer field: `_template` (the SDK's scene object template).

#include <memory>
#include <optional>
#include <string>

#include "engine/assets/BuiltinAssets.h"
#include "engine/assets/ConfigReader.h"
#include "services/analytics/AnalyticEventsAdapterConfig.h"
#include "services/analytics/IEventsAdapter.h"

namespace Tavo::Analytics::MobileStats {

inline constexpr const char* adapterName = "MobileStats";
// The template address of the SDK's scene object.
inline constexpr const char* sdkTemplateAddress = "Analytics/MobileStatsSdk";

class MobileStatsAdapter final : public IEventsAdapter {
public:
    std::string Name() const override { return adapterName; }
    void ReportEvent(const std::string& eventName, const AnalyticsParams& parameters) override;
    Engine::Task<std::string> RequestUserId() override;

private:
    static Engine::Task<std::string> Request();
};

class MobileStatsIdRequest {
public:
    static Engine::Task<std::string> Execute();
    void MobileStatsCallback(const std::string& id, const std::optional<std::string>& error);

private:
    Engine::TaskCompletionSource<std::string> _mobileStatsIdSource;
};

class MobileStatsEventAdapterConfig final : public AnalyticEventsAdapterConfig {
public:
    std::shared_ptr<Engine::TemplateAsset> _template;

    std::string Name() const override { return adapterName; }
    std::shared_ptr<IEventsAdapter> CreateInstance() const override {
        return std::make_shared<MobileStatsAdapter>();
    }
    void InstantiateTemplates(Engine::Transform* parent) const override;

    void Read(Engine::FieldReader& r) { r("_template", _template); }
};

// Registers the analytics configuration types and the SDK's template.
void RegisterAnalyticsAssetTypes();

}  // namespace Tavo::Analytics::MobileStats
