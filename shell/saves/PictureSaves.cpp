/*
 * Writes pictures to files on background tasks, with one entry per path that lasts until its
 * newest picture is on disk. Save starts a write, or marks the entry as newer when one is already
 * running; Ended takes the result, starts the next write if needed and releases the waiters. A
 * failed picture stays in its entry for RetryFailed, while Flush finishes everything on the
 * calling thread within a time limit.
 */
#include "shell/saves/PictureSaves.h"

#include <thread>

#include "engine/app/App.h"
#include "engine/app/PerApp.h"
#include "engine/core/Log.h"
#include "engine/tasks/SynchronizationContext.h"

namespace Pigmo::Controllers::Saves {

using Tavo::Core::Asyncs::Promise;
using Tavo::Core::Asyncs::PromiseCompletionSource;

namespace {
// Needs a non-null error, as rethrowing a null one is undefined; both callers test it first.
std::string Reason(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

void LogFailure(const std::string& path, const std::string& reason) {
    Engine::Log::Error("[PictureSaves] " + path + " cannot be saved (" + reason +
                       "); the picture stays in memory and is saved again later");
}
}  // namespace

PictureSaves& PictureSaves::Of(Engine::App& app) {
    return *Engine::PerApp<PictureSaves>(app, [] { return std::make_shared<PictureSaves>(); });
}

PictureSaves& PictureSaves::Current() { return Of(Engine::App::Current()); }

PictureSaves::~PictureSaves() {
    // The app is going and no result will come back: whoever waits on a save goes on, so no
    // routine is left suspended for ever.
    std::vector<PromiseCompletionSource<>> all;
    for (auto& [path, e] : _entries) {
        for (auto& s : e.writing) all.push_back(std::move(s));
        for (auto& s : e.waiting) all.push_back(std::move(s));
    }
    _entries.clear();
    Complete(all);
}

// Saves to one path are merged. If A is being written when B and then C arrive, C replaces B, so
// only A and C reach the file, and the waiters of B and C are both released after C's write. The
// promise also completes when a write fails; the failure is only logged.
Promise<> PictureSaves::Save(std::string path, Engine::Image image, Encoder encode) {
    auto source = PromiseCompletionSource<>::Create();
    auto promise = source.promise();
    Entry& e = _entries[path];
    e.latest = std::make_shared<const Engine::Image>(std::move(image));
    e.encode = std::move(encode);
    e.failed = false;
    e.waiting.push_back(std::move(source));
    if (e.inFlight)
        e.newer = true;
    else
        Start(path, e);
    return promise;
}

void PictureSaves::Start(const std::string& path, Entry& e) {
    e.inFlight = true;
    e.newer = false;
    // Marks this write, so that a late result from an earlier one on the same path can be told
    // apart.
    e.generation = ++_generations;
    // Those waiting so far are served by this write; saves that arrive during it gather in the
    // emptied list.
    for (auto& s : e.waiting) e.writing.push_back(std::move(s));
    e.waiting.clear();
    // The task gets its own copies of the path, encoder and image pointer, so a later Save can
    // replace the entry's picture while this one is still being encoded.
    e.task = Engine::TaskRun(
        [path, image = e.latest, encode = e.encode] { Engine::Files::WriteAllBytes(path, encode(*image)); });
    // The result comes back on the main thread; this object may be gone by then.
    std::weak_ptr<PictureSaves> self = weak_from_this();
    auto context = Engine::SynchronizationContext::Current();
    auto task = e.task;
    uint64_t generation = e.generation;
    e.task.OnEnded([self, context, task, path, generation] {
        auto back = [self, task, path, generation] {
            if (auto s = self.lock()) s->Ended(path, generation, task.Exception());
        };
        if (context)
            context->Post(back);
        else
            back();
    });
}

void PictureSaves::Ended(const std::string& path, uint64_t generation, std::exception_ptr error) {
    auto it = _entries.find(path);
    // Drops a result that Flush has already collected, or one that belongs to an older write of
    // this path.
    if (it == _entries.end() || !it->second.inFlight || it->second.generation != generation) return;
    Entry& e = it->second;
    e.inFlight = false;
    e.task = {};
    // Taken out first, because the entry may be erased below or Start may refill its list.
    auto done = std::move(e.writing);
    e.writing.clear();
    if (error) {
        LogFailure(path, Reason(error));
        // With a newer picture queued the failure no longer matters, since that picture is written
        // next.
        if (!e.newer) e.failed = true;
    }
    if (e.newer)
        Start(path, e);
    else if (!e.failed)
        _entries.erase(it);
    // Last: a waiter going on may ask for another save.
    Complete(done);
}

void PictureSaves::Complete(std::vector<PromiseCompletionSource<>>& sources) {
    for (auto& s : sources) PromiseCompletionSource<>::SafeCompleteAndNull(s);
}

// Gives the newest picture not yet known to be on disk, including a failed one. None means that no
// save is pending for the path.
std::shared_ptr<const Engine::Image> PictureSaves::Unsaved(const std::string& path) const {
    auto it = _entries.find(path);
    return it == _entries.end() ? nullptr : it->second.latest;
}

void PictureSaves::RetryFailed() {
    for (auto& [path, e] : _entries)
        if (e.failed && !e.inFlight) {
            e.failed = false;
            Engine::Log::Info("[PictureSaves] " + path + ": saving again");
            // Start changes the entry but not the map, so the loop's iterators stay valid.
            Start(path, e);
        }
}

// Blocks the caller, with one deadline shared by all entries: of 500 ms, a first entry that takes
// 400 leaves 100 for the rest. The limit bounds waiting and the start of a write, not a write
// already begun here. Returns true only when no entry is left unsaved.
bool PictureSaves::Flush(std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    bool all = true;
    std::vector<PromiseCompletionSource<>> done;
    for (auto it = _entries.begin(); it != _entries.end();) {
        Entry& e = it->second;
        if (e.inFlight) {
            // Polls the task itself, because a result posted to this thread's context could not be
            // handled while the thread is blocked here.
            while (!e.task.IsCompleted() && std::chrono::steady_clock::now() < end)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            if (!e.task.IsCompleted()) {
                Engine::Log::Error("[PictureSaves] " + it->first +
                                   ": the write did not end in time; the newest picture may be lost");
                all = false;
                ++it;
                continue;
            }
            auto error = e.task.Exception();
            // Makes Ended ignore the posted result if it still arrives later.
            e.inFlight = false;
            e.task = {};
            for (auto& s : e.writing) done.push_back(std::move(s));
            e.writing.clear();
            // A finished write settles the entry only if it succeeded and nothing newer came in;
            // otherwise the latest picture is written below.
            if (!error && !e.newer) {
                it = _entries.erase(it);
                continue;
            }
            if (error && !e.newer) LogFailure(it->first, Reason(error));
        }
        if (std::chrono::steady_clock::now() >= end) {
            Engine::Log::Error("[PictureSaves] " + it->first + ": no time left to save it; it is lost");
            all = false;
            ++it;
            continue;
        }
        try {
            Engine::Files::WriteAllBytes(it->first, e.encode(*e.latest));
            for (auto& s : e.waiting) done.push_back(std::move(s));
            it = _entries.erase(it);
        } catch (const std::exception& x) {
            Engine::Log::Error("[PictureSaves] " + it->first + " cannot be saved (" + x.what() +
                               "); it is lost with the app");
            // The entry and its waiters are kept, so RetryFailed can still pick it up if the app
            // goes on.
            e.failed = true;
            e.newer = false;
            all = false;
            ++it;
        }
    }
    // Released only after the loop, since a waiter that goes on may call Save and change the map.
    Complete(done);
    return all;
}

}  // namespace Pigmo::Controllers::Saves
