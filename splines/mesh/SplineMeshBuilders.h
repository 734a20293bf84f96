#pragma once
// Authoring components that turn splines into meshes or a drawn line; whoever runs them hands
// over the mesh to fill. Each does nothing when a spline it needs, or the mesh or its object, is
// missing. The running game does not use them.
// - Tavo2SplineMesh: a ribbon between two splines, resampled by arc length.
// - TavoConvexSpline2Mesh: a triangle fan filling a convex outline.
// - TavoConvexSpline2RingMesh: a ring between an outline and a circle of radius innerR.
// - TavoSpline2Line: the spline's samples as a line.
// - TavoGrid: a marker for editor grids.

#include "engine/core/Object.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"

namespace Tavo::Splines {

class TavoSpline;

class Tavo2SplineMesh : public Engine::Component {
public:
    Engine::Ref<TavoSpline> leftSpline;
    Engine::Ref<TavoSpline> rightSpline;
    int widthSegments = 2;
    int lengthSegments = 10;

    // Rows of widthSegments + 2 vertices (the last repeats the left edge) in this object's space.
    void BuildMesh(Engine::Mesh* mesh) const;
};

class TavoConvexSpline2Mesh : public Engine::Component {
public:
    Engine::Ref<TavoSpline> spline;
    Engine::Ref<Engine::MeshFilter> meshFilter;  // the mesh's object: vertices go into its space
    bool addCenter = true;

    void BuildMesh(Engine::Mesh* mesh) const;
};

class TavoConvexSpline2RingMesh : public Engine::Component {
public:
    Engine::Ref<TavoSpline> spline;
    Engine::Ref<Engine::MeshFilter> meshFilter;
    float innerR = 1;  // inner radius
    float uScale = 1;  // texture repeat along the ring

    void BuildMesh(Engine::Mesh* mesh) const;
};

class TavoSpline2Line : public Engine::Component {
public:
    Engine::Ref<TavoSpline> _sourceSpline;
    Engine::Ref<Engine::LineRenderer> _targetLine;

    void BuildLine() const;
};

class TavoGrid : public Engine::Component {};

}  // namespace Tavo::Splines
