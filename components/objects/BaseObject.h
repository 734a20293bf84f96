#pragma once
// Base of the scene objects a minigame scenario sets up itself (palette items, stickers, slots):
// the owner initialises one with an argument list and switches it on and off. Derived classes
// read their own arguments by position with Arg<T>, which names a missing or mistyped argument
// instead of reinterpreting it.

#include <any>
#include <span>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "engine/scene/Component.h"

namespace Pigmo::Minigames::Components {

class BaseObject : public Engine::Component {
public:
    virtual void Initialize(std::span<const std::any> args);
    void SetActive(bool active);
};

// The argument at `index` as a T; throws std::invalid_argument when it is missing or not a T.
template <class T>
T Arg(std::span<const std::any> args, size_t index) {
    if (index >= args.size())
        throw std::invalid_argument("Initialize: argument " + std::to_string(index) + " is missing (" +
                                    std::to_string(args.size()) + " given)");
    if (const T* value = std::any_cast<T>(&args[index])) return *value;
    throw std::invalid_argument("Initialize: argument " + std::to_string(index) + " is a " +
                                args[index].type().name() + ", expected a " + typeid(T).name());
}

}  // namespace Pigmo::Minigames::Components
