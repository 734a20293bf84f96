/*
 * Carries ad revenue from a generic analytics event to an adapter as one typed record. The facade
 * extension writes the parameters, and the invoker checks for them, copies them into _adRevenue
 * and hands the record on. SetEvent and SetAdapter may come in either order, but both must precede
 * InvokeEvent.
 */
#include "services/analytics/AdRevenue.h"

namespace Tavo::Analytics::AdRevenue {

namespace {
// A parameter that is absent or held under another type becomes nullopt, which keeps it distinct
// from an empty text.
std::optional<std::string> Text(const Internal::AnalyticsEvent& e, const char* name) {
    if (!e.HasParam<std::string>(name)) return std::nullopt;
    return e.GetParam<std::string>(name);
}
}  // namespace

bool AdRevenueEventInvoker::IsEventSupported(const Internal::AnalyticsEvent& event) const {
    // Both types must match exactly: a revenue added as a double instead of a Decimal makes the
    // event unsupported.
    return event.HasParam<Decimal>(AdRevenueParameters::revenue) &&
           event.HasParam<std::string>(AdRevenueParameters::isoCurrencyCode) &&
           event.eventName == AdRevenueEvents::adRevenue;
}

void AdRevenueEventInvoker::SetEvent(const Internal::AnalyticsEvent& event) {
    // Revenue is read without a check, so IsEventSupported must have accepted the event first. The
    // values are matched to the struct by position, and swapping two of the texts would still
    // compile.
    _adRevenue = AnalyticsAdRevenue{event.GetParam<Decimal>(AdRevenueParameters::revenue),
                                    Text(event, AdRevenueParameters::isoCurrencyCode),
                                    Text(event, AdRevenueParameters::adNetwork),
                                    Text(event, AdRevenueParameters::adUnitId),
                                    Text(event, AdRevenueParameters::adPlacementId),
                                    Text(event, AdRevenueParameters::precision)};
}

void AdRevenueEventInvoker::SetAdapter(const std::shared_ptr<IEventsAdapter>& adapter) {
    // An adapter without the ad-revenue interface gives null here, which also replaces any earlier
    // adapter, and InvokeEvent then does nothing.
    _adapter = std::dynamic_pointer_cast<IAdRevenueEventsAdapter>(adapter);
}

void AdRevenueEventInvoker::InvokeEvent() {
    if (_adapter) _adapter->ReportAdRevenue(_adRevenue);
}

void AdRevenueAnalyticsFacadeExtension::ReportAdRevenue(IAnalyticsFacade& facade, Decimal revenue,
                                                        const std::string& isoCurrencyCode,
                                                        const std::string& adUnitId,
                                                        const std::string& adNetwork,
                                                        const std::string& adPlacementId,
                                                        const std::string& precision) {
    facade.Report(AdRevenueEvents::adRevenue)
        .AddParam(AdRevenueParameters::revenue, revenue)
        .AddParam(AdRevenueParameters::isoCurrencyCode, isoCurrencyCode)
        .AddParam(AdRevenueParameters::adUnitId, adUnitId)
        .AddParam(AdRevenueParameters::adNetwork, adNetwork)
        .AddParam(AdRevenueParameters::adPlacementId, adPlacementId)
        .AddParam(AdRevenueParameters::precision, precision);
}

void AdRevenueAnalyticsFacadeExtension::ReportAdRevenue(IAnalyticsFacade& facade, Decimal revenue,
                                                        const std::string& isoCurrencyCode) {
    // Adds just the two parameters that IsEventSupported demands, so the other four fields of the
    // record end up as nullopt.
    facade.Report(AdRevenueEvents::adRevenue)
        .AddParam(AdRevenueParameters::revenue, revenue)
        .AddParam(AdRevenueParameters::isoCurrencyCode, isoCurrencyCode);
}

}  // namespace Tavo::Analytics::AdRevenue
