#pragma once
// The child's picture files (paintings and their previews), written on the worker pool so a save
// never stalls a frame, and never lost when a write fails. Per path at most one write is in
// flight; a newer image asked for meanwhile waits and replaces any older one waiting, so the
// latest state wins. A write that fails (a full disk, a read-only folder) is logged with its
// reason and the image stays here, in memory: Unsaved() shows it to whoever would read the file
// (a level reopening, a section's preview), and RetryFailed (when the child leaves a level) or
// Flush (when the app goes) writes it again. Files are replaced atomically, as every write is.
// One per app; everything runs on the main thread except the encode and the write.

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/asyncs/Promise.h"
#include "core/asyncs/PromiseCompletionSource.h"
#include "engine/image/Image.h"
#include "engine/platform/Files.h"
#include "engine/tasks/Task.h"

namespace Engine {
class App;
}

namespace Pigmo::Controllers::Saves {

class PictureSaves : public std::enable_shared_from_this<PictureSaves> {
public:
    // Turns the image into the file's bytes; runs on a worker.
    using Encoder = std::function<Engine::Bytes(const Engine::Image&)>;

    static PictureSaves& Of(Engine::App& app);
    static PictureSaves& Current();
    ~PictureSaves();

    // Writes `image` to `path` in the background. The promise completes on the main thread once
    // this image (or a newer one for the path) is on disk or has failed and is kept in memory; it
    // never fails, so a caller waiting on it always goes on.
    [[nodiscard]] Tavo::Core::Asyncs::Promise<> Save(std::string path, Engine::Image image, Encoder encode);
    // The newest image for `path` that is not on disk yet (waiting, being written, or failed).
    std::shared_ptr<const Engine::Image> Unsaved(const std::string& path) const;
    // Starts writing again every image whose write failed.
    void RetryFailed();
    // On this thread, before the app ends: waits for the writes in flight, then writes what still
    // waits or failed. False when `limit` ran out first or a write failed again (both logged).
    bool Flush(std::chrono::milliseconds limit);
    // Paths whose newest image is not on disk.
    size_t PendingCount() const { return _entries.size(); }

private:
    struct Entry {
        std::shared_ptr<const Engine::Image> latest;  // the newest image asked for
        Encoder encode;
        bool inFlight = false, newer = false, failed = false;
        uint64_t generation = 0;  // of the write in flight; a flushed one's late result is ignored
        Engine::Task<void> task;
        std::vector<Tavo::Core::Asyncs::PromiseCompletionSource<>> writing, waiting;
    };
    void Start(const std::string& path, Entry& e);
    void Ended(const std::string& path, uint64_t generation, std::exception_ptr error);
    static void Complete(std::vector<Tavo::Core::Asyncs::PromiseCompletionSource<>>& sources);

    std::map<std::string, Entry> _entries;
    uint64_t _generations = 0;
};

}  // namespace Pigmo::Controllers::Saves
