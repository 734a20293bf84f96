/*
 * Turns addresses into cached assets, held by a reference count or a pin. StartLoad counts and
 * queues a load; Tick lets its frames pass and Finish calls Acquire, which answers from the cache
 * or has Build read the file or wrap a template. JSON references come back into Acquire through
 * Context, so loads nest. Release lowers a count, and UnloadUnusedAssets drops what nothing holds.
 * A scene load advances in Tick, goes to the app in EndOfFrame and completes in OnSceneLoaded. The
 * cache has no lock, so it belongs to the frame thread; workers touch just their Prefetch.
 */
#include "engine/assets/AssetSystem.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stdexcept>

#include "engine/app/App.h"
#include "engine/assets/BuiltinAssets.h"
#include "engine/assets/ConfigReader.h"
#include "engine/core/Log.h"
#include "engine/image/ImageCodec.h"
#include "engine/platform/Files.h"
#include "engine/platform/Platform.h"
#include "engine/tasks/Task.h"

namespace Engine {

namespace {

// A failed load; its message follows the address in the log line.
class LoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Guards the map in CustomKinds(), which is shared by the whole process. CustomKinds() does not
// lock; its callers do.
std::mutex g_kindsMutex;
std::map<std::string, AssetSystem::FileReader>& CustomKinds() {
    static std::map<std::string, AssetSystem::FileReader> kinds;
    return kinds;
}

std::shared_ptr<Asset> ReadTexture(const AssetFile& file) {
    auto asset = std::make_shared<TextureAsset>();
    asset->texture = Texture::FromImage(ImageCodec::Decode(file.bytes), file.name);
    return asset;
}

std::shared_ptr<Asset> ReadText(const AssetFile& file) {
    auto asset = std::make_shared<TextAsset>();
    // A UTF-8 byte order mark (EF BB BF) is left out of the text. The size is tested first, so a
    // shorter file is not indexed past its end.
    size_t skip =
        file.bytes.size() >= 3 && file.bytes[0] == 0xEF && file.bytes[1] == 0xBB && file.bytes[2] == 0xBF ? 3
                                                                                                          : 0;
    asset->text.assign(file.bytes.begin() + long(skip), file.bytes.end());
    return asset;
}

std::shared_ptr<Asset> ReadFont(const AssetFile& file) {
    auto asset = std::make_shared<FontAsset>();
    asset->data = file.bytes;
    return asset;
}

// A null read marks the kind that Build parses itself.
struct BuiltinKind {
    const char* extension;
    std::shared_ptr<Asset> (*read)(const AssetFile&);
};
// JSON comes first: an address without extension means a configuration asset before anything else.
constexpr BuiltinKind Builtins[] = {
    {".json", nullptr}, {".png", ReadTexture}, {".jpg", ReadTexture}, {".jpeg", ReadTexture},
    {".txt", ReadText}, {".html", ReadText},   {".htm", ReadText},    {".xml", ReadText},
    {".ttf", ReadFont}, {".otf", ReadFont},
};

// Reader for an extension, or empty; JSON is handled by the system itself.
AssetSystem::FileReader KindReader(const std::string& extension, bool& known) {
    {
        std::lock_guard lock(g_kindsMutex);
        // Custom kinds are asked first, so a registered reader replaces the built-in one for its
        // extension. JSON is the exception: Build branches on ".json" before it asks for a reader.
        auto it = CustomKinds().find(extension);
        if (it != CustomKinds().end()) {
            known = true;
            // The reader is returned as a copy, so it runs outside the lock and may register kinds
            // itself.
            return it->second;
        }
    }
    for (const auto& k : Builtins)
        if (extension == k.extension) {
            known = true;
            return k.read ? AssetSystem::FileReader(k.read) : AssetSystem::FileReader();
        }
    known = false;
    return {};
}

// The order is the search order of ResolveFile: built-ins as listed, then the custom kinds the
// table lacks. With both a.json and a.png present, "a" means a.json.
std::vector<std::string> KnownExtensions() {
    std::vector<std::string> out;
    for (const auto& k : Builtins) out.emplace_back(k.extension);
    std::lock_guard lock(g_kindsMutex);
    for (const auto& [ext, reader] : CustomKinds())
        if (std::find(out.begin(), out.end(), ext) == out.end()) out.push_back(ext);
    return out;
}

// Addresses name files under content/ and nothing else: relative, '/'-separated, no empty, "."
// or ".." segments, no backslashes or NULs. Anything else is refused, not normalised.
void CheckAddressPath(const std::string& path) {
    if (path.empty()) throw LoadError("empty address");
    // A leading '/' must go, because joining an absolute path to the content root would discard
    // the root.
    if (path.find('\0') != std::string::npos || path.find('\\') != std::string::npos || path.front() == '/')
        throw LoadError("address is not a relative path under content/");
    size_t start = 0;
    // The bound is <=, so a trailing '/' still yields a last, empty segment: "a/" has size 2,
    // start becomes 2, and the empty segment found there is refused.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string segment = path.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..")
            throw LoadError("address is not a relative path under content/");
        start = end + 1;
    }
}

std::string Lower(std::string s) {
    // The cast matters: tolower is undefined for the negative values a plain char can have.
    for (auto& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

struct Resolved {
    std::filesystem::path path;
    std::string extension;  // lower case, with the dot
    std::string stem;
};

// Finds the file behind an address that CheckAddressPath has accepted; empty when there is none.
std::optional<Resolved> ResolveFile(const std::string& addressPath) {
    std::filesystem::path root = Platform::ContentPath();
    // Without a '/', rfind gives npos and npos + 1 wraps to 0, so the whole address is taken.
    std::string last = addressPath.substr(addressPath.rfind('/') + 1);
    // An address may carry its file's extension.
    auto dot = last.rfind('.');
    // A dot at position 0 begins a name, not an extension.
    if (dot != std::string::npos && dot > 0) {
        // Just the looked-up extension is lowered; the path keeps its case. "Logo.PNG" is found as
        // written, with extension ".png" and stem "Logo".
        std::string ext = Lower(last.substr(dot));
        bool known = false;
        KindReader(ext, known);
        std::filesystem::path p = root / addressPath;
        std::error_code ec;
        // The error_code overload makes a path that cannot be examined count as not found instead
        // of throwing.
        if (known && std::filesystem::is_regular_file(p, ec)) return Resolved{p, ext, last.substr(0, dot)};
    }
    // Also reached when the address has a dot but no known extension: "level.v2" tries
    // "level.v2.json" first and keeps "level.v2" as its stem.
    for (const auto& ext : KnownExtensions()) {
        std::filesystem::path p = root / (addressPath + ext);
        std::error_code ec;
        if (std::filesystem::is_regular_file(p, ec)) return Resolved{p, ext, last};
    }
    return std::nullopt;
}

// The first sub-asset with the name wins. The pointer leads into doc, so it is good only while doc
// lives.
const Json* FindSubAsset(const Json& doc, const std::string& name) {
    if (!doc.is_object()) return nullptr;
    auto it = doc.find("subAssets");
    if (it == doc.end() || !it->is_array()) return nullptr;
    for (const auto& sub : *it)
        if (sub.is_object() && sub.contains("name") && sub["name"].is_string() &&
            sub["name"].get<std::string>() == name)
            return &sub;
    return nullptr;
}

}  // namespace

// Field reading's view of the loader: resolves direct references relative to the document.
class AssetSystem::Context : public Detail::ReadContext {
public:
    // Keeps references to the stack and deps of the Build call that made it, so it must not
    // outlive that call.
    Context(AssetSystem& system, std::string address, std::string filePath, std::vector<std::string>& stack,
            std::vector<std::string>& deps)
        : _system(system),
          _address(std::move(address)),
          _filePath(std::move(filePath)),
          _stack(stack),
          _deps(deps) {}

    const std::string& address() const override { return _address; }

    // A target starting with '#' stays in the same document: from "parts/car", "#door" becomes
    // "parts/car#door". A failed reference is logged and gives null, so the referring document can
    // still load without it.
    std::shared_ptr<Asset> LoadDirect(const std::string& target) override {
        std::string full = target.front() == '#' ? _filePath + target : target;
        try {
            // The stack holds the addresses being built, which are not cached yet, so without this
            // test a cycle would recurse without end. If A names B and B names A, the inner A is
            // refused and B gets null for it.
            if (std::find(_stack.begin(), _stack.end(), full) != _stack.end())
                throw LoadError("reference cycle through '" + full + "'");
            auto asset = _system.Acquire(full, _stack);
            _system._entries[full].refs++;  // held by the referrer until it is unloaded
            // A target named twice is counted twice and listed twice, so DropDeps gives back
            // exactly what was taken.
            _deps.push_back(full);
            return asset;
        } catch (const std::exception& e) {
            Log::Error("[Assets] " + _address + ": reference '" + full + "' failed: " + e.what());
            return nullptr;
        }
    }

private:
    AssetSystem& _system;
    std::string _address;
    std::string _filePath;
    std::vector<std::string>& _stack;
    std::vector<std::string>& _deps;
};

// A load's file, read and (for JSON) parsed on a worker while the load waits its frames, so a
// large document does not stall the frame that completes it. Whoever claims it first does the
// work: the worker, or the completion itself when the worker has not begun (a busy pool never
// delays a load).
struct AssetSystem::Prefetch {
    std::filesystem::path path;
    bool json = false;
    // The exchange on this flag picks the one thread that calls Run.
    std::atomic<bool> claimed{false};
    std::mutex mutex;
    std::condition_variable done;
    // Guarded by mutex. The bytes, doc and error are written before it is set, so others may read
    // them only after Await returns.
    bool finished = false;
    std::vector<uint8_t> bytes;
    std::optional<Json> doc;
    std::string error;  // the load's failure, worded as Build words it

    // Failures are kept in error rather than thrown, and finished must be set in the end, or a
    // thread in Await would wait forever. An empty error means the bytes, and for JSON the doc,
    // are there.
    void Run() {
        try {
            bytes = Files::ReadAllBytes(path);
            if (json) {
                try {
                    doc = Json::parse(bytes.begin(), bytes.end());
                } catch (const Json::parse_error& e) {
                    error = std::string("malformed JSON: ") + e.what();
                }
            }
        } catch (const std::exception& e) {
            error = std::string("cannot read the file: ") + e.what();
        }
        std::lock_guard lock(mutex);
        finished = true;
        done.notify_all();
    }
    // The finished result: done here if nobody has begun, else waited for.
    void Await() {
        // False means nobody had begun, so the work is done on this thread. Later calls find the
        // flag set and return as soon as finished is true, so several loads can share one result.
        if (!claimed.exchange(true)) {
            Run();
            return;
        }
        std::unique_lock lock(mutex);
        // The predicate covers a worker that finished before the wait began, as well as spurious
        // wake-ups.
        done.wait(lock, [&] { return finished; });
    }
};

// The three callbacks capture this, so the destructor must take them back.
AssetSystem::AssetSystem(App& app) : _app(app) {
    _tickHook = app.AddPhaseHook(
        FramePhase::Time, [this] { Tick(); }, HookOrder::Assets);
    _endHook = app.AddPhaseHook(FramePhase::EndOfFrame, [this] { EndOfFrame(); });
    _sceneLoadedHook = app.sceneLoaded.Subscribe([this](Scene& s) { OnSceneLoaded(s); });
}

AssetSystem::~AssetSystem() {
    // The callbacks go first, so that none can reach the system while its parts are being torn
    // down.
    _app.RemovePhaseHook(FramePhase::Time, _tickHook);
    _app.RemovePhaseHook(FramePhase::EndOfFrame, _endHook);
    _app.sceneLoaded.Unsubscribe(_sceneLoadedHook);
    if (_templateStore) {
        // Template objects are destroyed through the app while the store and the cached assets
        // still exist.
        auto roots = _templateStore->rootObjects();
        for (auto* r : roots)
            if (r->IsAlive()) _app.DestroyNow(r);
    }
    _entries.clear();
    _pending.clear();
    // A worker still reading holds its own prefetch; nothing here waits for it.
    _prefetches.clear();
}

AssetSystem& AssetSystem::Current() { return App::Current().assets(); }

// Looks in the cache and starts no load; with no current app the answer is null.
std::shared_ptr<Asset> AssetRef::asset() const {
    App* app = App::TryCurrent();
    return app && !empty() ? app->assets().Find(address()) : nullptr;
}

// Made on first use; the destructor skips the store if it was never asked for.
Scene& AssetSystem::templateStore() {
    if (!_templateStore) {
        _templateStore = std::make_unique<Scene>("Templates", &_app.container());
        _templateStore->MarkDetached();
    }
    return *_templateStore;
}

std::shared_ptr<Detail::AssetLoadState> AssetSystem::StartLoad(const AssetRef& ref,
                                                               std::function<bool(const Asset&)> isWanted,
                                                               const std::type_info& wanted) {
    auto state = std::make_shared<Detail::AssetLoadState>();
    state->address = ref.address();
    // This may create an entry without an asset: the address is known and counted but not loaded,
    // so Find still gives null.
    Entry& entry = _entries[ref.address()];
    entry.refs++;  // taken now, so an unload before completion keeps it
    if (!entry.asset) StartPrefetch(ref.address());
    // A cached asset is queued as well, so the handle completes from Tick in either case. A bad
    // address is also reported there, not here.
    _pending.push_back({state, _latency, std::move(isWanted), DemangledTypeName(wanted)});
    return state;
}

namespace {
// The file part of an address: "parts/car#door" gives "parts/car". Without '#', find gives npos
// and substr takes it whole.
std::string AddressPath(const std::string& address) { return address.substr(0, address.find('#')); }
}  // namespace

void AssetSystem::StartPrefetch(const std::string& address) {
    // Templates are built from code and have no file to read ahead.
    if (address.empty() || TemplateRegistry::Find(address)) return;
    const std::string path = AddressPath(address);
    // Keyed by file, so "parts/car#door" and "parts/car#wheel" share one read and one parse.
    if (_prefetches.count(path)) return;
    std::optional<Resolved> file;
    try {
        CheckAddressPath(path);
        file = ResolveFile(path);
    } catch (const std::exception&) {
        return;  // the completion reports it
    }
    if (!file) return;
    auto prefetch = std::make_shared<Prefetch>();
    prefetch->path = file->path;
    prefetch->json = file->extension == ".json";
    _prefetches[path] = prefetch;
    // The task holds its own shared pointer, so the prefetch may leave the map while the worker is
    // still reading.
    Detail::PostToWorkerPool([prefetch] {
        if (!prefetch->claimed.exchange(true)) prefetch->Run();
    });
}

void AssetSystem::Tick() {
    // Due loads are moved out of _pending before the first one finishes, because a handler that
    // calls StartLoad appends to that vector.
    std::vector<PendingLoad> due;
    for (size_t i = 0; i < _pending.size();) {
        // With a latency of 2, the first Tick leaves 1 and the second reaches 0, which makes the
        // load due.
        if (--_pending[i].framesLeft <= 0) {
            due.push_back(std::move(_pending[i]));
            // The next load slides into slot i, so i stays put.
            _pending.erase(_pending.begin() + long(i));
        } else {
            ++i;
        }
    }
    // Completion handlers may start loads; those wait for a later frame.
    for (auto& load : due) Finish(load);
    // A prefetch serves the loads of its file that are due now; later ones read the file afresh.
    std::erase_if(_prefetches, [&](const auto& p) {
        // A prefetch stays while a pending load still names its file, so two loads queued a frame
        // apart can share it.
        return std::none_of(_pending.begin(), _pending.end(),
                            [&](const PendingLoad& l) { return AddressPath(l.state->address) == p.first; });
    });

    // One stage a Tick: the first finds the builder and shows 0.5, the second shows 0.9 and lets
    // EndOfFrame activate. A load started before this phase is thus activated at the end of the
    // second frame at the earliest.
    if (_sceneLoad && !_sceneLoad->activating) {
        auto& sl = *_sceneLoad;
        if (sl.stage == 0) {
            sl.stage = 1;
            const SceneBuilder* builder = SceneRegistry::Find(sl.state->address);
            if (!builder) {
                // sl refers into _sceneLoad, so the state is copied out before the reset. The
                // reset comes before Complete, so a handler can start another scene load without
                // losing it.
                auto state = sl.state;
                _sceneLoad.reset();
                state->status = AsyncOperationStatus::Failed;
                state->error = "no scene is registered under this address";
                Log::Error("[Assets] " + state->address + ": " + state->error);
                state->Complete();
                return;
            }
            sl.builder = *builder;
            sl.state->SetProgress(0.5f);
        } else if (sl.stage == 1) {
            sl.stage = 2;
            sl.state->SetProgress(0.9f);
        }
    }
}

void AssetSystem::EndOfFrame() {
    if (!_sceneLoad || _sceneLoad->activating || _sceneLoad->stage < 2) return;
    auto& sl = *_sceneLoad;
    // A held load waits here, asked again at the end of each frame until AllowActivation is
    // called.
    if (!sl.state->activateOnLoad && !sl.state->activationAllowed) return;
    // Set before LoadScene, so OnSceneLoaded recognises the scene even if it is raised within that
    // call.
    sl.activating = true;
    // Inside a frame the app replaces the scenes right after this phase.
    _app.LoadScene(sl.state->address, sl.builder);
}

void AssetSystem::OnSceneLoaded(Scene& scene) {
    // The scene was given the address as its name, which tells it from other scenes loaded
    // meanwhile.
    if (!_sceneLoad || !_sceneLoad->activating || scene.name() != _sceneLoad->state->address) return;
    auto state = _sceneLoad->state;
    // Cleared before Complete, so a scene load started by a handler is not wiped.
    _sceneLoad.reset();
    state->status = AsyncOperationStatus::Succeeded;
    state->Complete();
}

SceneLoadHandle AssetSystem::LoadSceneAsync(const AssetRef& scene, bool activateOnLoad, int priority) {
    // There is one slot for scene loads. A load not yet activating is failed, so whoever waits on
    // its handle is released.
    if (_sceneLoad && !_sceneLoad->activating) {
        auto old = _sceneLoad->state;
        _sceneLoad.reset();
        old->status = AsyncOperationStatus::Failed;
        old->error = "superseded by a load of " + scene.address();
        Log::Info("[Assets] " + old->address + ": scene load superseded by " + scene.address());
        old->Complete();
    }
    // The address is not looked up here; an unregistered one fails in a later Tick, when the
    // caller already has the handle.
    auto state = std::make_shared<Detail::SceneLoadState>();
    state->address = scene.address();
    state->activateOnLoad = activateOnLoad;
    state->priority = priority;
    _sceneLoad = SceneLoad{state, {}, 0, false};
    return SceneLoadHandle(state);
}

void AssetSystem::Finish(PendingLoad& load) {
    auto& state = *load.state;
    const std::string& address = state.address;
    std::shared_ptr<Asset> asset;
    std::string error;
    try {
        std::vector<std::string> stack;
        asset = Acquire(address, stack);
        // The type test is what lets AssetHandle::Result use a static cast. An asset of the wrong
        // type fails this load but stays cached for others.
        if (!load.isWanted(*asset)) error = "is not a " + load.wantedType;
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (!error.empty()) {
        // A failed load holds nothing.
        auto it = _entries.find(address);
        if (it != _entries.end()) {
            // The count may already be gone if the caller released before completion.
            if (it->second.refs > 0) it->second.refs--;
            // With two loads of a missing address the count is 2: the first failure leaves 1 and
            // keeps the entry, the second reaches 0 and erases it. A cached asset is left to
            // UnloadUnusedAssets.
            if (it->second.refs == 0 && !it->second.asset && !it->second.pinned) _entries.erase(it);
        }
        Log::Error("[Assets] " + address + ": " + error);
        state.status = AsyncOperationStatus::Failed;
        state.error = error;
    } else {
        state.result = asset;
        state.status = AsyncOperationStatus::Succeeded;
    }
    // Status, result and error are set by now, so handlers see the outcome.
    load.state->Complete();
}

// Gives the cached asset or builds it now, on this thread. It does not count a reference; the
// caller counts or pins.
std::shared_ptr<Asset> AssetSystem::Acquire(const std::string& address, std::vector<std::string>& stack) {
    auto it = _entries.find(address);
    if (it != _entries.end() && it->second.asset) return it->second.asset;
    std::vector<std::string> deps;
    stack.push_back(address);
    std::shared_ptr<Asset> asset;
    try {
        asset = Build(address, stack, deps);
    } catch (...) {
        stack.pop_back();
        // References already loaded for the failed document were counted, so they are given back.
        DropDeps(deps);
        throw;
    }
    stack.pop_back();
    // Looked up afresh, since nested loads may have added entries. If StartLoad made the entry,
    // its count is kept.
    Entry& entry = _entries[address];
    entry.asset = asset;
    entry.deps = std::move(deps);
    return asset;
}

std::shared_ptr<Asset> AssetSystem::Build(const std::string& address, std::vector<std::string>& stack,
                                          std::vector<std::string>& deps) {
    if (address.empty()) throw LoadError("empty address");
    // Templates come before files, and the whole address, '#' included, is the key.
    if (auto builder = TemplateRegistry::Find(address)) {
        auto asset = std::make_shared<TemplateAsset>(Template{address, std::move(builder)});
        asset->_address = address;
        asset->_name = address.substr(address.rfind('/') + 1);
        return asset;
    }
    auto hash = address.find('#');
    // "parts/car#door" splits into "parts/car" and "door". Nothing after the '#' means the whole
    // document.
    std::string path = address.substr(0, hash);
    std::string sub = hash == std::string::npos ? std::string() : address.substr(hash + 1);
    CheckAddressPath(path);
    auto file = ResolveFile(path);
    if (!file) throw LoadError("no asset at this address");

    std::shared_ptr<Prefetch> read;
    // The file is resolved again and may differ from the one found when the load was queued; then
    // the prefetch is passed over.
    if (auto it = _prefetches.find(path); it != _prefetches.end() && it->second->path == file->path)
        read = it->second;
    const bool shared = read != nullptr;  // other loads due now may read it too
    if (!read) {
        read = std::make_shared<Prefetch>();
        read->path = file->path;
        read->json = file->extension == ".json";
    }
    // Blocks the frame only if a worker has begun and not finished.
    read->Await();
    if (!read->error.empty()) throw LoadError(read->error);

    std::shared_ptr<Asset> asset;
    if (file->extension == ".json") {
        // For a .json file without an error, Run has set doc.
        const Json& doc = *read->doc;
        const Json* object = &doc;
        if (!sub.empty()) {
            object = FindSubAsset(doc, sub);
            if (!object) throw LoadError("the document has no sub-asset named '" + sub + "'");
        }
        if (!object->is_object() || !object->contains("type") || !(*object)["type"].is_string())
            throw LoadError("the document has no \"type\"");
        std::string type = (*object)["type"].get<std::string>();
        auto factory = ConfigRegistry::Find(type);
        if (!factory) throw LoadError("unknown configuration type '" + type + "'");
        // Gets the path without the sub-asset, so that '#' references inside a sub-asset resolve
        // within the same document.
        Context context(*this, address, path, stack, deps);
        FieldReader reader(*object, context);
        asset = factory(reader);
        if (!asset) throw LoadError("the reader of type '" + type + "' made no asset");
    } else {
        if (!sub.empty()) throw LoadError("only JSON documents hold sub-assets");
        bool known = false;
        auto reader = KindReader(file->extension, known);
        // The reader can be empty here if the kind was unregistered after ResolveFile matched it.
        if (!reader) throw LoadError("no reader for " + file->extension + " files");
        // Shared bytes are copied because another load may still need them; a private read gives
        // its bytes away.
        AssetFile input{address, file->stem, file->path, shared ? read->bytes : std::move(read->bytes)};
        try {
            asset = reader(input);
        } catch (const std::exception& e) {
            throw LoadError(e.what());
        }
        if (!asset) throw LoadError("the " + file->extension + " reader made no asset");
    }
    // Set after the reader has run, so the reader cannot see them on the asset it makes.
    asset->_address = address;
    asset->_name = sub.empty() ? file->stem : sub;
    return asset;
}

// Lowers counts but erases nothing, so UnloadUnusedAssets can call it while walking the entries.
void AssetSystem::DropDeps(const std::vector<std::string>& deps) {
    for (const auto& d : deps) {
        auto it = _entries.find(d);
        if (it != _entries.end() && it->second.refs > 0) it->second.refs--;
    }
}

// False means the address is unknown or its count is already 0. The asset stays cached until
// UnloadUnusedAssets.
bool AssetSystem::Release(const AssetRef& ref) {
    auto it = _entries.find(ref.address());
    if (it == _entries.end() || it->second.refs <= 0) return false;
    it->second.refs--;
    return true;
}

size_t AssetSystem::UnloadUnusedAssets() {
    ++_unloadCalls;
    size_t dropped = 0;
    bool changed = true;
    // Dropping an entry can free one the walk has already passed. If Z at 0 holds A at 1 and A
    // comes first, pass one drops Z, pass two drops A, and pass three finds nothing and ends.
    while (changed) {
        changed = false;
        for (auto it = _entries.begin(); it != _entries.end();) {
            if (it->second.refs <= 0 && !it->second.pinned) {
                // Moved out first, because erasing destroys the entry. Erasing gives up just the
                // cache's share: an asset held elsewhere lives on, and a later load makes a second
                // object.
                auto deps = std::move(it->second.deps);
                dropped += it->second.asset ? 1 : 0;
                it = _entries.erase(it);
                DropDeps(deps);
                changed = true;
            } else {
                ++it;
            }
        }
    }
    return dropped;
}

// 0 stands for both an unknown address and an unreferenced one; a pin does not show here.
int AssetSystem::ReferenceCount(const std::string& address) const {
    auto it = _entries.find(address);
    return it == _entries.end() ? 0 : it->second.refs;
}

std::shared_ptr<Asset> AssetSystem::Find(const std::string& address) const {
    auto it = _entries.find(address);
    return it == _entries.end() ? nullptr : it->second.asset;
}

size_t AssetSystem::loadedCount() const {
    size_t n = 0;
    // Entries still waiting for their load have no asset and are not counted.
    for (const auto& [address, entry] : _entries) n += entry.asset ? 1 : 0;
    return n;
}

// Loads at once, without waiting frames. The pin keeps the asset through UnloadUnusedAssets with
// no count to release, and it is set only after success.
std::shared_ptr<Asset> AssetSystem::LoadByPath(const std::string& path) {
    try {
        std::vector<std::string> stack;
        auto asset = Acquire(path, stack);
        _entries[path].pinned = true;
        return asset;
    } catch (const std::exception& e) {
        Log::Error("[Assets] " + path + ": " + e.what());
        return nullptr;
    }
}

// Like LoadByPath, for content the caller cannot do without: failure throws instead of giving
// null.
std::shared_ptr<Asset> AssetSystem::RequireByPath(const std::string& path) {
    try {
        std::vector<std::string> stack;
        auto asset = Acquire(path, stack);
        _entries[path].pinned = true;
        return asset;
    } catch (const std::exception& e) {
        throw std::runtime_error("the content file " + path + " cannot be read: " + e.what());
    }
}

void AssetSystem::RegisterFileKind(const std::string& extension, FileReader reader) {
    std::lock_guard lock(g_kindsMutex);
    // Stored in lower case, as ResolveFile looks it up, and with the dot, as in ".dat".
    // Registering an extension again replaces its reader.
    CustomKinds()[Lower(extension)] = std::move(reader);
}

void AssetSystem::UnregisterFileKind(const std::string& extension) {
    std::lock_guard lock(g_kindsMutex);
    // A built-in reader for the extension applies again afterwards; assets already cached stay as
    // they are.
    CustomKinds().erase(Lower(extension));
}

}  // namespace Engine
