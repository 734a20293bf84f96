/*
 * Checks that what belongs to one App ends with it, for queued touches and for the systems it
 * creates. Each test destroys an App by leaving an inner scope, then makes another and looks for
 * leftovers.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/App.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "tests/common/TestInput.h"

using namespace Engine;

namespace {

// Records its own creation and destruction, to check the order an app keeps.
struct Recorded {
    Recorded(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {
        log->push_back("+" + name);
    }
    ~Recorded() { log->push_back("-" + name); }
    std::vector<std::string>* log;
    std::string name;
};
// Systems are looked up by type, so two distinct types are needed to have two of them in one app.
struct First : Recorded {
    using Recorded::Recorded;
};
struct Second : Recorded {
    using Recorded::Recorded;
};

TEST(PerAppState, TouchQueuedInOneAppNeverReachesTheNext) {
    {
        App first;
        Input::Of(first);  // its hook drains the queue each frame
        TestSupport::PushTouch(InputEventType::PointerDown, {10, 10});
        first.RunFrame(0.1f);
        EXPECT_EQ(Input::Of(first).touchCount(), 1);
        TestSupport::PushTouch(InputEventType::PointerDown, {20, 20});  // left queued at the end
    }
    App next;
    Input::Of(next);
    // The queue is reached without naming an app, so the touch at 20, 20 would be counted here if
    // it outlived the first one.
    next.RunFrame(0.1f);
    EXPECT_EQ(Input::Of(next).touchCount(), 0);
    EXPECT_TRUE(InputQueue::Main().empty());
}

TEST(PerAppState, SystemsAreMadeOnceAndGoInReverseOrderWithTheApp) {
    // Declared outside the app's scope because the systems' destructors still write to it while
    // the app goes.
    std::vector<std::string> log;
    {
        App app;
        auto a = app.System<First>([&] { return std::make_shared<First>(&log, "first"); });
        auto b = app.System<Second>([&] { return std::make_shared<Second>(&log, "second"); });
        // The existing system is returned and this factory does not run; otherwise "+again" would
        // appear in the log below.
        EXPECT_EQ(app.System<First>([&] { return std::make_shared<First>(&log, "again"); }), a);
        EXPECT_EQ(app.FindSystem<Second>(), b);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"+first", "+second", "-second", "-first"}));
    App other;
    EXPECT_EQ(other.FindSystem<First>(), nullptr);
}

}  // namespace
