/*
 * Turns the camera's aspect ratio into a position between two reference aspects and sets the
 * orthographic size from it.
 */
#include "core/components/WorldOrthoCameraScale.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

namespace Tavo::Core {

void WorldOrthoCameraScale::Apply(Engine::Camera* worldCamera) const {
    float h = _referenceHeightAspect.x / _referenceHeightAspect.y;
    float w = _referenceWidthAspect.x / _referenceWidthAspect.y;
    float span = w - h;
    // With the default values an aspect of 1.5 gives t = 0.375 and a size of 9.28.
    float t = span != 0 ? (worldCamera->aspect() - h) / span : 0.0f;
    if (std::isnan(t)) t = 0;
    worldCamera->set_orthographicSize(_orthographicSizeRange.Lerp(t));
}

void WorldOrthoCameraScale::LateUpdate() {
    if (auto* camera = GetComponent<Engine::Camera>()) Apply(camera);
}

}  // namespace Tavo::Core
