#pragma once
// Handles of asset and scene loads. A handle shares its operation's state: Status() is None while
// the load runs, then Succeeded or Failed; IsDone(), PercentComplete() and Result(). Loads finish
// no earlier than the next frame. A handle converts to the AsyncOperation an iterator routine
// yields to wait for it.

#include <memory>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/routines/AsyncOperation.h"

namespace Engine {

class Scene;

namespace Detail {
// What an empty handle answers for its address and error.
inline const std::string& EmptyText() {
    static const std::string empty;
    return empty;
}

struct AssetLoadState : AsyncOperation {
    std::string address;
    AsyncOperationStatus status = AsyncOperationStatus::None;
    std::shared_ptr<Asset> result;
    std::string error;
};

struct SceneLoadState : AsyncOperation {
    std::string address;
    AsyncOperationStatus status = AsyncOperationStatus::None;
    std::string error;
    bool activateOnLoad = true;
    bool activationAllowed = false;
    int priority = 100;
};

}  // namespace Detail

template <class T = Asset>
class [[nodiscard]] AssetHandle {
public:
    AssetHandle() = default;
    explicit AssetHandle(std::shared_ptr<Detail::AssetLoadState> state) : _state(std::move(state)) {}

    bool valid() const { return bool(_state); }
    AsyncOperationStatus Status() const { return _state ? _state->status : AsyncOperationStatus::Failed; }
    bool IsDone() const { return !_state || _state->isDone(); }
    float PercentComplete() const { return _state ? _state->progress() : 1.0f; }
    // The asset once succeeded; the system checked its type before succeeding.
    std::shared_ptr<T> Result() const {
        return _state ? std::static_pointer_cast<T>(_state->result) : nullptr;
    }
    const std::string& address() const { return _state ? _state->address : Detail::EmptyText(); }
    const std::string& error() const { return _state ? _state->error : Detail::EmptyText(); }

    operator std::shared_ptr<AsyncOperation>() const { return _state; }

private:
    std::shared_ptr<Detail::AssetLoadState> _state;
};

class [[nodiscard]] SceneLoadHandle {
public:
    SceneLoadHandle() = default;
    explicit SceneLoadHandle(std::shared_ptr<Detail::SceneLoadState> state) : _state(std::move(state)) {}

    bool valid() const { return bool(_state); }
    AsyncOperationStatus Status() const { return _state ? _state->status : AsyncOperationStatus::Failed; }
    bool IsDone() const { return !_state || _state->isDone(); }
    float PercentComplete() const { return _state ? _state->progress() : 1.0f; }
    const std::string& address() const { return _state ? _state->address : Detail::EmptyText(); }
    const std::string& error() const { return _state ? _state->error : Detail::EmptyText(); }
    // A load started with activateOnLoad false holds at 0.9 until this is called.
    void AllowActivation() {
        if (_state) _state->activationAllowed = true;
    }

    operator std::shared_ptr<AsyncOperation>() const { return _state; }

private:
    std::shared_ptr<Detail::SceneLoadState> _state;
};

}  // namespace Engine
