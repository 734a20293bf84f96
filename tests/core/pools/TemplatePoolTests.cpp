/*
 * Checks pools that build objects from a template, hand returned ones out again and tell listeners
 * about creation, spawning and return. Recorder components write each notification into the
 * fixture's trace, so the tests can compare exact sequences. The names of built objects carry a
 * running number, which tells a reused object from a new one. A spawner and a singleton binder
 * that build from the same kind of template are tested as well.
 */
#include <gtest/gtest.h>

#include "core/collections/SingletonBinder.h"
#include "core/pools/RuntimeSpawner.h"
#include "core/pools/TemplatePool.h"
#include "tests/common/TestApp.h"

using namespace Tavo::CoreUtils::Sources::Core::Collections::TemplatesPool;
using Engine::GameObject;
using Tavo::CoreUtils::Sources::Core::ProtoSpawnerExtensions;
using Tavo::CoreUtils::Sources::Core::RuntimeSpawner;

namespace {
// Recorders are added by type inside the template and cannot be handed a trace, so they reach it
// through this pointer. It is valid only while a fixture exists.
TestSupport::Trace* g_trace = nullptr;

// Records every notification with its object's name.
struct Recorder : Engine::Component,
                  ITemplatesPoolCreateListener,
                  ITemplatesPoolSpawnListener,
                  ITemplatesPoolDieListener {
    void OnCreate(const void*, TemplatesPoolEventArgs& a) override {
        (*g_trace)("create:" + a.instance->name());
    }
    void OnSpawn(const void*, TemplatesPoolEventArgs& a) override {
        (*g_trace)("spawn:" + a.instance->name());
    }
    // This writes the recorder's own object name, while the two methods above write the name of
    // the pooled instance. A child's recorder therefore shows up as "create:bubble1" but as
    // "die:child".
    void OnDie(const void*, TemplatesPoolEventArgs&) override { (*g_trace)("die:" + name()); }
};

// User data rather than a component, used to see where such a listener comes in the order of
// notifications.
struct DyingData : ITemplatesPoolDieListener {
    void OnDie(const void*, TemplatesPoolEventArgs&) override { (*g_trace)("die:data"); }
};

class TemplatePoolTest : public TestSupport::AppTest {
protected:
    TemplatePoolTest() {
        g_trace = &trace;
        parent = GameObject::Create("parent");
        prototype.address = "Templates/Bubble";
        // Each call builds a root and one child, both with a recorder, so an event on one item is
        // recorded twice. The counter also tells the tests how many objects were really built.
        prototype.build = [this](Engine::Transform* p) {
            auto* g = GameObject::Create("bubble" + std::to_string(++made), p);
            g->AddComponent<Recorder>();
            auto* child = GameObject::Create("child", g->transform());
            child->AddComponent<Recorder>();
            return g;
        };
    }
    // Recorders must not be left with a pointer to a trace that is about to go away.
    ~TemplatePoolTest() override { g_trace = nullptr; }

    GameObject* parent;
    Engine::Template prototype;
    int made = 0;
};
}  // namespace

TEST_F(TemplatePoolTest, FirstSpawnCreatesThenSpawnsAndReuseSpawnsOnly) {
    TemplatePoolRuntime<int> pool(prototype, parent->transform());
    auto item = pool.Spawn();
    // Both recorders hear about the creation before either hears about the spawn.
    EXPECT_EQ(trace.Joined(), "create:bubble1,create:bubble1,spawn:bubble1,spawn:bubble1");
    EXPECT_EQ(item->instance()->transform()->parent(), parent->transform());
    trace.Clear();
    pool.Return(item);
    EXPECT_EQ(trace.Joined(), "die:bubble1,die:child");
    trace.Clear();
    EXPECT_EQ(pool.Spawn(), item);
    EXPECT_EQ(trace.Joined(), "spawn:bubble1,spawn:bubble1");
    EXPECT_EQ(made, 1);
}

TEST_F(TemplatePoolTest, ReusesTheItemReturnedFirst) {
    TemplatePoolRuntime<int> pool(prototype, parent->transform());
    auto a = pool.Spawn(), b = pool.Spawn(), c = pool.Spawn();
    // Returning b before a makes reuse order differ from creation order, so the test can tell them
    // apart.
    pool.Return(b);
    pool.Return(a);
    EXPECT_EQ(pool.Spawn(), b);
    EXPECT_EQ(pool.Spawn(), a);
    EXPECT_NE(pool.Spawn(), c);  // nothing left to reuse: a new one
    // Three objects come from the first line and one from the last Spawn, when only c, still in
    // use, was left.
    EXPECT_EQ(made, 4);
}

TEST_F(TemplatePoolTest, ReturningTwiceOrAForeignItemIsLoggedAndIgnored) {
    TemplatePoolRuntime<int> pool(prototype, parent->transform());
    auto item = pool.Spawn();
    pool.Return(item);
    trace.Clear();
    pool.Return(item);
    EXPECT_TRUE(trace.calls.empty());
    // One repeated return logs two errors, but no listener is called, as the empty trace shows.
    EXPECT_EQ(log.Lines(Engine::LogLevel::Error),
              (std::vector<std::string>{"TemplatePoolRuntime: bastard instance (bubble1)",
                                        "TemplatePoolRuntime: repeatedly return instance (bubble1)"}));
    log.Clear();
    TemplatePoolRuntime<int> other(prototype, parent->transform());
    other.Return(other.Spawn());
    // This item has no instance, so the message carries no name in brackets.
    pool.Return(std::make_shared<TemplatesPoolItem<int>>(nullptr, nullptr));
    EXPECT_EQ(log.Lines(Engine::LogLevel::Error),
              std::vector<std::string>{"TemplatePoolRuntime: bastard instance"});
    // The item returned twice is counted once, and the foreign one is not taken in.
    EXPECT_EQ(pool.deadCount(), 1u);
    EXPECT_EQ(pool.aliveCount(), 0u);
}

