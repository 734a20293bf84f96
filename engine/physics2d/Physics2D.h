#pragma once
// Point-overlap queries over the 2D colliders and trigger notifications. Each fixed step moves the
// rigid bodies (Rigidbody2D) first, then finds the triggers.
// OverlapPointAll order (deterministic): the collider whose object is drawn on top first: the
// object's renderer sorting layer, then order in layer (higher first), then nearer z (smaller z
// first), then the later-created collider first. Objects without a renderer sort as layer
// "Default", order 0. Triggers are found after each fixed step: a pair with at least one trigger
// collider that starts or stops overlapping tells TriggerHandler2D components on both objects.

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/math/Vector.h"

namespace Engine {

class App;
class Collider2D;

namespace Physics2D {
inline constexpr uint32_t AllLayers = ~0u;
inline constexpr uint32_t IgnoreRaycastLayer = 2;

// Fills `results` (cleared first, its capacity reused) and returns the count.
int OverlapPointAll(Vector2 point, std::vector<Collider2D*>& results, uint32_t layerMask = AllLayers,
                    float minDepth = -INFINITY, float maxDepth = INFINITY);
// The first of OverlapPointAll, or null.
Collider2D* OverlapPoint(Vector2 point, uint32_t layerMask = AllLayers);
// Runs the trigger step now (the app runs it after every fixed step once a collider exists).
void UpdateTriggers();
// Hooks the trigger step into `app` (done on the first collider).
void Attach(App& app);
}  // namespace Physics2D

}  // namespace Engine
