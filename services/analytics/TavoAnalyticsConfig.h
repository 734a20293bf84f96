#pragma once
// The analytics configuration asset: the adapter configurations in delivery order, and the
// special invokers (the ad-revenue invoker) consulted before the default one. The default
// configuration is the resource "Tavo.Analytics/TavoAnalyticsConfig" (content/Tavo.Analytics/).
// Designer field: `_eventAdapterConfigs` (direct references to adapter configuration assets).

#include <memory>
#include <optional>
#include <vector>

#include "engine/assets/ConfigReader.h"
#include "services/analytics/AnalyticEventsAdapterConfig.h"

namespace Engine {
class Transform;
}

namespace Tavo::Analytics {

class TavoAnalyticsConfig : public Engine::Asset {
public:
    static constexpr const char* defaultConfigPath = "Tavo.Analytics/TavoAnalyticsConfig";

    TavoAnalyticsConfig();

    // None (nullopt) means the asset lists no adapters at all, as opposed to an empty list.
    std::optional<std::vector<std::shared_ptr<AnalyticEventsAdapterConfig>>> _eventAdapterConfigs;

    static std::shared_ptr<TavoAnalyticsConfig> LoadDefault();
    // A fresh adapter per configuration, in order.
    std::vector<std::shared_ptr<IEventsAdapter>> GetEventAdapters() const;
    const std::vector<std::shared_ptr<IEventsInvoker>>& GetSpecialEventsInvokers() const {
        return _specialInvokers;
    }
    void InstantiateTemplates(Engine::Transform* parent) const;

    void Read(Engine::FieldReader& r);
    static void RegisterAssetTypes();

private:
    std::vector<std::shared_ptr<IEventsInvoker>> _specialInvokers;
};

}  // namespace Tavo::Analytics
