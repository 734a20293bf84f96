#pragma once
// The two interfaces of everything a routine can wait on: the awaiter (completion flag, result,
// continuation registration) and the terminate listener through which termination travels down
// a tree of waits. One IsCompleted override serves both.

#include "core/asyncs/Continuation.h"

namespace Tavo::Core::Asyncs {

class ITerminatePromiseListener {
public:
    virtual ~ITerminatePromiseListener() = default;
    virtual bool IsCompleted() const = 0;
    virtual void OnTerminatePromise() = 0;
    // Called just before OnTerminatePromise: drops the continuations of routines whose own
    // promise is already terminated. They would never resume, and holding them keeps their
    // frames alive in a cycle (frame -> awaited thing -> continuation -> frame).
    virtual void ReleaseTerminatedContinuations() {}
};

template <class T>
class IAsyncAwaiter {
public:
    virtual ~IAsyncAwaiter() = default;
    virtual bool IsCompleted() const = 0;
    virtual T GetResult() = 0;
    virtual void OnCompleted(Continuation continuation) = 0;
};

}  // namespace Tavo::Core::Asyncs
