#pragma once
// Random picks, removal and shuffles of lists, and the nearest element by a distance.
// Picks draw from the engine's shared generator; shuffles draw from the one generator owned
// here, seeded once from the clock (tests may reseed it through ShuffleRandom()).

#include <cstddef>
#include <iterator>
#include <limits>
#include <ranges>
#include <utility>
#include <vector>

#include "engine/core/Random.h"

namespace Tavo::Core::Collections {

class ListExtension {
public:
    static Engine::RandomGenerator& ShuffleRandom();

    // The default of the element type for an empty sequence, else a uniformly drawn element.
    // Random-access ranges are indexed; other sequences are walked.
    template <std::ranges::forward_range R>
    static std::ranges::range_value_t<R> GetRandom(const R& sequence) {
        using T = std::ranges::range_value_t<R>;
        auto count = std::ranges::distance(sequence);
        if (count == 0) return T{};
        int index = Engine::Random::Range(0, int(count));
        return *std::ranges::next(std::ranges::begin(sequence), index);
    }
    // A missing sequence gives the default.
    template <std::ranges::forward_range R>
    static std::ranges::range_value_t<R> GetRandom(const R* sequence) {
        return sequence ? GetRandom(*sequence) : std::ranges::range_value_t<R>{};
    }

    template <class T>
    static T RemoveRandom(std::vector<T>* list) {
        if (!list || list->empty()) return T{};
        int index = Engine::Random::Range(0, int(list->size()));
        T item = std::move((*list)[size_t(index)]);
        list->erase(list->begin() + index);
        return item;
    }
    template <class T>
    static T RemoveRandom(std::vector<T>& list) {
        return RemoveRandom(&list);
    }

    // Fisher-Yates from the end: each position, last to first, takes one of the elements not yet
    // placed (possibly itself).
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        auto& random = ShuffleRandom();
        for (size_t i = list.size(); i > 0;) {
            size_t j = size_t(random.Range(0, int(i)));
            --i;
            using std::swap;
            swap(list[j], list[i]);
        }
    }

    template <std::ranges::input_range R>
    static std::vector<std::ranges::range_value_t<R>> ShuffleElements(const R& sequence) {
        std::vector<std::ranges::range_value_t<R>> out(std::ranges::begin(sequence),
                                                       std::ranges::end(sequence));
        Shuffle(out);
        return out;
    }

    // Ties keep the earlier element; NaN distances and those not below the greatest finite float
    // are never chosen; an empty sequence gives the default.
    template <std::ranges::input_range R, class F>
    static std::ranges::range_value_t<R> Nearest(const R& sequence, F&& distance) {
        std::ranges::range_value_t<R> best{};
        float bestDistance = std::numeric_limits<float>::max();
        for (const auto& element : sequence) {
            float d = float(distance(element));
            if (bestDistance > d) {
                best = element;
                bestDistance = d;
            }
        }
        return best;
    }
};

// Hands out a list's items in rounds: each round every item once, in a fresh shuffled order.
template <class T>
class RandomQueue {
public:
    template <std::ranges::input_range R>
    explicit RandomQueue(const R& items) : _originList(std::ranges::begin(items), std::ranges::end(items)) {
        Shuffle();
    }
    RandomQueue(std::initializer_list<T> items) : _originList(items) { Shuffle(); }

    void Shuffle() {
        ListExtension::Shuffle(_originList);
        _queue.assign(_originList.begin(), _originList.end());
        _head = 0;
    }

    T Dequeue() {
        if (_originList.empty()) return T{};
        if (_head == _queue.size()) Shuffle();
        return _queue[_head++];
    }

private:
    std::vector<T> _originList;
    // What is left of the round: _queue[_head..].
    std::vector<T> _queue;
    size_t _head = 0;
};

// Cycles through a list's items in order.
template <class T>
class RingQueue {
public:
    template <std::ranges::input_range R>
    explicit RingQueue(const R& items) : _originList(std::ranges::begin(items), std::ranges::end(items)) {}
    RingQueue(std::initializer_list<T> items) : _originList(items) {}

    int Count() const { return int(_originList.size()); }
    int Index() const { return _index; }
    void set_Index(int index) { _index = index; }

    T Dequeue() {
        if (_originList.empty()) return T{};
        T item = _originList.at(size_t(_index));
        if (++_index >= Count()) _index = 0;
        return item;
    }

private:
    std::vector<T> _originList;
    int _index = 0;
};

}  // namespace Tavo::Core::Collections
