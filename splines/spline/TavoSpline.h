#pragma once
// The designer's spline: control points on a scene object. It never changes at run time; users
// copy it into a TavoSplineGeometry, unchanged (local space) or through this object's transform
// (world space), and work on that copy. A world copy does not follow later moves of the object.

#include <vector>

#include "engine/scene/Component.h"
#include "splines/core/TavoSplineGeometry.h"
#include "splines/core/TavoSplinePoint.h"

namespace Tavo::Splines {

enum class SplineEditorVisibility : int { None = 0, Geometry = 1, Tangents = 2 };

constexpr SplineEditorVisibility operator|(SplineEditorVisibility a, SplineEditorVisibility b) {
    return SplineEditorVisibility(int(a) | int(b));
}
constexpr SplineEditorVisibility operator&(SplineEditorVisibility a, SplineEditorVisibility b) {
    return SplineEditorVisibility(int(a) & int(b));
}

class TavoSpline : public Engine::Component {
public:
    TavoSpline();

    std::vector<Core::TavoSplinePoint> points;
    // Editing data: read by editing tools only.
    SplineEditorVisibility editorVisibility =
        SplineEditorVisibility::Geometry | SplineEditorVisibility::Tangents;
    bool loop = false;
    int detail = 32;  // subdivisions per segment
    bool useWorldSpace = false;
    bool useWidthLeft = false;
    bool useWidthRight = false;
    bool reverse = false;  // curve lists take this spline's segments reversed
    float widthScale = 1;

    void CopyTo(Core::TavoSplineGeometry& target) const;
    void CopyToWorld(Core::TavoSplineGeometry& target) const;
    // Takes the geometry's loop flag and points; detail stays.
    void CopyFrom(const Core::TavoSplineGeometry& source);
};

}  // namespace Tavo::Splines
