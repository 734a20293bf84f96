#pragma once
// A 320 x 180 screen with an overlay canvas at scale 1 (reference = screen), composited every
// frame, and helpers to add UI elements and read the screen back.

#include <functional>

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/render/Rendering.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "tests/common/TestApp.h"
#include "tests/common/TestInput.h"

namespace TestSupport {

class UiPixelTest : public AppTest {
protected:
    static constexpr int W = 320, H = 180;
    UiPixelTest() {
        Engine::Screen::SetResolution(W, H);
        Engine::Rendering::Of(app).set_forceEveryFrame(true);
        auto* c = Engine::GameObject::Create("Canvas");
        canvas = c->AddComponent<Engine::UI::Canvas>();
        canvas->referenceResolution = {float(W), float(H)};
    }
    ~UiPixelTest() override {
        Engine::Screen::SetResolution(Engine::Screen::DefaultWidth, Engine::Screen::DefaultHeight);
    }

    // A rect of `size` whose centre sits `pos` from the parent's centre.
    Engine::UI::RectTransform* AddRect(const std::string& name, Engine::Vector2 pos, Engine::Vector2 size,
                                       Engine::Transform* parent = nullptr) {
        auto* g = Engine::GameObject::Create(name, parent ? parent : canvas->transform());
        auto* rt = g->AddComponent<Engine::UI::RectTransform>();
        rt->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
        return rt;
    }
    template <class T>
    T* Add(const std::string& name, Engine::Vector2 pos, Engine::Vector2 size,
           Engine::Transform* parent = nullptr) {
        return AddRect(name, pos, size, parent)->gameObject()->template AddComponent<T>();
    }

    // A touch press and release at screen point `p`, then one frame.
    void Tap(Engine::Vector2 p) {
        TestSupport::PushTouch(Engine::InputEventType::PointerDown, p);
        TestSupport::PushTouch(Engine::InputEventType::PointerUp, p);
        Frames(1);
    }

    Engine::Color32 Px(int x, int y) const { return Engine::Screen::frame().GetPixel32(x, y); }
    // Screen pixels inside [x0, x1) x [y0, y1) (y up from the bottom) that pass `test`.
    int Count(int x0, int y0, int x1, int y1, const std::function<bool(Engine::Color32)>& test) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += test(Px(x, y));
        return n;
    }
    int CountLit(int x0, int y0, int x1, int y1) const {
        return Count(x0, y0, x1, y1, [](Engine::Color32 c) { return c.r + c.g + c.b > 0; });
    }

    Engine::UI::Canvas* canvas = nullptr;
};

}  // namespace TestSupport
