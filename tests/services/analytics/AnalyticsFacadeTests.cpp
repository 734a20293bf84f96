/*
 * Drives the analytics facade with recording adapters in place of real backends and reads the
 * outcome from a shared trace and the log. A test hands adapter configurations to
 * TavoAnalytics::Init, which creates the adapters and their template objects. Events reported
 * through the facade then wait in a queue until a frame runs, so a test reports, calls Frames and
 * only then looks at the trace. Failure switches are set on a configuration before Init, because
 * they are copied into the adapter when it is created. The fixture points the content path at a
 * test directory, so no default configuration interferes.
 */
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "services/analytics/AdRevenue.h"
#include "services/analytics/AnalyticsFacade.h"
#include "services/analytics/TavoAnalytics.h"
#include "services/analytics/TavoAnalyticsConfig.h"
#include "tests/common/TestApp.h"

using namespace Tavo::Analytics;
using Tavo::Analytics::AdRevenue::AnalyticsAdRevenue;

namespace {

// Turns a parameter into text that still shows its type where it matters: a Decimal gets an "m",
// so 1.50 reads "1.50m", while the float 0.5 reads "0.500000". The visitor needs an overload for
// every type the variant can hold.
std::string Describe(const AnalyticsValue& v) {
    struct {
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(int32_t i) const { return std::to_string(i); }
        std::string operator()(float f) const { return std::to_string(f); }
        std::string operator()(const Decimal& d) const { return d.ToString() + "m"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
    } visit;
    return std::visit(visit, v);
}

// Records every report as "adapter:event(name=value,...)"; can throw for one event name.
class RecordingAdapter : public IEventsAdapter {
public:
    // The trace is kept by reference and shared by all adapters of a test, which is what makes the
    // order between adapters visible. It has to outlive them.
    RecordingAdapter(std::string name, TestSupport::Trace& trace) : _name(std::move(name)), _trace(trace) {}
    std::string Name() const override { return _name; }
    void ReportEvent(const std::string& eventName, const AnalyticsParams& params) override {
        std::string s = _name + ":" + eventName + "(";
        bool first = true;
        for (auto& [k, v] : params) {
            s += (first ? "" : ",") + k + "=" + Describe(v);
            first = false;
        }
        // Recorded before the throw below, so a failing delivery still appears in the trace and
        // can be told from one that was never tried.
        _trace(s + ")");
        if (eventName == throwOn) throw std::runtime_error(_name + " failed on " + eventName);
    }
    Engine::Task<std::string> RequestUserId() override {
        // The failure travels inside the returned task rather than as an exception from the call
        // itself.
        if (failId)
            return Engine::Task<std::string>::FromException(
                std::make_exception_ptr(std::runtime_error(_name + " has no id")));
        return Engine::TaskFromResult(_name + "-id");
    }
    std::string throwOn;
    bool failId = false;

protected:
    std::string _name;
    TestSupport::Trace& _trace;
};

// Differs from its base by the extra revenue interface, which is how it gets offered ad revenue.
// Absent optional fields are written as "-".
class RevenueAdapter : public RecordingAdapter, public AdRevenue::IAdRevenueEventsAdapter {
public:
    using RecordingAdapter::RecordingAdapter;
    void ReportAdRevenue(const AnalyticsAdRevenue& r) override {
        _trace(_name + ":revenue(" + r.Revenue.ToString() + "," + r.IsoCurrencyCode.value_or("-") + "," +
               r.AdNetwork.value_or("-") + ")");
    }
};

class TestAdapterConfig : public AnalyticEventsAdapterConfig {
public:
    // The revenue flag chooses which of the two adapter classes CreateInstance makes.
    TestAdapterConfig(std::string name, TestSupport::Trace& trace, bool revenue = false)
        : _name(std::move(name)), _trace(trace), _revenue(revenue) {}
    std::string Name() const override { return _name; }
    std::shared_ptr<IEventsAdapter> CreateInstance() const override {
        std::shared_ptr<RecordingAdapter> a = _revenue ? std::make_shared<RevenueAdapter>(_name, _trace)
                                                       : std::make_shared<RecordingAdapter>(_name, _trace);
        // Copied at creation: changing the switches on the configuration later has no effect on an
        // adapter that already exists.
        a->throwOn = throwOn;
        a->failId = failId;
        // Remembers the adapters so a test can count how often Init created them; the list is
        // mutable because CreateInstance is const.
        created.push_back(a);
        return a;
    }
    // Leaves a named child under the given parent, which TemplateCount can find afterwards.
    void InstantiateTemplates(Engine::Transform* parent) const override {
        Engine::GameObject::Create(_name + " SDK", parent);
    }
    std::string throwOn;
    bool failId = false;
    mutable std::vector<std::shared_ptr<RecordingAdapter>> created;

private:
    std::string _name;
    TestSupport::Trace& _trace;
    bool _revenue;
};

// No default configuration: each test installs its own in code.
class AnalyticsTest : public TestSupport::AppTest {
protected:
    AnalyticsTest() : _content(Engine::Platform::ContentPath()) {
        // The old path is saved in the initializer list before this replaces it. The setting is
        // global, so the destructor has to put it back for the tests that follow.
        Engine::Platform::SetContentPath(dataDir.path());
    }
    ~AnalyticsTest() override { Engine::Platform::SetContentPath(_content); }

    std::shared_ptr<TavoAnalyticsConfig> Config(
        std::vector<std::shared_ptr<AnalyticEventsAdapterConfig>> adapters) {
        auto c = std::make_shared<TavoAnalyticsConfig>();
        c->_eventAdapterConfigs = std::move(adapters);
        return c;
    }
    // Looks at direct children of the analytics object only and counts duplicates, which shows how
    // many times a configuration was applied.
    int TemplateCount(const std::string& name) {
        int n = 0;
        for (auto* child : TavoAnalytics::instance().transform()->children())
            if (child->gameObject()->name() == name) ++n;
        return n;
    }

private:
    std::filesystem::path _content;
};

}  // namespace

TEST_F(AnalyticsTest, EventsAreDeliveredNextFrameInReportOrderToEveryAdapter) {
    auto a = std::make_shared<TestAdapterConfig>("A", trace);
    auto b = std::make_shared<TestAdapterConfig>("B", trace);
    TavoAnalytics::Init(Config({a, b}));
    auto& facade = TavoAnalytics::facade();
    facade.Report("First").AddParam("Id", "x").AddParam("N", 3).AddParam("On", true);
    facade.Report("Second").AddParam("Price", Decimal::Parse("1.50")).AddParam("F", 0.5f);
    EXPECT_TRUE(trace.calls.empty());  // reporting never calls a backend
    Frames(1);
    // Delivery goes event by event, with the adapters in configured order for each: both get First
    // before either gets Second.
    EXPECT_EQ(trace.Joined("|"),
              "A:First(Id=x,N=3,On=true)|B:First(Id=x,N=3,On=true)|A:Second(Price=1.50m,F=0.500000)|B:Second("
              "Price=1.50m,F=0.500000)");
    trace.Clear();
    // A second frame without new reports must stay silent, which shows that delivered events left
    // the queue.
    Frames(1);
    EXPECT_TRUE(trace.calls.empty());
}

TEST_F(AnalyticsTest, AFailingAdapterIsLoggedAndTheOthersAndLaterEventsStillDelivered) {
    auto a = std::make_shared<TestAdapterConfig>("A", trace);
    a->throwOn = "Bad";
    auto b = std::make_shared<TestAdapterConfig>("B", trace);
    TavoAnalytics::Init(Config({a, b}));
    TavoAnalytics::facade().Report("Bad");
    TavoAnalytics::facade().Report("Good");
    Frames(1);
    // B still receives Bad although A threw on it just before, and A is not dropped after its
    // failure: it gets Good too.
    EXPECT_EQ(trace.Joined("|"), "A:Bad()|B:Bad()|A:Good()|B:Good()");
    EXPECT_TRUE(log.Contains("A failed on Bad"));
}

TEST_F(AnalyticsTest, AdRevenueGoesOnlyToRevenueAdaptersWhenComplete) {
    auto plain = std::make_shared<TestAdapterConfig>("Plain", trace);
    auto revenue = std::make_shared<TestAdapterConfig>("Rev", trace, true);
    TavoAnalytics::Init(Config({plain, revenue}));
    auto& facade = TavoAnalytics::facade();
    // With both an amount and a currency the report becomes a revenue call, and the plain adapter
    // does not see it in any form.
    AdRevenue::AdRevenueAnalyticsFacadeExtension::ReportAdRevenue(facade, Decimal::Parse("0.02"), "EUR",
                                                                  "unit", "net", "place", "exact");
    facade.Report("AdRevenue").AddParam("Revenue", Decimal::Parse("1"));  // no currency: an ordinary event
    // The event name is matched with its case, so this one stays an ordinary event although both
    // parameters are there.
    facade.Report("adrevenue").AddParam("Revenue", Decimal::Parse("1")).AddParam("IsoCurrencyCode", "EUR");
    Frames(1);
    EXPECT_EQ(
        trace.Joined("|"),
        "Rev:revenue(0.02,EUR,net)|Plain:AdRevenue(Revenue=1m)|Rev:AdRevenue(Revenue=1m)|"
        "Plain:adrevenue(Revenue=1m,IsoCurrencyCode=EUR)|Rev:adrevenue(Revenue=1m,IsoCurrencyCode=EUR)");
}

TEST_F(AnalyticsTest, ParametersAreTypedAndUnique) {
    Internal::AnalyticsEvent e("E");
    e.AddParam("Count", 2).AddParam("Name", "n");
    // A second value under the same name is refused, and the next check shows that the first one
    // is still in place.
    EXPECT_THROW(e.AddParam("Count", 3), std::invalid_argument);
    EXPECT_EQ(e.GetParam<int32_t>("Count"), 2);
    // Asking for the wrong type gives that type's default value instead of an error or a
    // conversion.
    EXPECT_EQ(e.GetParam<Decimal>("Count"), Decimal{});  // an integer is not a decimal
    EXPECT_FALSE(e.HasParam<bool>("Name"));
    // The false is the default for a missing bool: the types do not match, so the string stays and
    // the next line can still remove it.
    EXPECT_EQ(e.RemoveParam<bool>("Name"), false);
    EXPECT_EQ(e.RemoveParam<std::string>("Name"), "n");
    EXPECT_FALSE(e.parameters.Contains("Name"));
    // The sign has to survive although the whole part is zero. Exponent notation, below, is
    // refused.
    EXPECT_EQ(Decimal::Parse("-0.05").ToString(), "-0.05");
    EXPECT_THROW(Decimal::Parse("1e5"), std::invalid_argument);
}

TEST_F(AnalyticsTest, WithoutConfigurationEventsAreDroppedWithOneLogLine) {
    EXPECT_FALSE(TavoAnalytics::isInitialized());
    TavoAnalytics::Init();
    // Counts as initialized even without a configuration; the problem is told through the log
    // alone.
    EXPECT_TRUE(TavoAnalytics::isInitialized());
    EXPECT_TRUE(log.Contains("No default analytics config"));
    // Three reports on three frames, so a message written per event or per frame would show up
    // more than once in the count below.
    for (int i = 0; i < 3; ++i) {
        TavoAnalytics::facade().Report("Lost");
        Frames(1);
    }
    EXPECT_EQ(TavoAnalytics::instance().queuedCount(), 0u);
    auto lines = log.AllLines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](auto& l) { return l.find("events dropped") != std::string::npos; }),
              1);
}

