#pragma once
// What the BSP tree needs to know of an item: its box, when it has one. An item "is an IAabb"
// when it derives from IAabb (pointer items are checked with a dynamic cast); any other item has
// no box, is contained everywhere and always visible. The two standard checks follow that rule.

#include <optional>
#include <type_traits>

#include "engine/math/Geometry.h"
#include "splines/frustum/FrustumWorldPlanes.h"

namespace Tavo::Splines::Core::Frustum {

class IAabb {
public:
    virtual ~IAabb() = default;
    virtual Engine::Bounds bounds() const = 0;
};

template <class T>
std::optional<Engine::Bounds> BoundsOf(const T& value) {
    if constexpr (std::is_pointer_v<T>) {
        using Pointee = std::remove_cv_t<std::remove_pointer_t<T>>;
        if (!value) return std::nullopt;
        if constexpr (std::is_base_of_v<IAabb, Pointee>)
            return static_cast<const IAabb*>(value)->bounds();
        else if constexpr (std::is_polymorphic_v<Pointee>) {
            if (auto* a = dynamic_cast<const IAabb*>(value)) return a->bounds();
            return std::nullopt;
        } else
            return std::nullopt;
    } else if constexpr (std::is_base_of_v<IAabb, T>) {
        return value.bounds();
    } else {
        return std::nullopt;
    }
}

template <class T>
class IAabbCheck {
public:
    virtual ~IAabbCheck() = default;
    virtual bool Contains(const Engine::Bounds& bounds, const T& value) const = 0;
};

template <class T>
class IFrustumCheck {
public:
    virtual ~IFrustumCheck() = default;
    virtual bool IsVisible(const FrustumWorldPlanes& frustum, const T& value) const = 0;
};

// Contained when both corners of the item's box lie in `bounds` (faces included).
template <class T>
class AabbCheck : public IAabbCheck<T> {
public:
    bool Contains(const Engine::Bounds& bounds, const T& value) const override {
        auto box = BoundsOf(value);
        if (!box) return true;
        return bounds.Contains(box->min()) && bounds.Contains(box->max());
    }
};

template <class T>
class FrustumCheckAabb : public IFrustumCheck<T> {
public:
    bool IsVisible(const FrustumWorldPlanes& frustum, const T& value) const override {
        auto box = BoundsOf(value);
        return !box || frustum.IsVisible(*box);
    }
};

}  // namespace Tavo::Splines::Core::Frustum
