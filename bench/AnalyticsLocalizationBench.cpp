// Costs the game pays per analytics report and per localized label: queueing one event with one
// parameter; a frame's delivery of 100 events to 1 and 3 adapters that do nothing; and a chain of
// three localized formats (the text of a FormatTextLocalize label).

#include <benchmark/benchmark.h>

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/localization/LocalizationManager.h"
#include "services/analytics/AnalyticsFacade.h"
#include "services/analytics/TavoAnalytics.h"
#include "services/localization/LocalizedFormat.h"

namespace {

using namespace Tavo::Analytics;

class NullAdapter : public IEventsAdapter {
public:
    std::string Name() const override { return "Null"; }
    void ReportEvent(const std::string&, const AnalyticsParams& p) override {
        // Reading the size through DoNotOptimize keeps the compiler from dropping the parameter
        // access.
        benchmark::DoNotOptimize(p.size());
    }
    Engine::Task<std::string> RequestUserId() override { return Engine::TaskFromResult(std::string()); }
};
class NullAdapterConfig : public AnalyticEventsAdapterConfig {
public:
    std::string Name() const override { return "Null"; }
    // A new adapter for each config, so Arg(3) delivers to three separate objects even though they
    // share a name.
    std::shared_ptr<IEventsAdapter> CreateInstance() const override {
        return std::make_shared<NullAdapter>();
    }
    void InstantiateTemplates(Engine::Transform*) const override {}
};

// Sets up the shared facade with the given number of adapters. The instance is reused between
// benchmarks, so each one applies its own config before reporting.
Internal::AnalyticsFacade& FacadeWith(int adapters) {
    auto config = std::make_shared<TavoAnalyticsConfig>();
    // Creates the empty list first, since the loop below dereferences it.
    config->_eventAdapterConfigs.emplace();
    for (int i = 0; i < adapters; ++i)
        config->_eventAdapterConfigs->push_back(std::make_shared<NullAdapterConfig>());
    auto& facade = TavoAnalytics::instance();
    facade.config = config;
    facade.ApplyConfig();
    return facade;
}

void BM_AnalyticsReportOneParam(benchmark::State& state) {
    Engine::App app;
    auto& facade = FacadeWith(1);
    int n = 0;
    for (auto _ : state) {
        facade.Report("MinigameStarted").AddParam("Id", "FreeColoring");
        // The queue is drained every 1000 reports with the clock stopped, which bounds its growth
        // and keeps delivery out of the figure. Doing it rarely also spreads the cost of pausing.
        if (++n == 1000) {
            state.PauseTiming();
            facade.Update();
            n = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_AnalyticsReportOneParam);

void BM_AnalyticsDeliver100(benchmark::State& state) {
    Engine::App app;
    auto& facade = FacadeWith(int(state.range(0)));
    for (auto _ : state) {
        // Queueing the 100 events is left untimed, so only the delivery in Update() counts.
        state.PauseTiming();
        for (int i = 0; i < 100; ++i) facade.Report("MinigameFinished").AddParam("Id", "FreeColoring");
        state.ResumeTiming();
        facade.Update();
    }
    // The inverted rate is time per delivery: 10 iterations with 3 adapters make 3000 deliveries,
    // and 6 ms of them would print as 2 us.
    state.counters["time/event/adapter"] =
        benchmark::Counter(double(state.iterations()) * 100 * double(state.range(0)),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AnalyticsDeliver100)->Arg(1)->Arg(3);

void BM_LocalizedFormatChainOfThree(benchmark::State& state) {
    Engine::Log::SetConsoleEnabled(false);
    Engine::App app;
    auto& package = Engine::Localization::LocalizationManager::Of(app);
    package.SetLanguage({"English", "en"}, {{"Score", "Score: {0}"}, {"Of", "{0} of 10"}});
    package.SetCurrentLanguage("English");
    std::vector<Tavo::Localization::LocalizedFormat> formats{{"", "Of"}, {"", "Score"}, {"[{0}]", ""}};
    Tavo::Core::FormatArgs params = Tavo::Core::Args(7);
    for (auto _ : state) {
        std::optional<std::string> text;
        // The first format takes the number and each later one takes the text so far: 7 becomes "7
        // of 10", then "Score: 7 of 10", then "[Score: 7 of 10]". An empty result would make the
        // next format start again from params.
        for (auto& f : formats) text = (!text || text->empty()) ? f.Format(params) : f.Format({*text});
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_LocalizedFormatChainOfThree);

}  // namespace
