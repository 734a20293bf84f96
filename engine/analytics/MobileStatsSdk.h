#pragma once
// The project's own stand-in for the mobile analytics SDK the game reports to. The real SDK is
// not available here; this one keeps its two operations and its threading:
//  - ReportEvent appends the event as one JSON line, {"name": ..., "params": {...}}, to a file in
//    the data folder (analytics/events.jsonl by default). Lines are written by a background
//    writer, so a report never waits on the disk; a file that cannot be written drops the event
//    with one warning per run.
//  - RequestDeviceId answers on a worker thread after a set delay, as the SDK's callback does;
//    the id is the random install id (never a hardware identifier). Modes for tests: answer with
//    an error, or never answer.
// One shared instance per app; the SDK's scene object (MobileStatsSdkObject) configures it.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

#include "engine/scene/Component.h"

namespace Engine {
class App;
}

namespace Engine::MobileStats {

// An exact decimal as its digits ("12.50").
struct DecimalText {
    std::string digits;
};
using Value = std::variant<std::string, int32_t, float, DecimalText, bool>;
using Parameters = std::vector<std::pair<std::string, Value>>;

enum class IdAnswerMode : int { Answer = 0, Error = 1, Never = 2 };

struct SdkSettings {
    std::string outputFile = "analytics/events.jsonl";  // relative to the data folder
    int answerDelayMs = 200;
    IdAnswerMode idAnswerMode = IdAnswerMode::Answer;
    std::string deviceId;  // empty: the install id
};

class MobileStatsSdk {
public:
    using IdCallback = std::function<void(const std::string& id, const std::optional<std::string>& error)>;

    MobileStatsSdk();
    ~MobileStatsSdk();
    MobileStatsSdk(const MobileStatsSdk&) = delete;
    MobileStatsSdk& operator=(const MobileStatsSdk&) = delete;

    static MobileStatsSdk& SharedInstance();  // of the current app
    static MobileStatsSdk& Of(App& app);

    // A path that is absolute or leaves the data folder is refused (warning; the old one stays).
    void Configure(const SdkSettings& settings);
    const SdkSettings& settings() const { return _settings; }

    void ReportEvent(const std::string& name, const Parameters& parameters);
    void RequestDeviceId(IdCallback callback);

    // Waits until every reported line has been written (tests, shutdown).
    void Flush();
    std::filesystem::path outputPath() const;
    // The JSON line a report writes.
    static std::string EventLine(const std::string& name, const Parameters& parameters);

private:
    void WriterLoop();

    SdkSettings _settings;
    std::filesystem::path _path;
    std::mutex _mutex;
    std::condition_variable _wake, _drained;
    std::deque<std::pair<std::filesystem::path, std::string>> _lines;
    bool _writing = false;
    bool _stop = false;
    bool _warned = false;
    std::thread _writer;
    std::vector<std::thread> _answerers;
    std::vector<IdCallback> _unanswered;
};

// The SDK's scene object: configures the shared instance when it wakes.
// Designer fields: the SdkSettings members.
class MobileStatsSdkObject : public Component {
public:
    SdkSettings settings;
    void Awake() override;
};

}  // namespace Engine::MobileStats
