// Random routine trees: completions, failures, terminations and tokens in random order. Checks
// that no routine ever resumes after its own promise was terminated and that every frame is
// reclaimed (LeakSanitizer checks the rest).

#include <random>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "core/asyncs/AsyncAwaiter.h"
#include "core/asyncs/PromiseCompletionSource.h"
#include "tests/common/TestApp.h"

using namespace Tavo::Core::Asyncs;

namespace {

// State shared by the routines and the test's event loop. Routines hold a raw pointer to it, so it
// must outlive their frames.
struct World {
    // The fixed seed repeats the same random sequence on each run, so a failing tree can be
    // reproduced with the same standard library.
    std::mt19937 rng{12345};
    std::vector<PromiseCompletionSource<>> sources;
    std::vector<PromiseCompletionSource<int>> typedSources;
    std::vector<std::shared_ptr<AsyncAwaiter<int>>> oneShots;
    std::vector<Promise<>> nodes;  // every routine's promise by id (empty until its start returned)
    std::vector<PromiseCancellationToken> tokens;
    int violations = 0;
    int resumes = 0;
    int ends = 0;

    // Returns a value from 0 to n - 1, so n must be at least 1; that is why callers first test the
    // vectors that may be empty.
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    bool Chance(int percent) { return Pick(100) < percent; }

    void CheckResumed(int id) {
        ++resumes;
        if (nodes[id] && nodes[id].IsTerminated()) ++violations;
    }
};

Promise<int> TypedLeaf(World* w) {
    auto s = PromiseCompletionSource<int>::Create();
    w->typedSources.push_back(s);
    int v = co_await s.promise();
    co_return v;
}

Promise<> Node(World* w, int id, int depth) {
    const int waits = 1 + w->Pick(3);
    for (int i = 0; i < waits; ++i) {
        // Kinds 4 and 5 both start a child, so a node with depth left does so in about 2 of 6
        // waits. At depth 0 only kinds 0 to 3 can come up, which bounds the tree.
        const int kind = w->Pick(depth > 0 ? 6 : 4);
        try {
            if (kind == 0) {
                auto s = PromiseCompletionSource<>::Create();
                w->sources.push_back(s);
                co_await s.promise();
            } else if (kind == 1) {
                int v = co_await TypedLeaf(w);
                (void)v;
            } else if (kind == 2) {
                auto a = std::make_shared<AsyncAwaiter<int>>();
                w->oneShots.push_back(a);
                int v = co_await a;
                (void)v;
            } else if (kind == 3) {
                co_await Promise<>::Yield();
            } else {
                // The id is reserved before the child starts, since the child may append nodes of
                // its own. The slot is reached by index afterwards because that growth can move
                // the vector's elements.
                int child = int(w->nodes.size());
                w->nodes.emplace_back();
                auto p = Node(w, child, depth - 1);
                w->nodes[child] = p;
                co_await p;
            }
        } catch (const std::runtime_error&) {
            if (w->Chance(50)) throw;
        }
        w->CheckResumed(id);
        // Thrown outside the try block, so it fails this node's own promise and reaches a parent
        // through its co_await.
        if (w->Chance(5)) throw std::runtime_error("node failed");
    }
    ++w->ends;
}

class PromiseStress : public TestSupport::AppTest {};

void RandomEvent(World& w, Engine::App& app) {
    switch (w.Pick(8)) {
        case 0:
        case 1:
            if (!w.sources.empty()) w.sources[w.Pick(int(w.sources.size()))].SetResult();
            break;
        case 2:
            if (!w.typedSources.empty())
                w.typedSources[w.Pick(int(w.typedSources.size()))].SetResult(w.Pick(10));
            break;
        case 3:
            if (!w.oneShots.empty()) {
                auto& a = w.oneShots[w.Pick(int(w.oneShots.size()))];
                // A one-shot awaiter is completed at most once, while the promises in the other
                // cases may be settled again and again.
                if (!a->IsCompleted()) a->Complete(1);
            }
            break;
        case 4:
            if (!w.nodes.empty())
                if (auto& p = w.nodes[w.Pick(int(w.nodes.size()))]) p.Terminate();
            break;
        case 5:
            if (!w.nodes.empty())
                if (auto& p = w.nodes[w.Pick(int(w.nodes.size()))])
                    p.SetException(std::make_exception_ptr(std::runtime_error("injected")));
            break;
        case 6:
            w.tokens[w.Pick(int(w.tokens.size()))].Cancel();
            break;
        default:
            app.RunFrame(1.0f / 60);
            break;
    }
}

}  // namespace

TEST_F(PromiseStress, TenThousandRandomTrees) {
    World w;
    for (int i = 0; i < 8; ++i) w.tokens.push_back(PromiseCancellationToken::Create());
    for (int tree = 0; tree < 10000; ++tree) {
        int id = int(w.nodes.size());
        w.nodes.emplace_back();
        auto root = Node(&w, id, w.Pick(4));
        if (w.Chance(50)) (void)root.WithToken(w.tokens[w.Pick(int(w.tokens.size()))]);
        w.nodes[id] = root;
        for (int e = 0; e < 5; ++e) RandomEvent(w, app);
    }
    // Settle everything: terminate every routine, complete every leaf, drain twice.
    for (auto& p : w.nodes) p.Terminate();
    for (auto& s : w.sources) s.SetResult();
    for (auto& s : w.typedSources) s.SetResult(1);
    for (auto& a : w.oneShots)
        if (!a->IsCompleted()) a->Complete(1);
    Frames(2);

    EXPECT_EQ(w.violations, 0);
    // Lower bounds on activity: without them a run in which hardly any routine resumed would also
    // pass with zero violations.
    EXPECT_GT(w.resumes, 5000);
    EXPECT_GT(w.ends, 1000);
    // Counted while the handles in w are still held, so the frames were freed by settling and
    // draining, not by dropping handles.
    EXPECT_EQ(RoutineFrames::Live(), 0u);
    EXPECT_EQ(RoutineFrames::Retired(), 0u);
    w.nodes.clear();
    w.sources.clear();
    w.typedSources.clear();
    w.oneShots.clear();
}
