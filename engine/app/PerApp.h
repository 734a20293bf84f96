#pragma once
// One object of a kind per app: the app's System<T>, made by `create` on first use. The app owns
// it and destroys it when it ends, so a new app (even at a reused address) gets a new object.

#include <memory>
#include <utility>

#include "engine/app/App.h"

namespace Engine {

template <class T, class Create>
std::shared_ptr<T> PerApp(App& app, Create&& create) {
    return app.System<T>(std::forward<Create>(create));
}

}  // namespace Engine
