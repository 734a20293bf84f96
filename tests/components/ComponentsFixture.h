#pragma once
// A 1920 x 1080 screen under an orthographic main camera 10.8 units tall: 100 pixels a world
// unit, the world origin at the screen centre. The event system raycasts the input-surface and
// button layers only, so the objects under a surface are found by the surface itself.

#include <string>

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "tests/common/TestApp.h"
#include "tests/common/TestInput.h"

namespace TestSupport {

inline constexpr int kLayerSurface = 8, kLayerDraggable = 9, kLayerDropTarget = 10, kLayerButton = 11;
inline constexpr uint32_t Bit(int layer) { return 1u << layer; }

class ComponentsTest : public AppTest {
protected:
    ComponentsTest() {
        Engine::Screen::SetResolution(1920, 1080);
        app.time().maximumDeltaTime = 1;
        auto* cam = Engine::GameObject::Create("Main Camera");
        cam->set_tag("MainCamera");
        cam->transform()->set_position({0, 0, -10});
        camera = cam->AddComponent<Engine::Camera>();
        camera->set_orthographicSize(5.4f);
        Engine::UI::EventSystem::Of(app).physicsEventMask = Bit(kLayerSurface) | Bit(kLayerButton);
    }
    ~ComponentsTest() override {
        Engine::Screen::SetResolution(Engine::Screen::DefaultWidth, Engine::Screen::DefaultHeight);
    }

    static Engine::Vector2 Screen(Engine::Vector2 world) {
        return {960 + world.x * 100, 540 + world.y * 100};
    }

    Engine::BoxCollider2D* AddBox(const std::string& name, Engine::Vector3 pos, Engine::Vector2 size,
                                  int layer, Engine::Transform* parent = nullptr) {
        auto* g = Engine::GameObject::Create(name, parent);
        g->set_layer(layer);
        g->transform()->set_position(pos);
        auto* box = g->AddComponent<Engine::BoxCollider2D>();
        box->set_size(size);
        return box;
    }

    // One touch event of finger `finger` at world point `p`, then one frame.
    void Touch(Engine::InputEventType type, Engine::Vector2 p, int finger = 0, float dt = 1.0f / 60) {
        Engine::InputEvent e;
        e.type = type;
        e.device = Engine::PointerDevice::Touch;
        e.button = finger;
        e.position = Screen(p);
        Engine::InputQueue::Main().Push(e);
        Frames(1, dt);
    }
    void Down(Engine::Vector2 p, int finger = 0) { Touch(Engine::InputEventType::PointerDown, p, finger); }
    void Move(Engine::Vector2 p, int finger = 0) { Touch(Engine::InputEventType::PointerMove, p, finger); }
    void Up(Engine::Vector2 p, int finger = 0) { Touch(Engine::InputEventType::PointerUp, p, finger); }
    void Tap(Engine::Vector2 p, int finger = 0) {
        Down(p, finger);
        Up(p, finger);
    }
    // Press at `from`, start the drag there (a first step just past the 10 pixel threshold), move
    // in a few steps to `to`; with `release`, lift there.
    void DragTo(Engine::Vector2 from, Engine::Vector2 to, bool release = true, int steps = 4) {
        Down(from);
        Engine::Vector2 start = from + Engine::Vector2{0.12f, 0};
        Move(start);
        for (int i = 1; i <= steps; ++i) Move(start + (to - start) * (float(i) / steps));
        if (release) Up(to);
    }

    // Like DragTo, but the drag begins exactly at `from` (the press lands just left of it), so the
    // object picked up there keeps no offset from the finger.
    void Carry(Engine::Vector2 from, Engine::Vector2 to, bool release = true, int steps = 4, int finger = 0) {
        Down(from - Engine::Vector2{0.12f, 0}, finger);
        Move(from, finger);
        for (int i = 1; i <= steps; ++i) Move(from + (to - from) * (float(i) / steps), finger);
        if (release) Up(to, finger);
    }

    Engine::Camera* camera = nullptr;
};

}  // namespace TestSupport
