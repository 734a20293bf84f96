/*
 * Holds template builders in one mutex-guarded map by address, and turns a template into objects
 * in two ways. A preview is built once into the current app's template store and remembered
 * through a Ref, while Instantiate hands the template to the app on every call. Destroying the
 * asset destroys its preview if both it and an app still exist.
 */
#include "engine/assets/BuiltinAssets.h"

#include <map>
#include <mutex>

#include "engine/app/App.h"
#include "engine/assets/AssetSystem.h"

namespace Engine {

namespace {
std::mutex g_mutex;
// The function-local map is created on first use, so registering from another file's static
// initialiser works.
std::map<std::string, TemplateRegistry::Builder>& Templates() {
    static std::map<std::string, TemplateRegistry::Builder> t;
    return t;
}
}  // namespace

void TemplateRegistry::Register(const std::string& address, Builder builder) {
    std::lock_guard lock(g_mutex);
    Templates()[address] = std::move(builder);
}

bool TemplateRegistry::Contains(const std::string& address) {
    std::lock_guard lock(g_mutex);
    return Templates().count(address) != 0;
}

// Returns a copy, so the caller runs the builder after the lock is released and a builder may
// itself use the registry without deadlocking.
TemplateRegistry::Builder TemplateRegistry::Find(const std::string& address) {
    std::lock_guard lock(g_mutex);
    auto it = Templates().find(address);
    return it == Templates().end() ? Builder() : it->second;
}

void TemplateRegistry::Unregister(const std::string& address) {
    std::lock_guard lock(g_mutex);
    Templates().erase(address);
}

TemplateAsset::~TemplateAsset() {
    // The store (and with it the preview) may already be gone with its app.
    if (GameObject* preview = _preview.get())
        if (App* app = App::TryCurrent()) app->DestroyNow(preview);
}

GameObject* TemplateAsset::Preview() {
    if (GameObject* preview = _preview.get()) return preview;
    App& app = App::Current();
    GameObject* root = nullptr;
    {
        App::BuildScope scope(app, &app.assets().templateStore());
        root = _template.build(nullptr);
        // Inactive before the scope closes, so nothing in it wakes.
        if (root) root->SetActive(false);
    }
    _preview = root;
    return root;
}

GameObject* TemplateAsset::Instantiate(Transform* parent) const {
    return App::Current().Instantiate(_template, parent);
}

}  // namespace Engine