TEST_F(AnalyticsTest, ConfigurationInCodeIsRefusedWhenOneIsApplied) {
    auto a = std::make_shared<TestAdapterConfig>("A", trace);
    TavoAnalytics::Init(Config({a}));
    // The first configuration wins: the second call logs a message, and the delivery below reaches
    // A and not B.
    TavoAnalytics::Init(Config({std::make_shared<TestAdapterConfig>("B", trace)}));
    EXPECT_TRUE(log.Contains("Multiple analytics config"));
    TavoAnalytics::facade().Report("E");
    Frames(1);
    EXPECT_EQ(trace.Joined(), "A:E()");
}

TEST_F(AnalyticsTest, InitAppliesAgainSoTemplatesExistTwiceButEventsGoOncePerAdapter) {
    auto a = std::make_shared<TestAdapterConfig>("A", trace);
    TavoAnalytics::Init(Config({a}));
    EXPECT_EQ(TemplateCount("A SDK"), 1);
    // Init without arguments applies the stored configuration again. That creates a second adapter
    // and a second template object, but the new adapter replaces the old one for delivery, so the
    // trace holds E once.
    TavoAnalytics::Init();
    EXPECT_EQ(TemplateCount("A SDK"), 2);
    EXPECT_EQ(a->created.size(), 2u);
    TavoAnalytics::facade().Report("E");
    Frames(1);
    EXPECT_EQ(trace.Joined(), "A:E()");
    EXPECT_EQ(TavoAnalytics::instance().gameObject()->name(), "TavoAnalytics");
}

