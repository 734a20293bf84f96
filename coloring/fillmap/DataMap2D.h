#pragma once
// A width x height view over a flat array that someone else owns, row by row from the bottom:
// (x, y) is element x + y * width. Check tells whether a point lies inside the map; the indexers
// check only against the array itself, as the array would, and throw std::out_of_range past it.

#include <cstddef>
#include <span>
#include <stdexcept>

#include "engine/math/Vector.h"

namespace Tavo::Game::Coloring::Core {

template <class T>
class DataMap2D {
public:
    DataMap2D(std::span<T> data, int width, int height) : _data(data), _width(width), _height(height) {}

    int Width() const { return _width; }
    int Height() const { return _height; }

    T& operator()(int x, int y) const { return At(ptrdiff_t(x) + ptrdiff_t(y) * _width); }
    T& operator[](Engine::Vector2Int p) const { return (*this)(p.x, p.y); }

    bool Check(int x, int y) const { return x >= 0 && x < _width && y >= 0 && y < _height; }
    bool Check(Engine::Vector2Int p) const { return Check(p.x, p.y); }

private:
    T& At(ptrdiff_t i) const {
        if (i < 0 || size_t(i) >= _data.size()) throw std::out_of_range("DataMap2D: index outside the array");
        return _data[size_t(i)];
    }

    std::span<T> _data;
    int _width, _height;
};

}  // namespace Tavo::Game::Coloring::Core
