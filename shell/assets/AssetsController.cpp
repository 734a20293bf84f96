/*
 * Keeps one list of references whose load was started here and one of loads still running, and
 * decides from them whether a request may start. Both ways of loading pass through Refuses,
 * BeginLoad, a wait and EndLoad in that order. Releasing drops the reference at once, but the
 * unloading of unused assets is limited by a timer.
 */
#include "shell/assets/AssetsController.h"

#include <algorithm>

#include "shell/controllers/DebuggingController.h"

namespace Pigmo::Controllers::Assets {

namespace {
bool Contains(const std::vector<Engine::AssetRef>& list, const Engine::AssetRef& r) {
    return std::find(list.begin(), list.end(), r) != list.end();
}
void RemoveFirst(std::vector<Engine::AssetRef>& list, const Engine::AssetRef& r) {
    auto it = std::find(list.begin(), list.end(), r);
    if (it != list.end()) list.erase(it);
}
}  // namespace

bool AssetsController::IsAssetLoaded(const Engine::AssetRef& reference) const {
    // BeginLoad lists a reference before its asset exists, so the asset must be checked too. After
    // a failed load the entry stays, this is false, and a new load may start.
    return reference && Contains(_loadedAssets, reference) && reference.asset() != nullptr;
}

bool AssetsController::IsInFlight(const Engine::AssetRef& reference) const {
    return Contains(_assetsToLoad, reference);
}

bool AssetsController::Refuses(const Engine::AssetRef& reference) const {
    return !reference || IsAssetLoaded(reference) || IsInFlight(reference);
}

void AssetsController::BeginLoad(const Engine::AssetRef& reference) {
    if (!Contains(_loadedAssets, reference)) _loadedAssets.push_back(reference);
    _assetsToLoad.push_back(reference);
}

void AssetsController::EndLoad(const Engine::AssetRef& reference) {
    RemoveFirst(_assetsToLoad, reference);
    if (_showLog)
        if (auto asset = reference.asset()) Log("Asset " + asset->name() + " loaded.");
}

void AssetsController::LoadAsset(const Engine::AssetRef& reference,
                                 std::function<void(const Engine::AssetRef&)> callback) {
    if (Refuses(reference)) return;
    StartCoroutine(LoadWithCallback(reference, std::move(callback)));
}

// Parameters are taken by value because the coroutine goes on after the call that started it;
// references could dangle across the wait.
Engine::Routine AssetsController::LoadWithCallback(Engine::AssetRef reference,
                                                   std::function<void(const Engine::AssetRef&)> callback) {
    BeginLoad(reference);
    auto handle = Engine::AssetSystem::Current().LoadAssetAsync<Engine::Asset>(reference);
    co_yield std::shared_ptr<Engine::AsyncOperation>(handle);
    // Comes before the callback, so the callback no longer sees the reference as in flight and may
    // request or release it.
    EndLoad(reference);
    if (callback) callback(reference);
}

void AssetsController::ReleaseAsset(const Engine::AssetRef& reference) {
    if (!IsAssetLoaded(reference)) return;
    if (_showLog) Log("Asset " + reference.asset()->name() + " released.");
    RemoveFirst(_loadedAssets, reference);
    Engine::AssetSystem::Current().Release(reference);
    if (_readyToRelease) {
        Engine::AssetSystem::Current().UnloadUnusedAssets();
        StartCoroutine(ReleaseTimer());
    } else {
        _releasingRequired = true;
    }
}

// With an interval of 1 second, a release at 0 unloads at once; releases at 0.3 and 0.6 only set
// the flag, and one unload at 1 serves both.
Engine::Routine AssetsController::ReleaseTimer() {
    _readyToRelease = false;
    co_yield Engine::WaitForSeconds{_releasingInterval};
    _readyToRelease = true;
    if (_releasingRequired) {
        Engine::AssetSystem::Current().UnloadUnusedAssets();
        _releasingRequired = false;
    }
}

void AssetsController::Log(const std::string& message) const {
    Debugging::DebuggingController::Log("AssetsController", message);
}

}  // namespace Pigmo::Controllers::Assets
