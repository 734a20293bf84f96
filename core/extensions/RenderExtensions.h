#pragma once
// Helpers on rendering components: the world point under a screen point at a depth along the
// camera's forward direction, and replacing only the alpha of a drawable's color.

#include "engine/math/Vector.h"

namespace Engine {
class Camera;
class SpriteRenderer;
namespace UI {
class Graphic;
}
}  // namespace Engine

namespace Tavo::Core {

class CameraExtenstion {
public:
    // Where the camera's ray through (x, y) meets the plane facing the camera that passes through
    // z x forward, measured from the world origin. The plane distance is used as it comes.
    static Engine::Vector3 ScreenToWorld(const Engine::Camera* camera, Engine::Vector3 screen);
};

class GraphicsExtension {
public:
    static void SetAlpha(Engine::SpriteRenderer* renderer, float alpha);
    static void SetAlpha(Engine::UI::Graphic* graphic, float alpha);
};

}  // namespace Tavo::Core
