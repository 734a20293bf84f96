#pragma once
// The applique minigame in the real game on a small screen: its scenes opened through the loading
// flow, touches in world or UI coordinates through the real event system, and a tracer that
// drags each stroke's handle along its stroke.

#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "applique/painter/PaintControllerApplique.h"
#include "applique/scenario/AppliqueColoringScenario.h"
#include "applique/scenes/AppliqueColoringScene.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "tests/shell/GameTestSupport.h"

namespace AppliqueTests {

using namespace Pigmo::Minigames::AppliqueColoring;
using Engine::Vector2;
using Engine::Vector3;

class AppliqueTest : public ShellTests::GameTest {
protected:
    explicit AppliqueTest(int w = 480, int h = 270) : GameTest(w, h), _w(w), _h(h) {
        RegisterAppliqueColoring();
        Frames(1);
        log.Clear();
    }

    void Open(const char* scene = AppliqueColoringSceneAddress) {
        loading->LoadScene(Engine::AssetRef(scene));
        ASSERT_TRUE(SettleOn(scene));
        Frames(2);
        scenario = app.FindObjectOfType<AppliqueColoringScenario>();
        ASSERT_TRUE(scenario);
        painter = scenario->_paintController;
    }

    Vector2 ScreenOf(Vector3 world) const {
        Vector3 s = Engine::Camera::main()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    Vector2 CentreOf(Engine::Component* c) const {
        Vector3 k[4];
        c->GetComponent<Engine::UI::RectTransform>()->GetWorldCorners(k);
        return ScreenOf((k[0] + k[2]) * 0.5f);
    }
    void Tap(Vector2 screen) {
        TestSupport::PushTouch(Engine::InputEventType::PointerDown, screen);
        Frames(1);
        TestSupport::PushTouch(Engine::InputEventType::PointerUp, screen);
        Frames(2);
    }
    // A finger put down at `path[0]`, moved through the rest and lifted.
    void Drag(const std::vector<Vector3>& path, int stepsPerLeg = 6) {
        TestSupport::PushTouch(Engine::InputEventType::PointerDown, ScreenOf(path[0]));
        Frames(1);
        // A finger starts slowly: the drag begins just past the threshold, still on the object.
        if (path.size() > 1) {
            Vector3 d = path[1] - path[0];
            float len = d.Magnitude();
            if (len > 0.6f) {
                TestSupport::PushTouch(Engine::InputEventType::PointerMove, ScreenOf(path[0] + d * (0.6f / len)));
                Frames(1);
            }
        }
        for (size_t i = 1; i < path.size(); ++i)
            for (int s = 1; s <= stepsPerLeg; ++s) {
                Vector3 p = Vector3::Lerp(path[i - 1], path[i], float(s) / float(stepsPerLeg));
                TestSupport::PushTouch(Engine::InputEventType::PointerMove, ScreenOf(p));
                Frames(1);
            }
        TestSupport::PushTouch(Engine::InputEventType::PointerUp, ScreenOf(path.back()));
        Frames(2);
    }
    bool WaitFor(const std::function<bool()>& done, int frames = 600) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
    // Traces stroke i of the character along its own points.
    void TraceStroke(CharacterPartController* part) {
        auto* drag = part->DragPointController();
        ASSERT_TRUE(drag);
        std::vector<Vector3> path;
        for (int k = 0; k <= 12; ++k) path.push_back(drag->SplineGeometry().GetPointInfo(float(k) / 12).position);
        Drag(path, 3);
    }
    Vector3 PictureCentre() const { return painter->transform()->position(); }

    AppliqueColoringScenario* scenario = nullptr;
    PaintControllerApplique* painter = nullptr;
    int _w, _h;
};

}  // namespace AppliqueTests
