/*
 * Queues analytics events as JSON lines for one writer thread and answers each device id request
 * on a thread of its own. ReportEvent pairs a line with the output path of that moment, and
 * WriterLoop takes the pairs off in order and appends them. One mutex guards the queue and the
 * writer's flags. One condition variable wakes both the writer and the waiting answerers; a second
 * tells Flush that the queue has run dry.
 */
#include "engine/analytics/MobileStatsSdk.h"

#include <chrono>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/app/App.h"
#include "engine/app/PerApp.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace Engine::MobileStats {

namespace {
// Accepts a relative path without a ".." part: "analytics/events.jsonl" passes, "../events.jsonl"
// and an empty path do not.
bool InsideDataFolder(const std::filesystem::path& relative) {
    if (relative.empty() || relative.is_absolute() || relative.has_root_name()) return false;
    for (auto& part : relative)
        if (part == "..") return false;
    return true;
}
}  // namespace

// The thread starts in the initialiser list, so the mutex, the condition variables, the queue and
// the flags must stay declared before _writer in the class.
MobileStatsSdk::MobileStatsSdk() : _writer([this] { WriterLoop(); }) { _path = outputPath(); }

// Lines still queued are written before the writer ends, whereas an answerer that is still waiting
// returns without calling back. The lock is released before the joins, because those threads need
// the mutex to see the flag.
MobileStatsSdk::~MobileStatsSdk() {
    {
        std::lock_guard lock(_mutex);
        _stop = true;
    }
    _wake.notify_all();
    _writer.join();
    for (auto& t : _answerers) t.join();
}

MobileStatsSdk& MobileStatsSdk::Of(App& app) {
    return *PerApp<MobileStatsSdk>(app, [&] {
        auto sdk = std::make_shared<MobileStatsSdk>();
        // The hook's body does nothing; the shared pointer it captures keeps the SDK alive for as
        // long as the hook is registered.
        app.AddPhaseHook(FramePhase::EndOfFrame, [sdk] {});  // the app owns the SDK
        return sdk;
    });
}

MobileStatsSdk& MobileStatsSdk::SharedInstance() { return Of(App::Current()); }

void MobileStatsSdk::Configure(const SdkSettings& settings) {
    std::lock_guard lock(_mutex);
    if (!InsideDataFolder(settings.outputFile)) {
        Log::Warning("[MobileStats] output file \"" + settings.outputFile +
                     "\" is not inside the data folder; kept \"" + _settings.outputFile + "\"");
        // A refused path refuses nothing else: the other settings are taken over and only the old
        // file name is put back.
        auto kept = _settings.outputFile;
        _settings = settings;
        _settings.outputFile = kept;
    } else {
        _settings = settings;
    }
    // Lines already queued carry their own path, so they still go to the earlier file.
    _path = Platform::PersistentDataPath() / _settings.outputFile;
}

std::filesystem::path MobileStatsSdk::outputPath() const {
    return Platform::PersistentDataPath() / _settings.outputFile;
}

std::string MobileStatsSdk::EventLine(const std::string& name, const Parameters& parameters) {
    // The ordered object keeps the parameters in the order given; a repeated key keeps its first
    // place and takes the last value.
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (auto& [key, value] : parameters) {
        std::visit(
            [&, &k = key](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                // An exact decimal goes out as a JSON string, so "12.50" keeps its final zero.
                if constexpr (std::is_same_v<V, DecimalText>)
                    params[k] = v.digits;
                else
                    params[k] = v;
            },
            value);
    }
    nlohmann::ordered_json line = {{"name", name}, {"params", params}};
    // An indent of -1 keeps the event on one line, which the file format needs. Bytes that are not
    // valid UTF-8 are replaced, where the default handler would throw.
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void MobileStatsSdk::ReportEvent(const std::string& name, const Parameters& parameters) {
    // Built before the lock is taken, so other threads are held up only for the push.
    std::string line = EventLine(name, parameters);
    {
        std::lock_guard lock(_mutex);
        _lines.emplace_back(_path, std::move(line));
    }
    _wake.notify_all();  // the answerers wait on it too
}

void MobileStatsSdk::WriterLoop() {
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [&] { return _stop || !_lines.empty(); });
        // The stop flag alone does not end the loop; the lines left in the queue go out first.
        if (_lines.empty() && _stop) break;
        auto [path, line] = std::move(_lines.front());
        _lines.pop_front();
        // Covers the time when a line is off the queue but not yet in the file. Without it Flush
        // could return during the write, as the mutex is free then.
        _writing = true;
        lock.unlock();
        // Appending one whole line per write keeps earlier lines intact whatever happens later.
        bool ok = false;
        std::error_code ec;
        // The error code keeps a file system error from throwing; if the folder is missing, the
        // fopen below fails and decides the outcome.
        std::filesystem::create_directories(path.parent_path(), ec);
        if (FILE* f = std::fopen(path.c_str(), "ab")) {
            line += '\n';
            ok = std::fwrite(line.data(), 1, line.size(), f) == line.size();
            // The file is closed even after a short write, and the result of closing counts too,
            // since buffered bytes may fail to reach the file only here.
            ok = std::fclose(f) == 0 && ok;
        }
        lock.lock();
        _writing = false;
        if (!ok && !_warned) {
            _warned = true;
            Log::Warning("[MobileStats] cannot write " + path.string() + "; analytics events are dropped");
        }
        if (_lines.empty()) _drained.notify_all();
    }
    _drained.notify_all();
}

// A line that could not be written counts as done, so a failing disk does not keep the caller
// waiting.
void MobileStatsSdk::Flush() {
    std::unique_lock lock(_mutex);
    _drained.wait(lock, [&] { return _lines.empty() && !_writing; });
}

void MobileStatsSdk::RequestDeviceId(IdCallback callback) {
    SdkSettings s;
    {
        std::lock_guard lock(_mutex);
        // Copied under the lock, so a later Configure does not change a request that is under way.
        s = _settings;
    }
    if (s.idAnswerMode == IdAnswerMode::Never) {
        // Kept, as a real SDK would keep it, until the SDK goes.
        _unanswered.push_back(std::move(callback));
        return;
    }
    std::string id = s.deviceId.empty() ? Platform::DeviceUniqueIdentifier() : s.deviceId;
    _answerers.emplace_back([this, s, id, callback = std::move(callback)] {
        {
            // Waiting on _wake instead of sleeping lets shutdown cut the delay short. A wake-up
            // for a new event only tests _stop again and the wait goes on.
            std::unique_lock lock(_mutex);
            // A closing SDK stops waiting and does not answer.
            if (_wake.wait_for(lock, std::chrono::milliseconds(s.answerDelayMs), [&] { return _stop; }))
                return;
        }
        // The lock is released by now, so a callback may itself report an event.
        if (s.idAnswerMode == IdAnswerMode::Error)
            callback(std::string(), std::string("device id unavailable"));
        else
            callback(id, std::nullopt);
    });
}

void MobileStatsSdkObject::Awake() { MobileStatsSdk::SharedInstance().Configure(settings); }

}  // namespace Engine::MobileStats
