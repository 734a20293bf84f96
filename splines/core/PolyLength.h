#pragma once
// Arc-length table over a vertex list: cumulative lengths with a closing edge back to the first
// vertex (always stored; counted only when `loop` is set), and the vertex interpolated at a given
// length by binary search. Distance and interpolation are the caller's, so T can be a point or a
// richer sample. Lengths outside the table extrapolate unless the interpolation clamps.

#include <cmath>
#include <functional>
#include <vector>

namespace Tavo::Splines::Core {

template <class T>
class PolyLength {
public:
    using DistanceFunc = std::function<float(const T&, const T&)>;
    using LerpFunc = std::function<T(const T&, const T&, float)>;

    PolyLength(const std::vector<T>& vertices, DistanceFunc distanceFunc, LerpFunc lerpFunc)
        : _vertices(vertices), _lerpFunc(std::move(lerpFunc)), _count(int(vertices.size())) {
        if (_count == 0) return;
        _vertices.push_back(vertices.front());
        _verticesLength.resize(size_t(_count) + 1);
        _verticesLength[0] = 0;
        for (int k = 0; k < _count; ++k)
            _verticesLength[size_t(k) + 1] =
                _verticesLength[size_t(k)] + distanceFunc(_vertices[size_t(k) + 1], _vertices[size_t(k)]);
    }

    bool loop = false;

    float length() const {
        if (_count == 0) return 0;
        return loop ? _verticesLength[size_t(_count)] : _verticesLength[size_t(_count) - 1];
    }
    float GetLengthAt(int i) const { return _verticesLength.at(size_t(i)); }

    T GetPoint(float len) const {
        if (_count == 0) return T{};
        if (loop) return LengthLookup(std::fmod(len, _verticesLength[size_t(_count)]), 0, _count);
        return LengthLookup(len, 0, _count - 1);
    }

    T LengthLookup(float len, int min, int max) const {
        while (max - min >= 2) {
            int mid = (min + max) / 2;
            if (len < _verticesLength[size_t(mid)])
                max = mid;
            else
                min = mid;
        }
        float l0 = _verticesLength[size_t(min)], l1 = _verticesLength[size_t(max)];
        return _lerpFunc(_vertices[size_t(min)], _vertices[size_t(max)], (len - l0) / (l1 - l0));
    }

private:
    std::vector<float> _verticesLength;
    std::vector<T> _vertices;
    LerpFunc _lerpFunc;
    int _count;
};

}  // namespace Tavo::Splines::Core
