#pragma once
// One object of a kind per app. `create` makes it and hooks it into the app, whose hooks own it,
// so it goes when the app does; only a weak entry is kept here, so a new app at a reused address
// gets a new object.

#include <map>
#include <memory>

namespace Engine {

class App;

template <class T, class Create>
std::shared_ptr<T> PerApp(App& app, Create&& create) {
    static std::map<App*, std::weak_ptr<T>> instances;
    for (auto it = instances.begin(); it != instances.end();)
        it = it->second.expired() ? instances.erase(it) : std::next(it);
    if (auto it = instances.find(&app); it != instances.end())
        if (auto p = it->second.lock()) return p;
    std::shared_ptr<T> p = create();
    instances[&app] = p;
    return p;
}

}  // namespace Engine
