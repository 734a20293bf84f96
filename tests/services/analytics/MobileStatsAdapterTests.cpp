/*
 * Events are reported through the analytics facade or straight to the shared SDK, and the checks
 * then read back the JSON lines file, the answered device ids and the captured log. Facade reports
 * get one frame before Flush, and the file is read after that. Device ids arrive on another
 * thread, so the tests keep running frames until the waiting task has been resumed on the main
 * one. The SDK is a shared instance, so a test that depends on an answer mode configures it first.
 */
#include <fstream>
#include <future>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/analytics/MobileStatsSdk.h"
#include "engine/app/App.h"
#include "engine/assets/AssetSystem.h"
#include "services/analytics/AnalyticsFacade.h"
#include "services/analytics/TavoAnalytics.h"
#include "services/analytics/mobilestats/MobileStatsAdapter.h"
#include "tests/common/TestApp.h"

using namespace Tavo::Analytics;
using Engine::MobileStats::IdAnswerMode;
using Engine::MobileStats::MobileStatsSdk;
using Tavo::Analytics::MobileStats::MobileStatsAdapter;

namespace {

// A file that can't be opened gives an empty list, so the line count checks catch it. A blank or
// half-written line makes the parser throw, which fails the test.
std::vector<nlohmann::json> ReadLines(const std::filesystem::path& p) {
    std::vector<nlohmann::json> out;
    std::ifstream in(p);
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
}

class MobileStatsTest : public TestSupport::AppTest {
protected:
    MobileStatsTest() { MobileStats::RegisterAnalyticsAssetTypes(); }
    // Runs frames until the task ends (the SDK answers from its own thread after its delay).
    template <class T>
    void Await(const Engine::Task<T>& task) {
        // The wait is bounded: 2000 rounds of at least 1 ms give a task about two seconds or more.
        // Running out of rounds isn't reported here, so callers check the task or its result
        // afterwards.
        for (int i = 0; i < 2000 && !task.IsCompleted(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Frames(1);
        }
        Frames(1);
    }
    // Starts from default settings, so fields not set here, such as the output file, return to
    // their defaults on each call.
    void Configure(IdAnswerMode mode, int delayMs = 5) {
        Engine::MobileStats::SdkSettings s;
        s.answerDelayMs = delayMs;
        s.idAnswerMode = mode;
        MobileStatsSdk::SharedInstance().Configure(s);
    }
};

}  // namespace

TEST_F(MobileStatsTest, DefaultConfigurationPlacesTheSdkAndWritesEachEventAsAJsonLine) {
    TavoAnalytics::Init();
    int sdkObjects = 0;
    for (auto* child : TavoAnalytics::instance().transform()->children())
        sdkObjects += child->gameObject()->name() == "MobileStatsSdk";
    EXPECT_EQ(sdkObjects, 2);  // the facade's creation applied the configuration, then Init again
    TavoAnalytics::facade().Report("MinigameStarted").AddParam("Id", "Free \"1\"");
    TavoAnalytics::facade()
        .Report("Mixed")
        .AddParam("N", 2)
        .AddParam("On", false)
        .AddParam("Price", Decimal::Parse("0.50"));
    Frames(1);
    MobileStatsSdk::SharedInstance().Flush();
    auto lines = ReadLines(dataDir.path() / "analytics" / "events.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], nlohmann::json::parse(R"({"name":"MinigameStarted","params":{"Id":"Free \"1\""}})"));
    // The integer and the boolean stay native JSON values, while the decimal becomes a string and
    // so keeps its trailing zero. Comparing parsed values makes the order of keys irrelevant.
    EXPECT_EQ(lines[1],
              nlohmann::json::parse(R"({"name":"Mixed","params":{"N":2,"On":false,"Price":"0.50"}})"));
}

TEST_F(MobileStatsTest, DeviceIdIsAnsweredOnAWorkerThreadAndResumedOnTheMainThread) {
    Configure(IdAnswerMode::Answer);
    std::promise<std::thread::id> callbackThread;
    auto callbackThreadId = callbackThread.get_future();
    MobileStatsSdk::SharedInstance().RequestDeviceId(
        [&](const std::string&, const std::optional<std::string>&) {
            callbackThread.set_value(std::this_thread::get_id());
        });
    // No frame runs during this wait, so the callback can't depend on the main loop. The time
    // limit turns a lost answer into a failure instead of a hang.
    ASSERT_EQ(callbackThreadId.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_NE(callbackThreadId.get(), std::this_thread::get_id());

    MobileStatsAdapter adapter;
    std::thread::id resumedOn;
    // The coroutine is a static function taking references, so its frame refers to the test's own
    // locals, which outlive the task. The thread id is stored after the co_await, so it names the
    // thread that resumed the coroutine.
    struct Probe {
        static Engine::Task<std::string> Run(MobileStatsAdapter& a, std::thread::id& resumed) {
            std::string id = co_await a.RequestUserId();
            resumed = std::this_thread::get_id();
            co_return id;
        }
    };
    auto task = Probe::Run(adapter, resumedOn);
    EXPECT_FALSE(task.IsCompleted());  // the answer comes later, never inside the request
    Await(task);
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(task.Result(), Engine::Platform::DeviceUniqueIdentifier());
    EXPECT_EQ(resumedOn, std::this_thread::get_id());
}

TEST_F(MobileStatsTest, AnSdkErrorGivesTheEmptyIdAndSilenceLeavesTheRequestPending) {
    Configure(IdAnswerMode::Error);
    MobileStatsAdapter adapter;
    auto failed = adapter.RequestUserId();
    Await(failed);
    EXPECT_EQ(failed.Result(), "");
    // With a delay of 0, the missing answer below comes from the mode and not from a delay still
    // running.
    Configure(IdAnswerMode::Never, 0);
    bool answered = false;
    MobileStatsSdk::SharedInstance().RequestDeviceId(
        [&](const std::string&, const std::optional<std::string>&) { answered = true; });
    Frames(20);
    EXPECT_FALSE(answered);
}

TEST_F(MobileStatsTest, TwoSdkConfigurationsReportTwiceAndTheDuplicateIdIsLogged) {
    Engine::Platform::SetContentPath(dataDir.path());  // no default configuration
    // Each call makes a separate config from the same SDK template, so the list below yields two
    // adapters that share one key.
    auto make = [] {
        auto c = std::make_shared<MobileStats::MobileStatsEventAdapterConfig>();
        c->_template = std::dynamic_pointer_cast<Engine::TemplateAsset>(
            Engine::AssetSystem::Current().LoadByPath(MobileStats::sdkTemplateAddress));
        return c;
    };
    auto config = std::make_shared<TavoAnalyticsConfig>();
    config->_eventAdapterConfigs = std::vector<std::shared_ptr<AnalyticEventsAdapterConfig>>{make(), make()};
    TavoAnalytics::Init(config);
    // Comes after Init so that this answer mode is the last one applied.
    Configure(IdAnswerMode::Answer);
    TavoAnalytics::facade().Report("Twice");
    Frames(1);
    MobileStatsSdk::SharedInstance().Flush();
    // One report gives two lines because both adapters write through the same shared SDK into one
    // file.
    EXPECT_EQ(ReadLines(dataDir.path() / "analytics" / "events.jsonl").size(), 2u);
    auto ids = TavoAnalytics::facade().RequestUserId();
    Await(ids);
    // The second id under the same key is logged, and the lookup still finds the device id.
    EXPECT_EQ(ids.Result()->GetUserIdByAdapter("MobileStats"), Engine::Platform::DeviceUniqueIdentifier());
    EXPECT_TRUE(log.Contains("already been added. Key: MobileStats"));
    // The content path outlives the test, so it is put back for those that follow. The checks
    // above don't return early, so a failed one doesn't skip this.
    Engine::Platform::SetContentPath(std::filesystem::path(PIGMO_SOURCE_DIR) / "content");
}

TEST_F(MobileStatsTest, AnUnwritableFileDropsEventsWithOneWarningAndUnsafePathsAreRefused) {
    auto& sdk = MobileStatsSdk::SharedInstance();
    Engine::MobileStats::SdkSettings s;
    s.outputFile = "../outside.jsonl";
    sdk.Configure(s);
    // The refused path leaves the default file name in the settings.
    EXPECT_EQ(sdk.settings().outputFile, "analytics/events.jsonl");
    std::filesystem::create_directories(dataDir.path() /
                                        "blocked.jsonl");  // a folder where the file should be
    s.outputFile = "blocked.jsonl";
    sdk.Configure(s);
    // These go straight to the SDK without a frame. Three failed writes add one warning, which
    // with the refused path makes the 2 counted below.
    for (int i = 0; i < 3; ++i) sdk.ReportEvent("E", {});
    sdk.Flush();
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 2u);  // the refused path, then one for the file
    EXPECT_TRUE(log.Contains("cannot write"));
}
