/*
 * Pins down the edge cases of events, random numbers, the dependency container and the math
 * helpers. Events, generators and math are tested on plain values, while the Injection tests load
 * scenes in a test app whose container supplies the bindings. There a component receives its
 * service in Inject and records in Awake what it got, which makes the order of the two visible.
 * SceneRegistry is reached through static calls, so each test that registers a scene removes it
 * again at its end.
 */
#include <set>

#include <gtest/gtest.h>

#include "engine/core/Event.h"
#include "engine/core/Random.h"
#include "engine/di/DiContainer.h"
#include "engine/math/Color.h"
#include "engine/math/Geometry.h"
#include "engine/math/Mathf.h"
#include "tests/common/TestApp.h"

using namespace Engine;

namespace {

// A raise calls the handlers subscribed when it began. In the first raise "second" still runs
// although "first" has just removed it, and "added" has to wait. The second raise calls the one
// "added" from before, but not the one subscribed during it.
TEST(Event, SnapshotPerRaiseAndUnsubscribe) {
    Event<int> e;
    std::vector<std::string> calls;
    // Captured by reference in the first handler and filled in by the second Subscribe, which must
    // therefore come before the first Raise.
    EventConnection second;
    e.Subscribe([&](int v) {
        calls.push_back("first" + std::to_string(v));
        e.Subscribe([&](int) { calls.push_back("added"); });
        e.Unsubscribe(second);
    });
    second = e.Subscribe([&](int v) { calls.push_back("second" + std::to_string(v)); });
    e.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first1", "second1"}));
    calls.clear();
    e.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first2", "added"}));
}

// The exception reaches the caller of Raise, and handlers later in the order are skipped.
TEST(Event, ThrowingHandlerEndsTheRaise) {
    Event<> e;
    int after = 0;
    e.Subscribe([] { throw std::runtime_error("x"); });
    e.Subscribe([&] { ++after; });
    EXPECT_THROW(e.Raise(), std::runtime_error);
    EXPECT_EQ(after, 0);
}

// Integer ranges exclude the upper bound, float ranges may include it. With 200,000 draws, missing
// one of three values by chance is practically impossible.
TEST(Random, RangesFollowTheEngineRules) {
    RandomGenerator g(7);
    std::set<int> ints;
    for (int i = 0; i < 200000; ++i) {
        int v = g.Range(2, 5);
        ASSERT_GE(v, 2);
        ASSERT_LT(v, 5);
        ints.insert(v);
        float f = g.Range(0.0f, 1.0f);
        ASSERT_GE(f, 0.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_EQ(ints, (std::set<int>{2, 3, 4}));
    EXPECT_EQ(g.Range(5, 5), 5);
    // An empty or reversed integer range gives its first argument.
    EXPECT_EQ(g.Range(5, 3), 5);
    EXPECT_EQ(g.Range(3.0f, 3.0f), 3.0f);
    RandomGenerator a(42), b(42);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a.NextUInt(), b.NextUInt());
    Random::InitState(1);
    float first = Random::Range(0.0f, 10.0f);
    Random::InitState(1);
    EXPECT_EQ(Random::Range(0.0f, 10.0f), first);
}

TEST(Random, PerlinNoiseStaysInRangeAndIsSmooth) {
    for (float x = -5; x < 5; x += 0.37f)
        for (float y = -5; y < 5; y += 0.41f) {
            float v = PerlinNoise(x, y);
            ASSERT_GE(v, 0.0f);
            ASSERT_LE(v, 1.0f);
            // A step of 0.001 may change the noise by at most 0.01, so a jump at a cell border
            // would fail here.
            EXPECT_NEAR(v, PerlinNoise(x + 0.001f, y), 0.01f);
        }
}

struct IService {
    virtual ~IService() = default;
    virtual int Value() const = 0;
};
struct Service : IService {
    int Value() const override { return 7; }
};

TEST(DiContainer, ContractBindingParentFallbackAndClearErrors) {
    Service s;
    DiContainer app;
    app.Bind<IService>(&s);
    DiContainer scene(&app);
    EXPECT_EQ(scene.Resolve<IService>().Value(), 7);
    // A container resolves itself, and the child's own entry wins over its parent's.
    EXPECT_EQ(&scene.Resolve<DiContainer>(), &scene);
    EXPECT_EQ(scene.TryResolve<Service>(), nullptr);  // bound under its contract only
    try {
        scene.Resolve<Service>();
        FAIL();
    } catch (const DiError& e) {
        EXPECT_NE(std::string(e.what()).find("(anonymous namespace)::Service"), std::string::npos)
            << e.what();
    }
}

using Injection = TestSupport::AppTest;

class NeedsService : public Component {
public:
    // Tells three outcomes apart: -1 if Awake never ran, 0 if it ran without a service, and 7 if
    // Inject came first.
    int seenInAwake = -1;
    IService* service = nullptr;
    void Inject(DiContainer& c) override { service = &c.Resolve<IService>(); }
    void Awake() override { seenInAwake = service ? service->Value() : 0; }
};

TEST_F(Injection, InjectRunsBeforeAwakeForBuiltObjects) {
    Service s;
    app.container().Bind<IService>(&s);
    SceneRegistry::Register("Test/Di", [](Scene&) { GameObject::Create("x")->AddComponent<NeedsService>(); });
    app.LoadScene("Test/Di");
    auto* n = app.FindObjectOfType<NeedsService>();
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->seenInAwake, 7);

    // The builder passes the parent on to Create, so the second instance below ends up under the
    // first.
    Template t{"Templates/X", [](Transform* parent) {
                   auto* g = GameObject::Create("inst", parent);
                   g->AddComponent<NeedsService>();
                   return g;
               }};
    auto* a = app.Instantiate(t, nullptr);
    auto* b = app.Instantiate(t, a->transform());
    EXPECT_EQ(a->GetComponent<NeedsService>()->seenInAwake, 7);
    EXPECT_EQ(b->transform()->parent(), a->transform());
    SceneRegistry::Unregister("Test/Di");
}

TEST_F(Injection, MissingBindingIsLoggedWithTheTypeName) {
    SceneRegistry::Register("Test/DiMissing",
                            [](Scene&) { GameObject::Create("x")->AddComponent<NeedsService>(); });
    app.LoadScene("Test/DiMissing");
    // The failed Resolve does not escape LoadScene; it ends as a log entry that names the contract
    // asked for.
    EXPECT_TRUE(log.Contains("nothing is bound for (anonymous namespace)::IService"));
    SceneRegistry::Unregister("Test/DiMissing");
}

TEST(Math, ConversionsAreDefinedForEveryInput) {
    // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. NaN becomes 0 and infinity
    // is clamped.
    EXPECT_EQ(Mathf::RoundToInt(2.5f), 2);
    EXPECT_EQ(Mathf::RoundToInt(3.5f), 4);
    EXPECT_EQ(Mathf::RoundToInt(std::nanf("")), 0);
    EXPECT_EQ(Mathf::RoundToInt(INFINITY), INT32_MAX);
    // NaN and -1 become 0, 2 is clamped to 255, and 0.5 * 255 = 127.5 rounds up to 128.
    EXPECT_EQ(Color32::FromColor({std::nanf(""), 2, -1, 0.5f}), (Color32{0, 255, 0, 128}));
    float h, s, v;
    Color::RGBToHSV({1, 0.5f, 0, 1}, h, s, v);
    // Hue is a fraction of a full turn: orange lies at 30 of 360 degrees.
    EXPECT_NEAR(h, 30.0f / 360.0f, 1e-6);
    Color back = Color::HSVToRGB(h, s, v);
    EXPECT_NEAR(back.g, 0.5f, 1e-6);
    Rect r(0, 0, 10, 10);
    EXPECT_TRUE(r.Contains({0, 0}));
    // The left and top-or-bottom edges at 0 belong to the rectangle, but x = 10 on the far edge
    // does not.
    EXPECT_FALSE(r.Contains({10, 5}));
    Plane p({0, 0, 1}, {0, 0, 5});
    float d;
    // The ray runs along the plane's normal, so a hit from behind counts too.
    EXPECT_TRUE(p.Raycast(Ray({0, 0, 0}, {0, 0, 1}), d));
    EXPECT_FLOAT_EQ(d, 5);
}

}  // namespace
