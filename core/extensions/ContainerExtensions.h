/*
 * Looks up map entries and components, filling in what is absent. The GetOrAdd forms search first,
 * build a value only on a miss and hand back a reference to the stored value, while GetOrDefault
 * leaves the map untouched and returns a copy. The component helpers pass the call on to the game
 * object.
 */
#pragma once
// Dictionary get-or-add and get-or-default, and component get-or-add on an object or a component.
// Dictionaries are any std map-like container. A "parameterless constructor" for a shared_ptr
// value makes a new object, so a second GetOrAdd returns the same one.

#include <memory>
#include <type_traits>
#include <utility>

#include "engine/scene/GameObject.h"

namespace Tavo::Core {

namespace Detail {
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

// Value-initializing a shared_ptr gives null, so that case goes to make_shared instead; an int
// simply starts at 0.
template <class V>
V MakeDefault() {
    if constexpr (IsSharedPtr<V>::value)
        return std::make_shared<typename V::element_type>();
    else
        return V{};
}
}  // namespace Detail

class DictionaryExtension {
public:
    // try_emplace does not move from the value when the key already exists, so a caller's rvalue
    // survives a hit.
    template <class Map, class K, class V>
    static void AddIfNot(Map& map, const K& key, V&& value) {
        map.try_emplace(key, std::forward<V>(value));
    }

    template <class Map, class K>
    static typename Map::mapped_type& GetOrAdd(Map& map, const K& key) {
        auto it = map.find(key);
        if (it == map.end()) it = map.emplace(key, Detail::MakeDefault<typename Map::mapped_type>()).first;
        return it->second;
    }

    // The constructor runs before the insert. If it adds the same key itself, emplace keeps that
    // entry and this result is dropped.
    template <class Map, class K, class F>
    requires std::is_invocable_v<F>
    static typename Map::mapped_type& GetOrAdd(Map& map, const K& key, F&& constructor) {
        auto it = map.find(key);
        if (it == map.end()) it = map.emplace(key, constructor()).first;
        return it->second;
    }

    // The argument reaches the constructor as an lvalue, even when the caller passed a temporary.
    template <class Map, class K, class F, class A>
    requires std::is_invocable_v<F, A&>
    static typename Map::mapped_type& GetOrAdd(Map& map, const K& key, F&& constructor, A&& arg) {
        auto it = map.find(key);
        if (it == map.end()) it = map.emplace(key, constructor(arg)).first;
        return it->second;
    }

    // A missing shared_ptr comes back null here, unlike in GetOrAdd, which would create the
    // object.
    template <class Map, class K>
    static typename Map::mapped_type GetOrDefault(const Map& map, const K& key) {
        auto it = map.find(key);
        return it == map.end() ? typename Map::mapped_type{} : it->second;
    }

    template <class Map, class K, class V>
    static typename Map::mapped_type GetOrDefault(const Map& map, const K& key, V&& fallback) {
        auto it = map.find(key);
        return it == map.end() ? typename Map::mapped_type(std::forward<V>(fallback)) : it->second;
    }
};

class SceneObjectExtension {
public:
    template <class T>
    static T* GetOrAddComponent(Engine::GameObject* object) {
        return object->GetOrAddComponent<T>();
    }
};

class ComponentExtension {
public:
    template <class T>
    static T* GetOrAddComponent(const Engine::Component* component) {
        return component->gameObject()->GetOrAddComponent<T>();
    }
};

}  // namespace Tavo::Core