TEST_F(TemplatePoolTest, UserDataFromTheFactoryListensAfterTheComponents) {
    TemplatePoolRuntime<std::shared_ptr<DyingData>> pool(prototype, parent->transform());
    auto noFactory = pool.Spawn();
    EXPECT_EQ(noFactory->userData(), nullptr);
    pool.set_userDataFactory(std::make_shared<UserDataFactoryDefault<std::shared_ptr<DyingData>>>());
    pool.Spawn();  // reuses nothing: noFactory is alive
    // This is the third object built, since neither earlier item was returned; hence "bubble3"
    // below.
    auto withData = pool.Spawn();
    ASSERT_NE(withData->userData(), nullptr);
    trace.Clear();
    pool.Return(withData);
    EXPECT_EQ(trace.Joined(), "die:bubble3,die:child,die:data");
}

TEST_F(TemplatePoolTest, ListenerComponentRaisesEventsAndDestroyedListenersAreSkipped) {
    // The build function is replaced before the pool is made, so its items have the event
    // component, an inactive child with a recorder, and a recorder on the root.
    prototype.build = [this](Engine::Transform* p) {
        auto* g = GameObject::Create("bubble" + std::to_string(++made), p);
        g->AddComponent<TemplatesPoolListener>();
        GameObject::Create("hidden", g->transform())
            ->AddComponent<Recorder>()
            ->gameObject()
            ->SetActive(false);
        g->AddComponent<Recorder>();
        return g;
    };
    TemplatePoolRuntime<int> pool(prototype, parent->transform());
    auto* firstListener = (GameObject*)nullptr;
    auto item = pool.Spawn();
    firstListener = item->instance();
    auto* listener = firstListener->GetComponent<TemplatesPoolListener>();
    const void* sender = nullptr;
    listener->onDie.Subscribe([&](const void* s, TemplatesPoolEventArgs& a) {
        sender = s;
        trace("event:" + a.instance->name());
    });
    trace.Clear();
    pool.Return(item);
    // Listeners receive the address of the pool itself as the sender.
    EXPECT_EQ(sender, &pool);
    // The inactive child's recorder was never collected.
    EXPECT_EQ(trace.Joined(), "event:bubble1,die:bubble1");

    // The recorder is destroyed while its item rests in the pool. The next spawn and return must
    // pass over it and still raise the event.
    Engine::DestroyImmediate(firstListener->GetComponent<Recorder>());
    trace.Clear();
    pool.Return(pool.Spawn());
    EXPECT_EQ(trace.Joined(), "event:bubble1");
}

TEST_F(TemplatePoolTest, FactoryAndSpawner) {
    TemplatePoolRuntimeFactory<int> factory;
    auto pool = factory.CreatePool(prototype, parent->transform());
    EXPECT_NE(pool->Spawn()->instance(), nullptr);
    RuntimeSpawner spawner;
    GameObject* g = spawner.Spawn(prototype, parent->transform());
    EXPECT_EQ(g->transform()->parent(), parent->transform());
    Recorder* r = ProtoSpawnerExtensions::Spawn<Recorder>(spawner, prototype, nullptr);
    ASSERT_NE(r, nullptr);
    // The pool built bubble1 and the spawner bubble2, so this is the third object.
    EXPECT_EQ(r->gameObject()->name(), "bubble3");
    // The template holds no such component, so the typed spawn returns null.
    EXPECT_EQ(ProtoSpawnerExtensions::Spawn<TemplatesPoolListener>(spawner, prototype, nullptr), nullptr);
}

namespace {
// The binder passes its arguments in through SetArgs; keeping them in a field lets the test see
// that they arrived.
struct Settings : Engine::Component, Tavo::Core::Patterns::ISingletonBinderAgs<int> {
    int args = 0;
    void SetArgs(const int& a) override { args = a; }
};
}  // namespace

TEST_F(TemplatePoolTest, SingletonBinderMakesOneSurvivingInstanceAndRemakesItAfterDestroy) {
    int builds = 0;
    auto* holder = GameObject::Create("holder");
    auto* binder = holder->AddComponent<Tavo::Core::Patterns::SingletonBinder<Settings, int>>();
    binder->_args = 5;
    binder->_prototype.build = [&](Engine::Transform* p) {
        ++builds;
        auto* g = GameObject::Create("settings", p);
        g->AddComponent<Settings>();
        return g;
    };
    Settings* s = binder->instance();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->args, 5);
    // Living in the persistent scene is what lets the instance survive.
    EXPECT_EQ(s->gameObject()->scene(), &app.persistentScene());
    // This binder is given no prototype or arguments, so the instance it returns can only be the
    // shared one.
    auto* second =
        GameObject::Create("other")->AddComponent<Tavo::Core::Patterns::SingletonBinder<Settings, int>>();
    EXPECT_EQ(second->instance(), s);  // shared by every binder of the type
    Engine::DestroyImmediate(s->gameObject());
    // A destroyed instance must not be handed out again: the binder builds another, which brings
    // the count to 2.
    EXPECT_NE(binder->instance(), nullptr);
    EXPECT_EQ(builds, 2);
}
