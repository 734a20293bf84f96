#pragma once
// Dims the whole screen but one rectangle, to draw a child's eye to a button, a palette or the
// drawing. Five UI images on one canvas: four bands around the rectangle and one over it (its
// picture decides how the focused area looks; a frame with a transparent middle lets the element
// show through). The rectangle is held as canvas offsets: `offsetMin` from the canvas's lower-left
// corner, `offsetMax` from its upper-right one (zero or negative inside). The first Focus fades
// the frame in, later ones move it, UnFocus fades it out, each over 0.5 s; while the frame
// animates the central image swallows touches. The frame counts as shown only once a fade-in has
// completed. Without a canvas above the images, Start logs an error and every operation completes
// at once, so a tutorial awaiting them goes on.
// Designer fields: the five `_*RectImage` references and `_visibleColor`.

#include "components/tutorial/FocusTarget.h"
#include "core/asyncs/Promise.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace Pigmo::Minigames::Components {

class TutorialFocusController : public Engine::Component {
public:
    Engine::Ref<Engine::UI::Image> _topRectImage;
    Engine::Ref<Engine::UI::Image> _bottomRectImage;
    Engine::Ref<Engine::UI::Image> _centralRectImage;
    Engine::Ref<Engine::UI::Image> _leftRectImage;
    Engine::Ref<Engine::UI::Image> _rightRectImage;
    Engine::Color _visibleColor{0, 0, 0, 0.7f};

    static constexpr float kDuration = 0.5f;

    // The rectangle of `size` (world units) centred on the target's world position.
    Tavo::Core::Asyncs::Promise<> Focus(Engine::Transform* target, Engine::Vector2 size);
    // A UI element's own rectangle around its pivot (unscaled size).
    Tavo::Core::Asyncs::Promise<> Focus(Engine::UI::RectTransform* target);
    Tavo::Core::Asyncs::Promise<> Focus(FocusTarget* target);
    Tavo::Core::Asyncs::Promise<> Focus(Engine::Vector2 offsetMin, Engine::Vector2 offsetMax);
    Tavo::Core::Asyncs::Promise<> UnFocus();

    void SetImagesActive(bool act);
    void SetImagesColor(Engine::Color col);

    bool Visible() const { return _visible; }
    Engine::UI::Canvas* canvas() const { return _canvas.get(); }
    // The canvas offsets of a world rectangle and of a UI element's rectangle.
    void OffsetsOf(Engine::Transform* target, Engine::Vector2 size, Engine::Vector2& offsetMin,
                   Engine::Vector2& offsetMax) const;
    void OffsetsOf(Engine::UI::RectTransform* target, Engine::Vector2& offsetMin,
                   Engine::Vector2& offsetMax) const;

    void Start() override;

private:
    bool Ready(const char* operation) const;
    void SetCentralBlocks(bool blocks);
    void SetOffsets(Engine::Vector2 offsetMin, Engine::Vector2 offsetMax);

    Engine::Ref<Engine::UI::Canvas> _canvas;
    Engine::Ref<Engine::UI::RectTransform> _canvasRectTransform;
    bool _visible = false;
};

}  // namespace Pigmo::Minigames::Components
