/*
 * Turns the configuration asset into the objects the facade works with. Adapters are created from
 * the listed adapter configurations on each call, whereas the special invokers are built once in
 * the constructor and shared by every caller. A missing list yields no adapters and no templates.
 */
#include "services/analytics/TavoAnalyticsConfig.h"

#include <filesystem>

#include "engine/assets/AssetSystem.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "services/analytics/AdRevenue.h"

namespace Tavo::Analytics {

TavoAnalyticsConfig::TavoAnalyticsConfig() {
    // Added in code and not read from the asset, so a configuration built by hand has this invoker
    // too.
    _specialInvokers.push_back(std::make_shared<AdRevenue::AdRevenueEventInvoker>());
}

std::shared_ptr<TavoAnalyticsConfig> TavoAnalyticsConfig::LoadDefault() {
    // An absent resource is a normal answer ("none"), not an error of the asset system.
    auto root = Engine::Platform::ContentPath();
    // The existence check needs the ".json" file name, while the resource is loaded by its path
    // without the extension.
    if (!std::filesystem::exists(root / (std::string(defaultConfigPath) + ".json"))) return nullptr;
    return Engine::Resources::Load<TavoAnalyticsConfig>(defaultConfigPath);
}

std::vector<std::shared_ptr<IEventsAdapter>> TavoAnalyticsConfig::GetEventAdapters() const {
    if (!_eventAdapterConfigs) {
        Engine::Log::Info("No event adapters in analytics config");
        return {};
    }
    std::vector<std::shared_ptr<IEventsAdapter>> adapters;
    // Null entries are skipped and the order of the rest is kept: A, null, B gives the adapters of
    // A and B.
    for (auto& config : *_eventAdapterConfigs)
        if (config) adapters.push_back(config->CreateInstance());
    return adapters;
}

void TavoAnalyticsConfig::InstantiateTemplates(Engine::Transform* parent) const {
    if (!_eventAdapterConfigs) return;
    for (auto& config : *_eventAdapterConfigs)
        if (config) config->InstantiateTemplates(parent);
}

void TavoAnalyticsConfig::Read(Engine::FieldReader& r) { r("_eventAdapterConfigs", _eventAdapterConfigs); }

void TavoAnalyticsConfig::RegisterAssetTypes() {
    Engine::ConfigRegistry::Register<TavoAnalyticsConfig>("TavoAnalyticsConfig");
}

}  // namespace Tavo::Analytics
