/*
 * Covers random picks, removal and shuffling over sequences, a search for the nearest element, and
 * two queues that start over when they reach their end. GetRandom is seeded through the engine's
 * InitState, Shuffle and RandomQueue through ShuffleRandom, so a test that depends on the draws
 * must seed the matching one first. Empty input gives a default value rather than an error.
 */
#include <algorithm>
#include <cmath>
#include <list>
#include <memory>
#include <set>

#include <gtest/gtest.h>

#include "core/collections/ListExtension.h"

using Tavo::Core::Collections::ListExtension;
using Tavo::Core::Collections::RandomQueue;
using Tavo::Core::Collections::RingQueue;

TEST(ListExtension, GetRandomOfEmptyMissingAndSingleSequences) {
    std::vector<int> empty;
    // With nothing to pick, the element type's default comes back, here 0 and below a null
    // pointer. A caller can't tell this 0 from a stored 0.
    EXPECT_EQ(ListExtension::GetRandom(empty), 0);
    const std::vector<std::shared_ptr<int>>* missing = nullptr;
    EXPECT_EQ(ListExtension::GetRandom(missing), nullptr);
    EXPECT_EQ(ListExtension::GetRandom(std::vector<int>{42}), 42);
    // A list has no random access, so the pick has to walk to its element.
    std::list<std::string> walked{"only"};
    EXPECT_EQ(ListExtension::GetRandom(walked), "only");
}

TEST(ListExtension, GetRandomReachesEveryElementWithTheSharedGenerator) {
    Engine::Random::InitState(5);
    std::list<int> walked{1, 2, 3};
    std::set<int> seen;
    // The chance that 100 uniform draws miss one of three values is about 3 times (2/3) to the
    // power 100, which is negligible, and the fixed seed makes the run repeatable.
    for (int i = 0; i < 100; ++i) seen.insert(ListExtension::GetRandom(walked));
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
    // Same seed, same picks: the draws come from the engine's shared generator.
    std::vector<int> v{10, 20, 30, 40};
    Engine::Random::InitState(9);
    int first = ListExtension::GetRandom(v);
    Engine::Random::InitState(9);
    EXPECT_EQ(ListExtension::GetRandom(v), first);
}

TEST(ListExtension, RemoveRandom) {
    std::vector<int> one{7};
    EXPECT_EQ(ListExtension::RemoveRandom(one), 7);
    EXPECT_TRUE(one.empty());
    EXPECT_EQ(ListExtension::RemoveRandom(one), 0);
    // The type is spelled out because nullptr gives the compiler nothing to deduce it from.
    EXPECT_EQ(ListExtension::RemoveRandom<int>(nullptr), 0);
    std::vector<int> many{1, 2, 3, 4};
    int removed = ListExtension::RemoveRandom(many);
    EXPECT_EQ(many.size(), 3u);
    // The four values are distinct, so a count of 0 proves that the returned element is the one
    // taken out.
    EXPECT_EQ(std::count(many.begin(), many.end(), removed), 0);
}

TEST(ListExtension, ShuffleKeepsTheElementsAndIsUniformEnough) {
    std::vector<int> empty, single{1};
    ListExtension::Shuffle(empty);
    ListExtension::Shuffle(single);
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(single, std::vector<int>{1});

    ListExtension::ShuffleRandom().Seed(1234);
    int firstCounts[4] = {};
    for (int round = 0; round < 4000; ++round) {
        std::vector<int> v{0, 1, 2, 3};
        ListExtension::Shuffle(v);
        std::vector<int> sorted = v;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(sorted, (std::vector<int>{0, 1, 2, 3}));
        ++firstCounts[v[0]];
    }
    // Each value should come first in about 4000 / 4 = 1000 rounds. The standard deviation is the
    // root of 4000 * 1/4 * 3/4, about 27, so a margin of 150 is more than five deviations.
    for (int c : firstCounts) EXPECT_NEAR(c, 1000, 150);

    std::vector<int> source{1, 2, 3, 4, 5};
    auto shuffled = ListExtension::ShuffleElements(source);
    EXPECT_EQ(source, (std::vector<int>{1, 2, 3, 4, 5}));
    std::sort(shuffled.begin(), shuffled.end());
    EXPECT_EQ(shuffled, source);
}

TEST(ListExtension, NearestKeepsTheEarlierTieAndSkipsNaN) {
    struct Item {
        const char* name;
        float d;
    };
    std::vector<Item> items{{"a", 3}, {"b", 1}, {"c", 1}};
    auto byD = [](const Item& i) { return i.d; };
    EXPECT_STREQ(ListExtension::Nearest(items, byD).name, "b");
    // None of these beats the starting best, which behaves like the largest finite float: NaN
    // compares false with everything, "huge" equals that limit and infinity lies above it. A
    // default Item comes back, hence the null name.
    std::vector<Item> odd{{"nan", NAN}, {"huge", 3.4028235e38f}, {"inf", INFINITY}};
    EXPECT_EQ(ListExtension::Nearest(odd, byD).name, nullptr);
    EXPECT_EQ(ListExtension::Nearest(std::vector<Item>{}, byD).name, nullptr);
}

TEST(RandomQueue, EveryItemOncePerRoundInAFreshOrder) {
    ListExtension::ShuffleRandom().Seed(42);
    RandomQueue<int> queue{0, 1, 2, 3, 4};
    std::set<std::vector<int>> orders;
    for (int round = 0; round < 8; ++round) {
        std::vector<int> got;
        // Five calls make up one round, so a reshuffle that came early or late would show as a
        // duplicate or a missing value in the sorted copy.
        for (int i = 0; i < 5; ++i) got.push_back(queue.Dequeue());
        std::vector<int> sorted = got;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4})) << "round " << round;
        orders.insert(got);
    }
    // Rounds are reshuffled, not replayed: with 120 orders, eight rounds repeat at most rarely.
    EXPECT_GE(orders.size(), 6u);

    RandomQueue<int> empty(std::vector<int>{});
    EXPECT_EQ(empty.Dequeue(), 0);
    EXPECT_EQ(empty.Dequeue(), 0);
}

TEST(RandomQueue, SameSeedSameRounds) {
    auto rounds = [] {
        // Seeded before the queue is built, so that draws made during construction repeat as well
        // as those of later rounds. Nine calls cover three rounds of three items.
        ListExtension::ShuffleRandom().Seed(99);
        RandomQueue<int> q{0, 1, 2};
        std::vector<int> out;
        for (int i = 0; i < 9; ++i) out.push_back(q.Dequeue());
        return out;
    };
    EXPECT_EQ(rounds(), rounds());
}

TEST(RingQueue, CyclesInOrder) {
    RingQueue<std::string> ring{"a", "b", "c"};
    std::string got;
    for (int i = 0; i < 5; ++i) got += ring.Dequeue();
    EXPECT_EQ(got, "abcab");
    // The index is the position of the next item: five calls on three items leave 5 mod 3 = 2,
    // which is "c".
    EXPECT_EQ(ring.Index(), 2);
    ring.set_Index(0);
    EXPECT_EQ(ring.Dequeue(), "a");
    // Dequeue only moves the index, so the ring still holds all its items.
    EXPECT_EQ(ring.Count(), 3);
    EXPECT_EQ(RingQueue<std::string>(std::vector<std::string>{}).Dequeue(), "");
}
