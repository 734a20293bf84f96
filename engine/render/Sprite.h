#pragma once
// A sprite: a rectangle of a texture (in texels), a pivot (normalised within the rectangle) and
// a pixels-per-unit scale (100 by default) that sizes it in world units. A shared handle.

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/math/Geometry.h"
#include "engine/render/Texture.h"

namespace Engine {

class Sprite;
using SpritePtr = std::shared_ptr<Sprite>;

class Sprite {
public:
    Sprite(TexturePtr texture, Rect rect, Vector2 pivot, float pixelsPerUnit)
        : _texture(std::move(texture)), _rect(rect), _pivot(pivot), _ppu(pixelsPerUnit) {
        if (!_texture) throw std::invalid_argument("Sprite: null texture");
        if (!(_ppu > 0)) throw std::invalid_argument("Sprite: pixels per unit must be above 0");
    }
    static SpritePtr Create(TexturePtr texture, Rect rect, Vector2 pivot = {0.5f, 0.5f},
                            float pixelsPerUnit = 100) {
        return std::make_shared<Sprite>(std::move(texture), rect, pivot, pixelsPerUnit);
    }
    // The whole texture, pivot in the centre.
    static SpritePtr Create(TexturePtr texture, float pixelsPerUnit = 100) {
        Rect r{0, 0, float(texture ? texture->width() : 0), float(texture ? texture->height() : 0)};
        return Create(std::move(texture), r, {0.5f, 0.5f}, pixelsPerUnit);
    }

    const TexturePtr& texture() const { return _texture; }
    Rect rect() const { return _rect; }
    Vector2 pivot() const { return _pivot; }  // normalised
    float pixelsPerUnit() const { return _ppu; }
    const std::string& name() const { return _name; }
    void set_name(std::string n) { _name = std::move(n); }
    // Nine-slice borders in pixels: x left, y bottom, z right, w top; zero by default.
    Vector4 border() const { return _border; }
    void set_border(Vector4 b) { _border = b; }

    // Size in world units.
    Vector2 size() const { return {_rect.width / _ppu, _rect.height / _ppu}; }
    // Local bounds around the pivot.
    Rect localRect() const {
        Vector2 s = size();
        return {-_pivot.x * s.x, -_pivot.y * s.y, s.x, s.y};
    }
    // The rectangle in uv.
    Rect uvRect() const {
        float w = float(_texture->width()), h = float(_texture->height());
        return {_rect.x / w, _rect.y / h, _rect.width / w, _rect.height / h};
    }

    // The sprite's own mesh, its full rectangle: corners in local units around the pivot (bottom
    // left, top left, top right, bottom right), their texture coordinates and two triangles.
    std::vector<Vector2> vertices() const {
        Rect r = localRect();
        return {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
    }
    std::vector<Vector2> uv() const {
        Rect r = uvRect();
        return {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
    }
    std::vector<int> triangles() const { return {0, 1, 2, 2, 3, 0}; }

private:
    TexturePtr _texture;
    Rect _rect;
    Vector2 _pivot;
    float _ppu;
    std::string _name;
    Vector4 _border;
};

}  // namespace Engine
