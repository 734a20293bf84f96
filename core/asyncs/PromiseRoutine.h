#pragma once
// A routine delegate: a callable returning a Promise plus its identity. Two routines are the
// same routine when they call the same method on the same object (arguments bound to a call
// are not part of the identity), which keys the runner's per-routine tokens.
//   RoutineOf<&Scenario::Run>(this)            a member routine
//   RoutineOf<&Scenario::Step>(this, 3, name)  with arguments, bound by value
//   RoutineOf<&FreeRoutine>(args...)           a free function

#include <cstddef>
#include <functional>
#include <utility>

#include "core/asyncs/Promise.h"

namespace Tavo::Core::Asyncs {

struct RoutineKey {
    const void* target = nullptr;
    const void* method = nullptr;
    bool operator==(const RoutineKey&) const = default;
    explicit operator bool() const { return method != nullptr; }
};

struct RoutineKeyHash {
    size_t operator()(const RoutineKey& k) const {
        return std::hash<const void*>()(k.target) * 31u ^ std::hash<const void*>()(k.method);
    }
};

namespace Detail {
template <auto M>
struct MethodTag {
    static constexpr char id = 0;
};
}  // namespace Detail

class PromiseRoutine {
public:
    PromiseRoutine() = default;
    PromiseRoutine(RoutineKey key, std::function<Promise<>()> call) : _key(key), _call(std::move(call)) {}

    const RoutineKey& key() const { return _key; }
    // Runs the routine to its first suspension and returns its promise.
    Promise<> operator()() const { return _call(); }
    explicit operator bool() const { return bool(_call); }
    // Same routine (same method on the same object).
    bool operator==(const PromiseRoutine& o) const { return _key == o._key; }

private:
    RoutineKey _key;
    std::function<Promise<>()> _call;
};

template <auto M, class Obj, class... Args>
requires std::is_member_function_pointer_v<decltype(M)> PromiseRoutine RoutineOf(Obj* target, Args... args) {
    return PromiseRoutine({target, &Detail::MethodTag<M>::id},
                          [target, args...]() -> Promise<> { return (target->*M)(args...); });
}

template <auto F, class... Args>
requires(!std::is_member_function_pointer_v<decltype(F)>) PromiseRoutine RoutineOf(Args... args) {
    return PromiseRoutine({nullptr, &Detail::MethodTag<F>::id},
                          [args...]() -> Promise<> { return F(args...); });
}

}  // namespace Tavo::Core::Asyncs
