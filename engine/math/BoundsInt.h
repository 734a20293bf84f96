#pragma once
// Integer 3D point and box. The box stores position and size; its max is position + size.

namespace Engine {

struct Vector3Int {
    int x = 0, y = 0, z = 0;
    constexpr Vector3Int() = default;
    constexpr Vector3Int(int x_, int y_, int z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr bool operator==(const Vector3Int&) const = default;
    constexpr Vector3Int operator+(Vector3Int o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3Int operator-(Vector3Int o) const { return {x - o.x, y - o.y, z - o.z}; }
};

struct BoundsInt {
    Vector3Int position, size;
    constexpr BoundsInt() = default;
    constexpr BoundsInt(Vector3Int position_, Vector3Int size_) : position(position_), size(size_) {}
    constexpr bool operator==(const BoundsInt&) const = default;
    constexpr Vector3Int min() const { return position; }
    constexpr Vector3Int max() const { return position + size; }
    // Moving one end keeps the other in place.
    constexpr void SetMinMax(Vector3Int mn, Vector3Int mx) {
        position = mn;
        size = mx - mn;
    }
};

}  // namespace Engine
