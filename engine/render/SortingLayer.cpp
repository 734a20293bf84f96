/*
 * Keeps each app's layer names in a list that only grows, so an id, being an index into it, stays
 * the same when layers are redefined. Define rewrites only the draw positions, and the lookups
 * read both lists under the same mutex.
 */
#include "engine/render/SortingLayer.h"

#include <algorithm>
#include <memory>
#include <mutex>

#include "engine/app/App.h"
#include "engine/render/RenderChanges.h"

namespace Engine {

namespace {
struct Layers {
    std::mutex mutex;
    std::vector<std::string> ids{"Default"};  // id -> name
    std::vector<int> value{0};                // id -> draw position
};
Layers& layers() {
    return *App::Current().System<Layers>([] { return std::make_shared<Layers>(); });
}
}  // namespace

void SortingLayer::Define(const std::vector<std::string>& names) {
    auto& l = layers();
    std::lock_guard lock(l.mutex);
    std::vector<std::string> order = names;
    if (std::find(order.begin(), order.end(), "Default") == order.end())
        order.insert(order.begin(), "Default");
    for (auto& n : order)
        if (std::find(l.ids.begin(), l.ids.end(), n) == l.ids.end()) l.ids.push_back(n);
    // Keeps value as long as ids, so one id indexes both.
    l.value.assign(l.ids.size(), int(order.size()));
    for (size_t id = 0; id < l.ids.size(); ++id) {
        // After Default, A, B, defining only B gives Default 0, B 1 and A 2 + 1 = 3.
        auto it = std::find(order.begin(), order.end(), l.ids[id]);
        // Layers left out of a new definition keep drawing last, in id order.
        l.value[id] = it != order.end() ? int(it - order.begin()) : int(order.size() + id);
    }
    RenderChanges::Mark();
}

int SortingLayer::NameToID(const std::string& name) {
    auto& l = layers();
    std::lock_guard lock(l.mutex);
    auto it = std::find(l.ids.begin(), l.ids.end(), name);
    return it == l.ids.end() ? 0 : int(it - l.ids.begin());
}

std::string SortingLayer::IDToName(int id) {
    auto& l = layers();
    std::lock_guard lock(l.mutex);
    return id >= 0 && size_t(id) < l.ids.size() ? l.ids[size_t(id)] : "Default";
}

int SortingLayer::GetLayerValueFromID(int id) {
    auto& l = layers();
    std::lock_guard lock(l.mutex);
    // An id out of range gets position 0.
    return id >= 0 && size_t(id) < l.value.size() ? l.value[size_t(id)] : 0;
}

}  // namespace Engine