TEST_F(AnalyticsTest, EmptyAdapterListLogsAndDeliversToNobody) {
    auto c = std::make_shared<TavoAnalyticsConfig>();
    TavoAnalytics::Init(c);
    EXPECT_TRUE(log.Contains("No event adapters in analytics config"));
    TavoAnalytics::facade().Report("E");
    Frames(1);
    // An empty adapter list is not the same as no configuration: the event is consumed with nobody
    // to receive it, and the message about dropped events does not appear.
    EXPECT_FALSE(log.Contains("events dropped"));
}

TEST_F(AnalyticsTest, UserIdsAreCollectedPerAdapterAndFailuresLeftOut) {
    auto a = std::make_shared<TestAdapterConfig>("A", trace);
    auto b = std::make_shared<TestAdapterConfig>("B", trace);
    b->failId = true;
    // Shares its name with the first adapter, and the name is the key for user ids, so the two
    // collide.
    auto dup = std::make_shared<TestAdapterConfig>("A", trace);
    TavoAnalytics::Init(Config({a, b, dup}));
    auto task = TavoAnalytics::facade().RequestUserId();
    Frames(2);
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    auto response = task.Result();
    EXPECT_EQ(response->GetUserIdByAdapter("A"), "A-id");
    // A failed request leaves no entry, and asking for it gives an empty string and a log line
    // rather than an exception.
    EXPECT_EQ(response->GetUserIdByAdapter("B"), "");
    EXPECT_TRUE(log.Contains("B has no id"));
    EXPECT_TRUE(log.Contains("same key"));  // the second "A"
    EXPECT_TRUE(log.Contains("Cant find user id for adapter B"));
    // Asking for a single adapter by name works even though another one is registered under the
    // same name.
    auto one = TavoAnalytics::facade().RequestUserIdByAdapter("A");
    Frames(2);
    EXPECT_EQ(one.Result(), "A-id");
}
