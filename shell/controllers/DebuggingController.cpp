/*
 * Holds one process-wide debugging configuration behind a mutex and lets it decide whether log
 * messages pass. Initialize publishes the configuration, the static functions read it from there
 * without needing an instance, and OnDestroy withdraws it.
 */
#include "shell/controllers/DebuggingController.h"

#include <mutex>

#include "engine/core/Log.h"

namespace Pigmo::Debugging {

namespace {
struct Published {
    std::mutex mutex;
    std::shared_ptr<Pigmo::Debugging::DebuggingConfig> config;
    // Used only to compare identities; it is not dereferenced.
    const DebuggingController* owner = nullptr;
};
Published& State() {
    static Published p;
    return p;
}
}  // namespace

void DebuggingController::Initialize() {
    {
        auto& s = State();
        std::lock_guard lock(s.mutex);
        s.config = _debuggingConfig;
        s.owner = this;
    }
    // Runs after the lock is released: a Log call made during activation would need the same
    // non-recursive mutex.
    if (auto* console = _debugConsole.get()) console->SetActive(IsDebug());
}

bool DebuggingController::IsDebug() const {
    return _buildInfo && _buildInfo->buildType == Tavo::Core::App::BuildType::Debug;
}

std::shared_ptr<Pigmo::Debugging::DebuggingConfig> DebuggingController::DebuggingConfig() {
    auto& s = State();
    // The lock covers only copying the pointer; the caller's copy keeps the configuration alive
    // even if it is withdrawn meanwhile.
    std::lock_guard lock(s.mutex);
    return s.config;
}

Engine::RuntimePlatform DebuggingController::GetDebugPlatform() {
    auto c = DebuggingConfig();
    return c ? c->platform : Engine::RuntimePlatform::Android;
}

void DebuggingController::Log(std::string_view message) {
    auto c = DebuggingConfig();
    if (c && !c->showLogs) return;
    Engine::Log::Info(message);
}

void DebuggingController::Log(std::string_view sender, std::string_view message) {
    auto c = DebuggingConfig();
    if (c && !c->showLogs) return;
    std::string line;
    line.reserve(sender.size() + message.size() + 3);
    line.append("[").append(sender).append("] ").append(message);
    Engine::Log::Info(line);
}

void DebuggingController::OnDestroy() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // If a second controller has published since, destroying the first must leave the second's
    // configuration in place.
    if (s.owner == this) {
        s.config.reset();
        s.owner = nullptr;
    }
}

}  // namespace Pigmo::Debugging
