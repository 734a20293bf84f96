/*
 * Declares both ends of the ad-revenue path: static helpers that report an event through the
 * facade, and an invoker that turns such an event back into a record for an adapter. The two ends
 * share only the event name and parameter keys defined here.
 */
#pragma once
// Ad-revenue events: "AdRevenue" with a decimal "Revenue" and a text "IsoCurrencyCode" goes only
// to adapters that implement IAdRevenueEventsAdapter, as one record. Nothing in the game reports
// ad revenue; the path is kept for backends that take it.

#include <optional>
#include <string>

#include "services/analytics/AnalyticsEvent.h"
#include "services/analytics/IAnalyticsFacade.h"
#include "services/analytics/IEventsAdapter.h"

namespace Tavo::Analytics::AdRevenue {

struct AdRevenueEvents {
    static constexpr const char* adRevenue = "AdRevenue";
};
// Used for both writing and reading, so a key changed here stays consistent within this path, but
// backends that see the raw event would get the new name.
struct AdRevenueParameters {
    static constexpr const char* revenue = "Revenue";
    static constexpr const char* adNetwork = "AdNetwork";
    static constexpr const char* adUnitId = "AdUnitId";
    static constexpr const char* adPlacementId = "AdPlacementId";
    static constexpr const char* precision = "Precision";
    static constexpr const char* isoCurrencyCode = "IsoCurrencyCode";
};

// SetEvent fills this by position, so reordering the fields means reordering its initialiser as
// well.
struct AnalyticsAdRevenue {
    Decimal Revenue;
    std::optional<std::string> IsoCurrencyCode, AdNetwork, AdUnitId, AdPlacementId, Precision;
};

class IAdRevenueEventsAdapter {
public:
    virtual ~IAdRevenueEventsAdapter() = default;
    virtual void ReportAdRevenue(const AnalyticsAdRevenue& revenue) = 0;
};

// Holds one event and one adapter at a time; each setter overwrites the previous value.
class AdRevenueEventInvoker final : public IEventsInvoker {
public:
    bool IsEventSupported(const Internal::AnalyticsEvent& event) const override;
    void SetEvent(const Internal::AnalyticsEvent& event) override;
    void SetAdapter(const std::shared_ptr<IEventsAdapter>& adapter) override;
    void InvokeEvent() override;

private:
    AnalyticsAdRevenue _adRevenue;
    std::shared_ptr<IAdRevenueEventsAdapter> _adapter;
};

class AdRevenueAnalyticsFacadeExtension {
public:
    // The ad unit comes before the network here, while the record has them the other way round.
    // All are strings, so the compiler will not catch a mix-up.
    static void ReportAdRevenue(IAnalyticsFacade& facade, Decimal revenue, const std::string& isoCurrencyCode,
                                const std::string& adUnitId, const std::string& adNetwork,
                                const std::string& adPlacementId, const std::string& precision);
    static void ReportAdRevenue(IAnalyticsFacade& facade, Decimal revenue,
                                const std::string& isoCurrencyCode);
};

}  // namespace Tavo::Analytics::AdRevenue
