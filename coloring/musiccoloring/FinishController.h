#pragma once
// The finish object of a music level: point markers (PointController) placed on the picture's
// regions, mapped by the mask value under each. The map can be cleared, filled and asked how much
// of it is filled; the minigame itself finishes by stroke count, so nothing fills it in play.

#include <map>

#include "engine/scene/Component.h"

namespace Pigmo::Minigames::Coloring {
class PaintController;
}

namespace Pigmo::Minigames::MusicColoring {

class FinishController;

class PointController : public Engine::Component {
public:
    bool _filled = false;

    void Initialize(FinishController*) {}
    bool Filled() const { return _filled; }
    void SetFilled(bool filled) { _filled = filled; }
};

class FinishController : public Engine::Component {
public:
    // Maps every active child point to the mask value at its local position; a second point on
    // a value already taken is logged ("Duplicate <name>") and left out.
    void Initialize(Coloring::PaintController* paintController);
    void Clear();
    void Fill(int maskValue);
    bool CheckAllFilled(int count) const;
    // Filled points over `count`; 1 when there is nothing to fill.
    float GetProgress(int count) const;

    const std::map<int, PointController*>& NumberControllers() const { return _numberControllers; }

private:
    int FilledCount() const;

    std::map<int, PointController*> _numberControllers;
};

}  // namespace Pigmo::Minigames::MusicColoring
