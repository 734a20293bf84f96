/*
 * Finds or creates the facade of the current app. Lookups go through a map from app to facade
 * handle, and only instance() adds to it, so isInitialized() can ask without creating anything.
 * Both Init overloads go through instance(), which has already tried the default configuration by
 * the time they look at it.
 */
#include "services/analytics/TavoAnalytics.h"

#include <map>

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "services/analytics/AnalyticsFacade.h"

namespace Tavo::Analytics {

namespace {
// The facade lives on its app's persistent object; a destroyed app leaves a dead handle behind,
// so a new app (even at the same address) gets a new facade.
std::map<Engine::App*, Engine::Ref<Internal::AnalyticsFacade>>& Instances() {
    static std::map<Engine::App*, Engine::Ref<Internal::AnalyticsFacade>> instances;
    return instances;
}

Internal::AnalyticsFacade* Existing() {
    auto* app = Engine::App::TryCurrent();
    if (!app) return nullptr;
    auto it = Instances().find(app);
    if (it == Instances().end()) return nullptr;
    if (auto* f = it->second.get()) return f;
    // The handle is dead, so the entry goes and instance() can build a new facade for this app.
    Instances().erase(it);
    return nullptr;
}
}  // namespace

Internal::AnalyticsFacade& TavoAnalytics::instance() {
    if (auto* f = Existing()) return *f;
    auto& app = Engine::App::Current();
    auto* go = Engine::GameObject::Create(objectName);
    Engine::DontDestroyOnLoad(go);
    auto* facade = go->AddComponent<Internal::AnalyticsFacade>();
    // Registered before the configuration is loaded and applied, so a call to facade() made during
    // that work finds this object and does not create a second one.
    Instances()[&app] = facade;
    facade->config = TavoAnalyticsConfig::LoadDefault();
    facade->ApplyConfig();
    return *facade;
}

IAnalyticsFacade& TavoAnalytics::facade() { return instance(); }

bool TavoAnalytics::isInitialized() { return Existing() != nullptr; }

void TavoAnalytics::Init() {
    auto& f = instance();
    if (!f.config) {
        Engine::Log::Error("No default analytics config");
        return;
    }
    f.ApplyConfig();
}

void TavoAnalytics::Init(std::shared_ptr<TavoAnalyticsConfig> config) {
    auto& f = instance();
    // The first configuration stays: one found by default or given earlier makes this call log and
    // change nothing.
    if (f.config) {
        Engine::Log::Error("Multiple analytics config");
        return;
    }
    f.config = std::move(config);
    f.ApplyConfig();
}

}  // namespace Tavo::Analytics
