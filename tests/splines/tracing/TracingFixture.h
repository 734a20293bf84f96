#pragma once
// A 1920 x 1080 screen under an orthographic main camera 10.8 units tall: 100 pixels a world
// unit, the origin at the screen centre. Strokes are splines at the origin; a tracing handle has
// a circle collider, its pointer relay, the handle itself and whatever companions a test adds.

#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/App.h"
#include "engine/input/Input.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "splines/spline/TavoSpline.h"
#include "splines/tracing/DragPoint.h"
#include "tests/common/TestApp.h"

namespace TracingTests {

using Tavo::Splines::Core::TavoSplinePoint;
using Tavo::Splines::Core::TavoSplinePointType;

// A point with handles `next` and `prev` (zero handles make a straight segment).
inline TavoSplinePoint Pt(Engine::Vector3 p, Engine::Vector3 next = {}, Engine::Vector3 prev = {}) {
    TavoSplinePoint s;
    s.position = p;
    s.nextDirection = next;
    s.prevDirection = prev;
    s.widthLeft = s.widthRight = 1;
    s.type = (next.SqrMagnitude() > 0 || prev.SqrMagnitude() > 0) ? TavoSplinePointType::FreeBezier
                                                                  : TavoSplinePointType::None;
    return s;
}

class TracingTest : public TestSupport::AppTest {
protected:
    TracingTest() {
        Engine::Screen::SetResolution(1920, 1080);
        auto* cam = Engine::GameObject::Create("Main Camera");
        cam->set_tag("MainCamera");
        cam->transform()->set_position({0, 0, -10});
        cam->AddComponent<Engine::Camera>()->set_orthographicSize(5.4f);
        Engine::UI::EventSystem::Of(app);
    }
    ~TracingTest() override {
        Engine::Screen::SetResolution(Engine::Screen::DefaultWidth, Engine::Screen::DefaultHeight);
    }

    Tavo::Splines::TavoSpline* Stroke(std::vector<TavoSplinePoint> points) {
        auto* s = Engine::GameObject::Create("Stroke")->AddComponent<Tavo::Splines::TavoSpline>();
        s->points = std::move(points);
        return s;
    }
    // A handle on `stroke`; `extra` adds companions inside the same build, before anything wakes.
    Tavo::Game::LearnWrite::DragPoint* Handle(Tavo::Splines::TavoSpline* stroke,
                                              const std::function<void(Engine::GameObject*)>& extra = {}) {
        Engine::App::BuildScope scope(app);
        auto* g = Engine::GameObject::Create("Handle");
        g->AddComponent<Engine::CircleCollider2D>()->set_radius(0.5f);
        g->AddComponent<Tavo::Game::LearnWrite::DragPointEvents>();
        auto* d = g->AddComponent<Tavo::Game::LearnWrite::DragPoint>();
        d->_spline = stroke;
        if (extra) extra(g);
        return d;
    }

    static Engine::Vector2 Screen(Engine::Vector3 w) { return {960 + w.x * 100, 540 + w.y * 100}; }
    void Touch(Engine::InputEventType type, Engine::Vector3 world) {
        Engine::InputEvent e;
        e.type = type;
        e.device = Engine::PointerDevice::Touch;
        e.position = Screen(world);
        Engine::InputQueue::Main().Push(e);
        Frames(1);
    }
    void Down(Engine::Vector3 w) { Touch(Engine::InputEventType::PointerDown, w); }
    void Move(Engine::Vector3 w) { Touch(Engine::InputEventType::PointerMove, w); }
    void Up(Engine::Vector3 w) { Touch(Engine::InputEventType::PointerUp, w); }
};

}  // namespace TracingTests
