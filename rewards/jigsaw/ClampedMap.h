#pragma once
// A width x height grid of cells read with coordinates that may fall outside it: such a read
// gives the empty value, so a cell on the border asks for its missing neighbour like any other.
// Writes must stay inside; one outside throws std::out_of_range instead of corrupting memory.

#include <stdexcept>
#include <string>
#include <vector>

namespace Pigmo::Minigames::Rewards {

template <class T>
class ClampedMap {
public:
    ClampedMap() = default;
    ClampedMap(int width, int height)
        : _width(width > 0 ? width : 0),
          _height(height > 0 ? height : 0),
          _map(size_t(_width) * size_t(_height)) {}

    int width() const { return _width; }
    int height() const { return _height; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < _width && y < _height; }

    T operator()(int x, int y) const { return Contains(x, y) ? _map[Index(x, y)] : T{}; }
    void Set(int x, int y, T value) {
        if (!Contains(x, y))
            throw std::out_of_range("ClampedMap: write at (" + std::to_string(x) + ", " + std::to_string(y) +
                                    ") outside " + std::to_string(_width) + " x " + std::to_string(_height));
        _map[Index(x, y)] = std::move(value);
    }

private:
    size_t Index(int x, int y) const { return size_t(y) * size_t(_width) + size_t(x); }
    int _width = 0, _height = 0;
    std::vector<T> _map;
};

}  // namespace Pigmo::Minigames::Rewards
