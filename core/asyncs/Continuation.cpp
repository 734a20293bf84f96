#include "core/asyncs/Continuation.h"

#include <memory>
#include <new>

#include "core/asyncs/PromiseAwaiter.h"
#include "engine/app/App.h"
#include "engine/tasks/SynchronizationContext.h"

namespace Tavo::Core::Asyncs {

Continuation Continuation::ForPromiseRoutine(std::coroutine_handle<> frame, Detail::PromiseCore* owner) {
    Continuation c = ForRoutine(frame, owner->terminatedFlag());
    c._owner = owner;
    return c;
}

void Continuation::Invoke() {
    if (_frame) {
        auto frame = std::exchange(_frame, {});
        const bool* terminated = std::exchange(_ownerTerminated, nullptr);
        _owner = nullptr;
        if (terminated && *terminated)
            Detail::FrameGraveyard::Retire(frame);
        else
            frame.resume();
        return;
    }
    if (_callback) {
        // Moved out first: the callback may register a new continuation in this slot's owner.
        auto callback = std::move(_callback);
        _callback = nullptr;
        callback();
    }
}

void Continuation::Reset() {
    if (_frame) Detail::FrameGraveyard::Retire(std::exchange(_frame, {}));
    _ownerTerminated = nullptr;
    _owner = nullptr;
    _callback = nullptr;
}

void ContinuationChain::Append(Continuation c) {
    if (Empty())
        _first = std::move(c);
    else
        _rest.push_back(std::move(c));
}

void ContinuationChain::RemoveTerminated() {
    if (_first.OwnerTerminated()) _first.Reset();
    for (auto& c : _rest)
        if (c.OwnerTerminated()) c.Reset();
    std::erase_if(_rest, [](const Continuation& c) { return !c; });
    if (!_first && !_rest.empty()) {
        _first = std::move(_rest.front());
        _rest.erase(_rest.begin());
    }
}

void ContinuationChain::TakeAll(std::vector<Continuation>& out) {
    if (_first) out.push_back(std::move(_first));
    for (auto& c : _rest)
        if (c) out.push_back(std::move(c));
    _rest.clear();
}

void ContinuationChain::InvokeAll(ContinuationChain& requeue) {
    const size_t n = 1 + _rest.size();
    for (size_t i = 0; i < n; ++i) {
        Continuation c = std::move(i == 0 ? _first : _rest[i - 1]);
        if (!c) continue;
        try {
            c.Invoke();
        } catch (...) {
            ContinuationChain kept;
            for (size_t j = i + 1; j < n; ++j)
                if (Continuation& r = (j == 0 ? _first : _rest[j - 1])) kept.Append(std::move(r));
            if (requeue._first) kept.Append(std::move(requeue._first));
            for (auto& r : requeue._rest) kept.Append(std::move(r));
            requeue._rest.clear();
            requeue = std::move(kept);
            _rest.clear();
            throw;
        }
    }
    _rest.clear();
}

namespace Detail {

namespace {
struct Graveyard {
    std::vector<std::coroutine_handle<>> frames;
    std::weak_ptr<Engine::SynchronizationContext> postedTo;
    bool posted = false;
    ~Graveyard() {
        // Process exit: whatever is left is destroyed rather than leaked.
        while (!frames.empty()) {
            auto batch = std::move(frames);
            frames.clear();
            for (auto f : batch) f.destroy();
        }
    }
};
Graveyard& G() {
    static Graveyard g;
    return g;
}
size_t g_liveFrames = 0;
size_t g_lastFrameSize = 0;
}  // namespace

void FrameGraveyard::Retire(std::coroutine_handle<> frame) {
    auto& g = G();
    g.frames.push_back(frame);
    std::shared_ptr<Engine::SynchronizationContext> target;
    if (auto* app = Engine::App::TryCurrent())
        target = app->mainContext();
    else
        target = Engine::SynchronizationContext::Current();
    if (!target) {
        Drain();  // no loop runs posted work here; nothing can resume the frame anyway
        return;
    }
    // A drain posted to a context that was dropped since (a finished app) never runs: post again.
    if (g.posted && g.postedTo.lock() == target) return;
    g.posted = true;
    g.postedTo = target;
    target->Post([] { FrameGraveyard::Drain(); });
}

size_t FrameGraveyard::Drain() {
    auto& g = G();
    g.posted = false;
    size_t n = 0;
    while (!g.frames.empty()) {
        auto batch = std::move(g.frames);
        g.frames.clear();
        for (auto f : batch) {
            f.destroy();
            ++n;
        }
    }
    return n;
}

size_t FrameGraveyard::Count() { return G().frames.size(); }

// Frames are plain allocations: a frame nobody can resume or destroy any more is a leak the
// leak checker reports. Tests check LiveFrameCount to catch frames that should have been
// reclaimed before the end.
size_t LiveFrameCount() { return g_liveFrames; }
size_t LastFrameSize() { return g_lastFrameSize; }
void* AllocateFrame(size_t size) {
    void* p = ::operator new(size);
    ++g_liveFrames;
    g_lastFrameSize = size;
    return p;
}
void FreeFrame(void* p, size_t size) noexcept {
    --g_liveFrames;
    ::operator delete(p, size);
}

}  // namespace Detail
}  // namespace Tavo::Core::Asyncs
