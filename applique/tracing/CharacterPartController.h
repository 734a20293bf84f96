#pragma once
// One stroke of a traced character: relays the progress of its tracing handle (DragPoint) and
// reports its finish once, when the handle reaches the end. Its path markers (the direct
// children of `_pathTransform`) give the tutorial's drag hint; they are read in world space at
// Initialize, so they should not sit under a "Group" that starts hidden.
// Designer field: `_pathTransform`.

#include <vector>

#include "components/objects/AnimatedObject.h"
#include "engine/core/Event.h"
#include "engine/math/Vector.h"
#include "splines/tracing/DragPoint.h"
#include "splines/tracing/SplineSlicedMesh.h"

namespace Pigmo::Minigames::AppliqueColoring {

class CharacterPartController : public Components::AnimatedObject {
public:
    Engine::Ref<Engine::Transform> _pathTransform;

    Engine::Event<CharacterPartController*> OnUpdate;
    Engine::Event<CharacterPartController*> OnFinish;

    void Initialize(std::span<const std::any> args) override;
    const std::vector<Engine::Vector3>& GetPathPositions() const { return _pathPoints; }
    void UpdatePartAmount(float amount);
    // Finishes the stroke whatever the handle's progress.
    void PartFinish();

    bool Finished() const { return _finished; }
    Tavo::Game::LearnWrite::DragPoint* DragPointController() const { return _dragPointController.get(); }
    Tavo::Game::LearnWrite::SplineSlicedMesh* SlicedMesh() const { return _splineSlicedMesh.get(); }

private:
    Engine::Ref<Tavo::Game::LearnWrite::SplineSlicedMesh> _splineSlicedMesh;
    Engine::Ref<Tavo::Game::LearnWrite::DragPoint> _dragPointController;
    bool _finished = false;
    std::vector<Engine::Vector3> _pathPoints;
    Tavo::Game::LearnWrite::Subscription<float> _onAmount;
};

}  // namespace Pigmo::Minigames::AppliqueColoring
