/*
 * Declares the contracts through which layout code reads grid sizes, transforms and bounds, and
 * converts local points to world space through a container that may have no transform.
 */
#pragma once
// Interfaces of moving things laid out on grids and in bounds, and transform-container helpers
// that fall back to the identity when a container has no transform.

#include <vector>

#include "engine/math/Geometry.h"
#include "engine/math/Matrix4x4.h"
#include "engine/scene/Transform.h"

namespace Tavo::CoreUtils::Sources::Core::Motions {

class IGridDimensions {
public:
    virtual ~IGridDimensions() = default;
    virtual int gridCountX() const = 0;
    virtual int gridCountY() const = 0;
};

class ITransformContainer {
public:
    virtual ~ITransformContainer() = default;
    // May return null; the helpers below then treat local space as world space.
    virtual ::Engine::Transform* transformValue() const = 0;
};

class IBoundsContainer {
public:
    virtual ~IBoundsContainer() = default;
    virtual ::Engine::Bounds boundsContainerValue() const = 0;
    virtual void set_boundsContainerValue(::Engine::Bounds value) = 0;
};

class IBoundsContainerArray {
public:
    virtual ~IBoundsContainerArray() = default;
    // Returned by reference, so the implementer must keep the vector alive while callers read it.
    virtual const std::vector<::Engine::Bounds>& boundsArray() const = 0;
};

class TransformContainerExtensions {
public:
    static ::Engine::Matrix4x4 LocalToWorldMatrix(const ITransformContainer& container) {
        ::Engine::Transform* t = container.transformValue();
        return t ? t->localToWorldMatrix() : ::Engine::Matrix4x4::identity();
    }
    // The transform is fetched once per call. Without one, the point (1, 2, 3) comes back as (1,
    // 2, 3).
    static ::Engine::Vector3 TransformPoint(const ITransformContainer& container, ::Engine::Vector3 point) {
        ::Engine::Transform* t = container.transformValue();
        return t ? t->TransformPoint(point) : point;
    }
};

}  // namespace Tavo::CoreUtils::Sources::Core::Motions
