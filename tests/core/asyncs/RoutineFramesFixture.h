#pragma once
// A test whose routine frames must all be reclaimed by its end. The teardown first runs what
// reclaims retired frames: a drain of the main context, or a whole frame where the waits under
// test are polled by components or tweens.
// The check runs after the derived fixture's members are gone, so a fixture whose teardown frame
// still reaches them (tweens writing a member) keeps its own destructor instead.

#include <gtest/gtest.h>

#include "core/asyncs/Continuation.h"
#include "tests/common/TestApp.h"

namespace TestSupport {

enum class Reclaim { Drain, Frame };

template <Reclaim how = Reclaim::Drain>
class RoutineFramesTest : public AppTest {
protected:
    void Drain() { app.mainContext()->Drain(); }
    ~RoutineFramesTest() override {
        if constexpr (how == Reclaim::Drain)
            Drain();
        else
            app.RunFrame(0.1f);
        EXPECT_EQ(Tavo::Core::Asyncs::RoutineFrames::Live(), 0u) << "routine frames leaked";
    }
};

}  // namespace TestSupport
