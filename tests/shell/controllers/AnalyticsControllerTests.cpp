/*
 * Checks the event names and parameters that the analytics controller sends for each of its calls.
 * A recording adapter, created by the facade from a matching config, turns what it receives into
 * trace entries, so the whole way from the controller through the facade is run without any real
 * statistics service. The facade has to be initialised with that config before the first event is
 * sent.
 */
#include <gtest/gtest.h>

#include "services/analytics/AnalyticsFacade.h"
#include "services/analytics/TavoAnalytics.h"
#include "shell/controllers/AnalyticsController.h"
#include "tests/common/TestApp.h"

using Pigmo::Controllers::Analytics::AnalyticsController;

namespace {
class Recorder : public Tavo::Analytics::IEventsAdapter {
public:
    explicit Recorder(TestSupport::Trace& t) : trace(t) {}
    std::string Name() const override { return "Rec"; }
    // Writes one entry per parameter, so an event without parameters would leave no trace. A value
    // that is not a string is read as int32_t, and std::get throws for any other type.
    void ReportEvent(const std::string& name, const Tavo::Analytics::AnalyticsParams& params) override {
        for (auto& [k, v] : params)
            trace(name + " " + k + "=" +
                  (std::holds_alternative<std::string>(v) ? std::get<std::string>(v)
                                                          : std::to_string(std::get<int32_t>(v))));
    }
    Engine::Task<std::string> RequestUserId() override { return Engine::TaskFromResult(std::string()); }
    TestSupport::Trace& trace;
};
// Each CreateInstance call makes a new recorder, but all write to the same trace. It is held by
// reference and must outlive them.
class RecorderConfig : public Tavo::Analytics::AnalyticEventsAdapterConfig {
public:
    explicit RecorderConfig(TestSupport::Trace& t) : trace(t) {}
    std::string Name() const override { return "Rec"; }
    std::shared_ptr<Tavo::Analytics::IEventsAdapter> CreateInstance() const override {
        return std::make_shared<Recorder>(trace);
    }
    // The recorder needs no objects in the scene.
    void InstantiateTemplates(Engine::Transform*) const override {}
    TestSupport::Trace& trace;
};
using AnalyticsControllerTest = TestSupport::AppTest;
}  // namespace

TEST_F(AnalyticsControllerTest, NamesTheGameEventsAndParameters) {
    // Kept so that the last line can put it back; the path is global and would otherwise carry
    // over into later tests.
    auto content = Engine::Platform::ContentPath();
    Engine::Platform::SetContentPath(dataDir.path());  // no default configuration
    auto config = std::make_shared<Tavo::Analytics::TavoAnalyticsConfig>();
    config->_eventAdapterConfigs = std::vector<std::shared_ptr<Tavo::Analytics::AnalyticEventsAdapterConfig>>{
        std::make_shared<RecorderConfig>(trace)};
    Tavo::Analytics::TavoAnalytics::Init(config);
    auto* c = Engine::GameObject::Create("Analytics")->AddComponent<AnalyticsController>();
    c->MinigamesBlockStarted("Block1");
    c->MinigameStarted("Free");
    c->MinigameFinished("Free");
    c->MinigamesBlockFinished("Block1");
    c->CollectibleReceived("Cat");
    // The result must arrive as given, sign and zero included.
    c->RateUs(1);
    c->RateUs(-1);
    c->RateUs(0);
    Frames(1);
    EXPECT_EQ(trace.Joined("|"),
              "MinigamesBlockStarted Id=Block1|MinigameStarted Id=Free|MinigameFinished Id=Free|"
              "MinigamesBlockFinished Id=Block1|CollectibleReceived Id=Cat|RateUs Result=1|RateUs "
              "Result=-1|RateUs Result=0");
    Engine::Platform::SetContentPath(content);
}
