/*
 * Checks that disposal groups, one-shot disposables and locks notify the right number of times
 * when calls are repeated. Callbacks write to a trace or raise a counter, and each test compares
 * that record with the calls it made. For the locks a change is counted when the held state flips,
 * not when one more owner joins or leaves.
 */
#include <gtest/gtest.h>

#include "core/disposables/Disposables.h"
#include "core/disposables/Locks.h"
#include "tests/common/TestApp.h"

using namespace Tavo::Core;

TEST(Disposables, DisposesEachMemberOnceInOrderThenEmpties) {
    TestSupport::Trace trace;
    Disposables group;
    auto a = std::make_shared<DisposableCallback>([&] { trace("a"); });
    auto b = std::make_shared<DisposableCallback>([&] { trace("b"); });
    EXPECT_EQ(group.Add(a), a);
    group.Add(b);
    group.Add(a);  // already there
    auto notDisposable = std::make_shared<int>(3);
    EXPECT_EQ(group.Add(notDisposable), notDisposable);
    // Two members remain: the repeated a is not added again, and the int is handed back without
    // becoming a member.
    EXPECT_EQ(group.size(), 2u);
    group.Dispose();
    // The group is empty by now, so this call adds nothing to the trace.
    group.Dispose();
    EXPECT_EQ(trace.Joined(), "a,b");
    // A callback runs at every disposal of its own.
    a->Dispose();
    EXPECT_EQ(trace.Joined(), "a,b,a");
}

TEST(DisposeInstance, ReportsOnlyTheFirstDisposal) {
    DisposeInstance d;
    int count = 0;
    d.disposed.Subscribe([&](DisposeInstance& who) {
        EXPECT_EQ(&who, &d);
        ++count;
    });
    d.Dispose();
    d.Dispose();
    EXPECT_EQ(count, 1);
}

TEST(Locks, RaisesOncePerChangeOfState) {
    Locks locks;
    int changes = 0;
    locks.lockChanged.Subscribe([&] { ++changes; });
    int a = 0, b = 0;
    locks.Lock(&a);
    // Locking again with the same owner does not stack: one UnLock(&a) below is enough to drop a.
    locks.Lock(&a);
    locks.Lock(&b);
    EXPECT_TRUE(locks.isLocked());
    locks.UnLock(&a);
    EXPECT_TRUE(locks.isLocked());
    locks.UnLock(&b);
    locks.UnLock(&b);
    EXPECT_FALSE(locks.isLocked());
    // One change for the first Lock and one for the UnLock(&b) that removes the last owner.
    EXPECT_EQ(changes, 2);
}

TEST(DisposeLocks, HandleDisposedTwiceChangesTheLockOnce) {
    DisposeLocks locks;
    int changes = 0;
    locks.lockChanged.Subscribe([&] { ++changes; });
    auto h1 = locks.Lock();
    auto h2 = locks.Lock();
    h1->Dispose();
    // A repeated disposal of h1 must not use up the hold that h2 still has.
    h1->Dispose();
    EXPECT_TRUE(locks.isLocked());
    h2->Dispose();
    EXPECT_FALSE(locks.isLocked());
    EXPECT_EQ(changes, 2);

    auto h3 = locks.Lock();
    locks.Clear();
    EXPECT_FALSE(locks.isLocked());
    h3->Dispose();  // already forgotten: no change
    // Two changes come from h1 and h2, one from locking h3 and one from Clear.
    EXPECT_EQ(changes, 4);
}

TEST(DisposeLocks, HandleOutlivingTheLockIsSafeToDispose) {
    std::shared_ptr<DisposeInstance> handle;
    {
        DisposeLocks locks;
        handle = locks.Lock();
    }
    handle->Dispose();  // must not touch the destroyed lock (ASan checks)
}
