// Clip properties of the render and interface components: "color.r/g/b/a" (the object's sprite
// renderer, else its graphic: image, raw image or text), "alpha" (its canvas group) and
// "anchoredPosition.x/y" (its rect transform). Registered before the first lookup; a module may
// register the same name again to replace one.

#include "engine/animation/AnimationClip.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Engine::Detail {

namespace {
template <class C>
bool SetChannel(C* c, int channel, float v) {
    Color color = c->color();
    (channel == 0 ? color.r : channel == 1 ? color.g : channel == 2 ? color.b : color.a) = v;
    c->set_color(color);
    return true;
}
}  // namespace

void RegisterComponentProperties() {
    const char* channels[] = {"r", "g", "b", "a"};
    for (int i = 0; i < 4; ++i) {
        AnimatedProperties::Register(std::string("color.") + channels[i], [i](GameObject& g, float v) {
            if (auto* s = g.GetComponent<SpriteRenderer>()) return SetChannel(s, i, v);
            if (auto* graphic = g.GetComponent<UI::Graphic>()) return SetChannel(graphic, i, v);
            return false;
        });
    }
    AnimatedProperties::Register("alpha", [](GameObject& g, float v) {
        auto* group = g.GetComponent<UI::CanvasGroup>();
        if (!group) return false;
        group->set_alpha(v);
        return true;
    });
    for (int i = 0; i < 2; ++i) {
        AnimatedProperties::Register(i == 0 ? "anchoredPosition.x" : "anchoredPosition.y",
                                     [i](GameObject& g, float v) {
                                         auto* rect = dynamic_cast<UI::RectTransform*>(g.transform());
                                         if (!rect) return false;
                                         Vector2 p = rect->anchoredPosition();
                                         (i == 0 ? p.x : p.y) = v;
                                         rect->set_anchoredPosition(p);
                                         return true;
                                     });
    }
}

}  // namespace Engine::Detail
