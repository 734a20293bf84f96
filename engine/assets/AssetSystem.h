#pragma once
// The addressable asset system of one app: loads assets by address from content/ (or from the
// template registry), caches them by address with a reference count, and loads scenes.
//   - LoadAssetAsync<T>(ref) returns a handle that completes no earlier than the next frame
//     (latency settable for tests); each call holds one reference until Release(ref).
//   - UnloadUnusedAssets() drops cached assets nobody holds; a holder keeping a shared_ptr after
//     its release never dangles, a later load just makes a fresh instance.
//   - LoadByPath(path) loads at once and keeps the asset for the run (designer resources).
//   - LoadSceneAsync(ref) replaces the open scenes over at least two frames; a newer request
//     supersedes one still in flight, which then fails and is never activated.
// Failures (missing asset, malformed JSON, undecodable image, unsafe address) log one error
// naming the address and fail the handle. Main thread only.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetHandle.h"
#include "engine/core/Event.h"
#include "engine/scene/Scene.h"

namespace Engine {

class App;

// What a file-kind reader gets.
struct AssetFile {
    std::string address;
    std::string name;
    std::filesystem::path path;
    std::vector<uint8_t> bytes;
};

class AssetSystem {
public:
    // Throws to fail the load; the message is logged with the address.
    using FileReader = std::function<std::shared_ptr<Asset>(const AssetFile&)>;

    explicit AssetSystem(App& app);
    ~AssetSystem();
    AssetSystem(const AssetSystem&) = delete;
    AssetSystem& operator=(const AssetSystem&) = delete;

    // The current app's system.
    static AssetSystem& Current();

    template <class T = Asset>
    AssetHandle<T> LoadAssetAsync(const AssetRef& ref) {
        return AssetHandle<T>(StartLoad(
            ref,
            [](const Asset& a) {
                if constexpr (std::is_same_v<T, Asset>)
                    return true;
                else
                    return dynamic_cast<const T*>(&a) != nullptr;
            },
            typeid(T)));
    }
    // Gives back one reference taken by LoadAssetAsync; false when the address holds none.
    bool Release(const AssetRef& ref);
    // Drops cached assets with no references (repeatedly, as dropping one frees what it held).
    size_t UnloadUnusedAssets();
    int unloadUnusedAssetsCalls() const { return _unloadCalls; }

    int ReferenceCount(const std::string& address) const;
    // The loaded asset, or null: "present" whoever loaded it.
    std::shared_ptr<Asset> Find(const std::string& address) const;
    size_t loadedCount() const;

    std::shared_ptr<Asset> LoadByPath(const std::string& path);
    // LoadByPath for what the game cannot run without: throws with the file and the reason.
    std::shared_ptr<Asset> RequireByPath(const std::string& path);

    SceneLoadHandle LoadSceneAsync(const AssetRef& scene, bool activateOnLoad = true, int priority = 100);

    // Frames until a load completes; at least 1.
    void SetLoadLatencyFrames(int frames) { _latency = frames < 1 ? 1 : frames; }

    // Where template previews live: never injected, woken or updated; not an open scene.
    Scene& templateStore();

    // Registers a reader for files with `extension` (".wav"); it takes precedence over a built-in.
    static void RegisterFileKind(const std::string& extension, FileReader reader);
    static void UnregisterFileKind(const std::string& extension);

private:
    struct Entry {
        std::shared_ptr<Asset> asset;
        int refs = 0;
        bool pinned = false;
        std::vector<std::string> deps;  // direct references this asset holds
    };
    struct PendingLoad {
        std::shared_ptr<Detail::AssetLoadState> state;
        int framesLeft = 1;
        std::function<bool(const Asset&)> isWanted;
        std::string wantedType;
    };
    struct SceneLoad {
        std::shared_ptr<Detail::SceneLoadState> state;
        SceneBuilder builder;
        int stage = 0;
        bool activating = false;
    };
    class Context;
    friend class Context;
    struct Prefetch;

    std::shared_ptr<Detail::AssetLoadState> StartLoad(const AssetRef& ref,
                                                      std::function<bool(const Asset&)> isWanted,
                                                      const std::type_info& wanted);
    void Tick();
    void EndOfFrame();
    void OnSceneLoaded(Scene& scene);
    void Finish(PendingLoad& load);
    // Loads `address` into the cache if needed; throws with the reason on failure.
    std::shared_ptr<Asset> Acquire(const std::string& address, std::vector<std::string>& stack);
    std::shared_ptr<Asset> Build(const std::string& address, std::vector<std::string>& stack,
                                 std::vector<std::string>& deps);
    void DropDeps(const std::vector<std::string>& deps);
    // Starts reading (and parsing, for JSON) the file behind `address` on a worker.
    void StartPrefetch(const std::string& address);

    App& _app;
    std::map<std::string, Entry> _entries;
    std::vector<PendingLoad> _pending;
    std::map<std::string, std::shared_ptr<Prefetch>> _prefetches;  // by address path
    std::optional<SceneLoad> _sceneLoad;
    std::unique_ptr<Scene> _templateStore;
    int _latency = 1;
    int _unloadCalls = 0;
    EventConnection _tickHook, _endHook, _sceneLoadedHook;
};

// Designer resources loaded by path under content/ ("Tavo.Analytics/TavoAnalyticsConfig"):
// the asset, or null (with a logged error) when missing, broken or of another type.
namespace Resources {
template <class T = Asset>
std::shared_ptr<T> Load(const std::string& path);
}

}  // namespace Engine

#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"

namespace Engine::Resources {
template <class T>
std::shared_ptr<T> Load(const std::string& path) {
    auto asset = AssetSystem::Current().LoadByPath(path);
    if (!asset) return nullptr;
    auto typed = std::dynamic_pointer_cast<T>(asset);
    if (!typed) Log::Error("[Assets] " + path + ": is not a " + DemangledTypeName(typeid(T)));
    return typed;
}
}  // namespace Engine::Resources
