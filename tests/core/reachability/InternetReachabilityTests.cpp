/*
 * Checks the internet probe against local peers that answer, fail, stay silent or must not be
 * contacted at all. The fixture's probe helper starts the check and runs app frames until it
 * completes, and the tests then look at the result, the log and the requests the peer received.
 * The last test compares the platform's tick count with the system uptime.
 */
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "core/reachability/InternetReachability.h"
#include "engine/platform/Platform.h"
#include "tests/common/TestApp.h"
#include "tests/common/WebTestSupport.h"

using Tavo::Core::CheckInternetConfig;
using Tavo::Core::InternetReachability;
using TestSupport::HttpPeer;
using TestSupport::PeerResponse;

namespace {
class ReachabilityTest : public TestSupport::AppTest {
protected:
    // The forced reachability would otherwise carry over into later tests; the destructor removes
    // it even when a test stops early.
    ~ReachabilityTest() override { Engine::Platform::SetInternetReachabilityForTests(std::nullopt); }
    bool Probe(const std::string& url, int timeoutSeconds = 5) {
        CheckInternetConfig config;
        config._checkInternetUrl = url;
        config._checkInternetTimeout = timeoutSeconds;
        auto task = config.CheckInternet();
        // The check makes progress while frames run, so waiting on the task without them could
        // stall.
        TestSupport::FramesUntil(
            app, [&] { return task.IsCompleted(); }, 15000);
        EXPECT_TRUE(task.IsCompleted());
        // The result is read only from a completed task, so a stuck probe fails the test instead
        // of blocking it.
        return task.IsCompleted() && task.Result();
    }
    TestSupport::TrustTestCa trust;
};
}  // namespace

TEST_F(ReachabilityTest, AnyAnswerFromALivePeerCountsAndNoAnswerDoesNot) {
    HttpPeer peer;
    peer.Respond([](const TestSupport::RecordedRequest& r) {
        return PeerResponse{r.path.find("broken") != std::string::npos ? 500 : 200};
    });
    EXPECT_TRUE(Probe(peer.Url("/?ticks={0}")));
    EXPECT_TRUE(Probe(peer.Url("/broken?ticks={0}")));  // an error status is still an answer
    EXPECT_TRUE(log.Contains("start request to " + peer.Url("/?ticks=")));
    EXPECT_TRUE(log.Contains("begin get response"));

    HttpPeer rogue(HttpPeer::Kind::RogueHttps);
    EXPECT_FALSE(Probe(rogue.Url("/?ticks={0}")));
    EXPECT_FALSE(Probe("https://127.0.0.1:" + std::to_string(TestSupport::ClosedPort()) + "/?ticks={0}"));
    EXPECT_TRUE(log.Contains("web request error: "));
}

TEST_F(ReachabilityTest, APeerThatNeverAnswersTimesOut) {
    TestSupport::SilentPeer silent;
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(Probe("https://127.0.0.1:" + std::to_string(silent.port()) + "/?ticks={0}", 1));
    auto took = std::chrono::steady_clock::now() - start;
    // The lower bound shows that the probe really waited for its one-second limit, with some slack
    // for timers; the upper bound shows that the limit ended it.
    EXPECT_GE(took, std::chrono::milliseconds(900));
    EXPECT_LT(took, std::chrono::seconds(5));
}

TEST_F(ReachabilityTest, UnreachableDeviceAnswersFalseWithoutARequest) {
    Engine::Platform::SetInternetReachabilityForTests(Engine::NetworkReachability::NotReachable);
    // The peer is running and would answer, so an empty request list proves that the device state
    // alone decided.
    HttpPeer peer;
    EXPECT_FALSE(Probe(peer.Url("/?ticks={0}")));
    EXPECT_TRUE(peer.Requests().empty());
    EXPECT_FALSE(log.Contains("start request to "));
}

TEST_F(ReachabilityTest, EachProbeAsksADifferentAddressAndTheAddressIsNoFormat) {
    CheckInternetConfig config;
    // The percent sequences must come through as plain text, and both placeholders must be filled.
    config._checkInternetUrl = "https://host/%s%n?ticks={0}&again={0}";
    std::string a = config.FormatTestInternetUrl();
    // The tick value comes from the clock, so a short wait is needed for the two addresses to
    // differ.
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    std::string b = config.FormatTestInternetUrl();
    EXPECT_NE(a, b);
    EXPECT_TRUE(a.starts_with("https://host/%s%n?ticks="));
    // Takes the text between "ticks=" (6 characters) and the ampersand, to compare it with the
    // second placeholder's value.
    auto ticks = a.substr(a.find("ticks=") + 6, a.find('&') - a.find("ticks=") - 6);
    EXPECT_EQ(a.substr(a.find("again=") + 6), ticks);
}

TEST_F(ReachabilityTest, ReleaseLogNamesHeadersButNotTheirValues) {
    HttpPeer peer;
    peer.Respond([](const TestSupport::RecordedRequest&) {
        return PeerResponse{200, "", "text/plain", {{"Set-Cookie", "secret=1"}}};
    });
    // The flag is static and shared by all tests, so its value is saved here and put back after
    // the probe.
    bool verbose = Tavo::Core::EngineWebRequestRunner::verboseLog;
    Tavo::Core::EngineWebRequestRunner::verboseLog = false;
    EXPECT_TRUE(Probe(peer.Url("/?ticks={0}")));
    Tavo::Core::EngineWebRequestRunner::verboseLog = verbose;
    EXPECT_TRUE(log.Contains("status 200"));
    EXPECT_TRUE(log.Contains("Set-Cookie"));
    EXPECT_FALSE(log.Contains("secret=1"));
}

TEST(TickCount, CountsFromTheSystemsStartNotFromThisProcesss) {
    std::ifstream uptime("/proc/uptime");
    double seconds = 0;
    ASSERT_TRUE(uptime >> seconds);
    int32_t ticks = Engine::Platform::TickCount();
    // Wraps the milliseconds to 32 bits as the tick count does. After 3,000,000 seconds,
    // 3,000,000,000 does not fit a signed int and becomes -1,294,967,296.
    int32_t expected = int32_t(uint32_t(uint64_t(seconds * 1000)));
    // The difference is taken in 64 bits because two values on either side of the wrap would
    // overflow 32.
    EXPECT_LT(std::abs(int64_t(ticks) - int64_t(expected)), 5000);  // /proc/uptime counts since boot too
}
