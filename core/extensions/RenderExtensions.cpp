/*
 * Finds a world point by casting the camera's ray onto a plane, and changes a drawable's alpha by
 * reading its color, replacing one channel and writing the color back.
 */
#include "core/extensions/RenderExtensions.h"

#include "engine/math/Geometry.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Graphic.h"

namespace Tavo::Core {

Engine::Vector3 CameraExtenstion::ScreenToWorld(const Engine::Camera* camera, Engine::Vector3 screen) {
    Engine::Ray ray = camera->ScreenPointToRay(screen);
    Engine::Vector3 forward = camera->transform()->rotation() * Engine::Vector3::forward();
    Engine::Plane plane(forward, forward * screen.z);
    float distance = 0;
    plane.Raycast(ray, distance);
    return ray.GetPoint(distance);
}

// Red, green and blue go back as they were read, so a tint set earlier is kept.
void GraphicsExtension::SetAlpha(Engine::SpriteRenderer* renderer, float alpha) {
    Engine::Color c = renderer->color();
    c.a = alpha;
    renderer->set_color(c);
}

void GraphicsExtension::SetAlpha(Engine::UI::Graphic* graphic, float alpha) {
    Engine::Color c = graphic->color();
    c.a = alpha;
    graphic->set_color(c);
}

}  // namespace Tavo::Core
