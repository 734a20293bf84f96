#pragma once
// A polyline on an object: positions in order, in the object's local space or in world space,
// optionally closed. Authoring tools fill it; the CPU raster does not draw lines.

#include <vector>

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

namespace Engine {

class LineRenderer : public Component {
public:
    int positionCount() const { return int(_positions.size()); }
    void set_positionCount(int n) { _positions.resize(n > 0 ? size_t(n) : 0); }
    Vector3 GetPosition(int i) const { return _positions.at(size_t(i)); }
    void SetPosition(int i, Vector3 p) { _positions.at(size_t(i)) = p; }
    // Writes the first positionCount() entries of `positions`.
    void SetPositions(const std::vector<Vector3>& positions) {
        for (size_t i = 0; i < _positions.size() && i < positions.size(); ++i) _positions[i] = positions[i];
    }

    bool useWorldSpace = true;
    bool loop = false;

private:
    std::vector<Vector3> _positions;
};

}  // namespace Engine
