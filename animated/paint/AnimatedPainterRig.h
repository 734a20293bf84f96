#pragma once
// Builds the scene objects the animated painter works with, in the current scene: the painter at
// the world origin (seen through `mainCamera`, whose culling mask drops the paint layer), the
// pencil and eraser pictures beside it, and far away at `offscreen` the paint camera, the paint
// quad, the rectangular mask and the stamp pool (inside the mask) on the paint layer. The caller
// gives the tools and calls Initialize. Used by the scene and the tests.

#include "animated/paint/PaintControllerAnimated.h"
#include "engine/render/Sprite.h"

namespace Pigmo::Minigames::AnimatedColoring {

struct AnimatedPainterRigOptions {
    Engine::Vector2 drawArea{10, 10};
    Engine::Vector3 offscreen{2000, 2000, 0};
    int stampPool = 16;
    int paintLayer = 9;
    Engine::SpritePtr pencil, eraser;  // optional pictures of the automatic drawing
};

// An opaque white square `pixels` wide, one world unit at `unit` (1 by default).
Engine::SpritePtr SolidSquareSprite(int pixels, float unit = 1, uint8_t alpha = 255);

PaintControllerAnimated* BuildAnimatedPainterRig(Engine::Camera* mainCamera,
                                                 const AnimatedPainterRigOptions& options = {});

}  // namespace Pigmo::Minigames::AnimatedColoring
