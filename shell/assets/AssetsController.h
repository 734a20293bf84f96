#pragma once
// Loads and releases content assets by reference for the game's scenes. It remembers what it
// loaded, refuses a second load of a reference that is loaded or in flight (that caller gets
// none and does not own the asset), and after a release lets the asset system unload unused
// assets, at most once at the release and once more when the release interval ends. A caller
// whose own request loaded an asset owns it and releases it when done. Designer fields:
// `_showLog`, `_releasingInterval` (seconds of game time).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/asyncs/Exceptions.h"
#include "core/asyncs/Promise.h"
#include "engine/assets/AssetSystem.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "shell/assets/AsyncOperationHandleExt.h"
#include "shell/controllers/IController.h"

namespace Pigmo::Controllers::Assets {

// A loaded asset of another type than the caller asked for.
class InvalidCastError : public Tavo::Exception {
public:
    using Exception::Exception;
};

class AssetsController : public Engine::Component, public IController {
public:
    bool _showLog = true;
    float _releasingInterval = 1;

    void Initialize() override {}

    // Completes with the asset, or none when the reference is none, loaded, in flight or fails.
    template <class T = Engine::Asset>
    Tavo::Core::Asyncs::Promise<std::shared_ptr<T>> LoadAsset(Engine::AssetRef reference);
    // The callback runs with the reference once this request's load ends (even a failed one);
    // it never runs when the load was refused.
    void LoadAsset(const Engine::AssetRef& reference, std::function<void(const Engine::AssetRef&)> callback);
    void ReleaseAsset(const Engine::AssetRef& reference);
    bool IsAssetLoaded(const Engine::AssetRef& reference) const;
    bool IsInFlight(const Engine::AssetRef& reference) const;

private:
    bool Refuses(const Engine::AssetRef& reference) const;
    void BeginLoad(const Engine::AssetRef& reference);
    void EndLoad(const Engine::AssetRef& reference);
    Engine::Routine LoadWithCallback(Engine::AssetRef reference,
                                     std::function<void(const Engine::AssetRef&)> callback);
    Engine::Routine ReleaseTimer();
    void Log(const std::string& message) const;

    std::vector<Engine::AssetRef> _assetsToLoad;
    std::vector<Engine::AssetRef> _loadedAssets;
    bool _readyToRelease = true;
    bool _releasingRequired = false;
};

template <class T>
Tavo::Core::Asyncs::Promise<std::shared_ptr<T>> AssetsController::LoadAsset(Engine::AssetRef reference) {
    if (Refuses(reference)) co_return nullptr;
    BeginLoad(reference);
    co_await AsyncOperationHandleExt::Wait(
        Engine::AssetSystem::Current().LoadAssetAsync<Engine::Asset>(reference));
    EndLoad(reference);
    auto asset = reference.asset();
    if (!asset) co_return nullptr;
    auto typed = std::dynamic_pointer_cast<T>(asset);
    if (!typed)
        throw InvalidCastError("AssetsController.LoadAsset: " + reference.address() + " is not a " +
                               Engine::DemangledTypeName(typeid(T)));
    co_return typed;
}

}  // namespace Pigmo::Controllers::Assets
