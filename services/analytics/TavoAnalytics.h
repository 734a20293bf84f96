#pragma once
// The analytics entry point of the current app: facade() creates, on first access, the hidden
// object "TavoAnalytics" (surviving scene loads) with its facade, loads the default configuration
// and applies it. Init() applies the default configuration again at start-up (so an adapter's
// template then exists twice, as backends expect); Init(config) installs a configuration given
// in code, only when no default one exists. Each app has its own facade.

#include <memory>

#include "services/analytics/IAnalyticsFacade.h"

namespace Tavo::Analytics {

class TavoAnalyticsConfig;
namespace Internal {
class AnalyticsFacade;
}

class TavoAnalytics {
public:
    static constexpr const char* objectName = "TavoAnalytics";

    static IAnalyticsFacade& facade();
    static bool isInitialized();
    static void Init();
    static void Init(std::shared_ptr<TavoAnalyticsConfig> config);

    // The facade component itself (tests, the debug scene).
    static Internal::AnalyticsFacade& instance();
};

}  // namespace Tavo::Analytics
