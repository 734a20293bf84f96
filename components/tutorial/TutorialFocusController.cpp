/*
 * Frames a rectangle of the canvas with five images and animates that frame. Start must have found
 * the canvas first. The Focus overloads for targets turn a world or UI rectangle into a pair of
 * canvas offsets and pass it to the offset overload, which either places the images and fades them
 * in or slides them to the new place. UnFocus fades them out and switches them off. The `_visible`
 * flag, changed only when a fade completes, decides which path a call takes, and the returned
 * promises follow the tween sequences.
 */
#include "components/tutorial/TutorialFocusController.h"

#include <array>

#include "core/asyncs/TweenPromiseExtension.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

namespace Pigmo::Minigames::Components {

using Engine::Vector2;
using Engine::Vector3;
using Engine::UI::Image;
using Engine::UI::RectTransform;
using Tavo::Core::Asyncs::Promise;
using Tavo::Core::Asyncs::TweenPromiseExtension;

namespace {
// An already finished promise, so a caller awaiting a skipped operation continues.
Promise<> Completed() {
    auto p = Promise<>::Create();
    p.SetResult();
    return p;
}

// Animates one corner of an image. Every image edge uses the same duration and linear ease, which
// keeps the bands touching the central rectangle while it moves. If the image is gone, the getter
// returns zero and the setter does nothing.
Engine::TweenPtr OffsetTween(RectTransform* rt, bool min, Vector2 end) {
    Engine::Ref<RectTransform> ref = rt;
    auto get = [ref, min] { return ref ? (min ? ref->offsetMin() : ref->offsetMax()) : Vector2{}; };
    auto set = [ref, min](Vector2 v) {
        if (!ref) return;
        if (min)
            ref->set_offsetMin(v);
        else
            ref->set_offsetMax(v);
    };
    return Engine::Tweens::To(get, set, end, TutorialFocusController::kDuration)
        ->SetEase(Engine::Ease::Linear)
        ->SetTarget(rt);
}
}  // namespace

void TutorialFocusController::Start() {
    // Hidden before the checks below, so images left active in the scene do not show even when the
    // set-up stops early.
    SetImagesActive(false);
    if (!_centralRectImage) {
        Engine::Log::Error("[TutorialFocusController] " + gameObject()->name() + ": no central image", this);
        return;
    }
    // The search starts at the central image's parent and stops at the nearest canvas; all offsets
    // are measured in that canvas's rectangle.
    for (Engine::Transform* t = _centralRectImage->transform()->parent(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Engine::UI::Canvas>()) {
            _canvas = c;
            _canvasRectTransform = c->rectTransform();
            return;
        }
    Engine::Log::Error("[TutorialFocusController] " + gameObject()->name() +
                           ": the images have no canvas above them; focusing shows nothing",
                       this);
}

// Also false before Start has run, since the canvas is cached there.
bool TutorialFocusController::Ready(const char* operation) const {
    if (_canvasRectTransform && _centralRectImage) return true;
    Engine::Log::Warning(std::string("[TutorialFocusController] ") + operation + " skipped: no canvas", this);
    return false;
}

void TutorialFocusController::SetImagesActive(bool act) {
    for (auto* img :
         {&_topRectImage, &_bottomRectImage, &_centralRectImage, &_leftRectImage, &_rightRectImage})
        if (*img) (*img)->gameObject()->SetActive(act);
}

void TutorialFocusController::SetImagesColor(Engine::Color col) {
    for (auto* img :
         {&_topRectImage, &_bottomRectImage, &_centralRectImage, &_leftRectImage, &_rightRectImage})
        if (*img) (*img)->set_color(col);
}

void TutorialFocusController::SetCentralBlocks(bool blocks) {
    if (_centralRectImage) _centralRectImage->raycastTarget = blocks;
}

// Converts the rectangle's two corners to canvas space, then measures them from the canvas corners
// instead of its origin, which is taken to be the centre. On a 1920 x 1080 canvas half is (960,
// 540), so local corners (-100, -50) and (100, 50) give offsetMin (860, 490) and offsetMax (-860,
// -490). Both results are zero, meaning the full canvas, without a target or canvas.
void TutorialFocusController::OffsetsOf(Engine::Transform* target, Vector2 size, Vector2& offsetMin,
                                        Vector2& offsetMax) const {
    offsetMin = offsetMax = {};
    if (!target || !_canvasRectTransform) return;
    Vector3 p = target->position();
    Vector3 lowerLeft =
        _canvasRectTransform->InverseTransformPoint({p.x - size.x * 0.5f, p.y - size.y * 0.5f, 0});
    Vector3 upperRight =
        _canvasRectTransform->InverseTransformPoint({p.x + size.x * 0.5f, p.y + size.y * 0.5f, 0});
    Vector2 half = _canvasRectTransform->rect().size() * 0.5f;
    offsetMin = Vector2{lowerLeft.x, lowerLeft.y} + half;
    offsetMax = Vector2{upperRight.x, upperRight.y} - half;
}

// Only the position is converted; the half size is used as it is, in canvas units. On a 1920 x
// 1080 canvas, a 100 x 40 element at local (200, 0) gives offsetMin (200 - 50 + 960, 0 - 20 + 540)
// = (1110, 520) and offsetMax (200 + 50 - 960, 0 + 20 - 540) = (-710, -520).
void TutorialFocusController::OffsetsOf(RectTransform* target, Vector2& offsetMin, Vector2& offsetMax) const {
    offsetMin = offsetMax = {};
    if (!target || !_canvasRectTransform) return;
    Vector3 c3 = _canvasRectTransform->InverseTransformPoint(target->position());
    Vector2 c{c3.x, c3.y};
    Vector2 r = target->rect().size() * 0.5f;
    Vector2 half = _canvasRectTransform->rect().size() * 0.5f;
    offsetMin = c - r + half;
    offsetMax = c + r - half;
}

Promise<> TutorialFocusController::Focus(Engine::Transform* target, Vector2 size) {
    if (!Ready("Focus")) return Completed();
    if (!target) {
        Engine::Log::Error("[TutorialFocusController] Focus without a target", this);
        return Completed();
    }
    Vector2 omin, omax;
    OffsetsOf(target, size, omin, omax);
    return Focus(omin, omax);
}

Promise<> TutorialFocusController::Focus(RectTransform* target) {
    if (!Ready("Focus")) return Completed();
    if (!target) {
        Engine::Log::Error("[TutorialFocusController] Focus without a target", this);
        return Completed();
    }
    Vector2 omin, omax;
    OffsetsOf(target, omin, omax);
    return Focus(omin, omax);
}

Promise<> TutorialFocusController::Focus(FocusTarget* target) {
    // Tested here because the target is dereferenced below; the canvas check is left to the
    // overload this calls.
    if (!target) {
        Engine::Log::Error("[TutorialFocusController] Focus without a target", this);
        return Completed();
    }
    return Focus(target->transform(), target->Size());
}

// The values expect the central image to stretch over the canvas and each band to be anchored to
// its own canvas edge and stretched along it. With omin (860, 490) and omax (-860, -490), the top
// and bottom bands are 490 high over the full width, and the side bands are 860 wide and fill only
// the height between them, so the bands do not overlap.
void TutorialFocusController::SetOffsets(Vector2 omin, Vector2 omax) {
    auto place = [](const Engine::Ref<Image>& img, Vector2 lo, Vector2 hi) {
        if (!img) return;
        img->rectTransform()->set_offsetMin(lo);
        img->rectTransform()->set_offsetMax(hi);
    };
    place(_centralRectImage, omin, omax);
    place(_topRectImage, {0, omax.y}, {0, 0});
    place(_bottomRectImage, {0, 0}, {0, omin.y});
    place(_leftRectImage, {0, omin.y}, {omin.x, omax.y});
    place(_rightRectImage, {omax.x, omin.y}, {0, omax.y});
}

Promise<> TutorialFocusController::Focus(Vector2 omin, Vector2 omax) {
    if (!Ready("Focus")) return Completed();
    Engine::Ref<TutorialFocusController> self = this;
    auto sequence = Engine::Tweens::NewSequence();
    sequence->SetTarget(this);
    if (!_visible) {
        Engine::Color hidden = _visibleColor;
        hidden.a = 0;
        // Made transparent before being activated, so the frame does not flash at full strength
        // ahead of the fade.
        SetImagesColor(hidden);
        SetImagesActive(true);
        // A first focus has no earlier rectangle to slide from, so the images go straight to their
        // final place and only the colour is animated.
        SetOffsets(omin, omax);
        SetCentralBlocks(true);
        for (auto* img :
             {&_topRectImage, &_bottomRectImage, &_centralRectImage, &_leftRectImage, &_rightRectImage})
            if (*img) sequence->Join(Engine::Tweens::ToColor(img->get(), _visibleColor, kDuration));
        sequence->SetOnComplete([self] {
            if (!self) return;
            // Until this runs UnFocus returns at once and leaves the images as they are, so await
            // the fade-in before calling it.
            self->_visible = true;
            self->SetCentralBlocks(false);
        });
    } else {
        SetCentralBlocks(true);
        // Each image gets two joined tweens, one per corner. The end values below repeat the
        // layout in SetOffsets; change both together, or a moved frame will differ from a freshly
        // placed one.
        auto move = [&](const Engine::Ref<Image>& img, Vector2 lo, Vector2 hi) {
            if (!img) return;
            sequence->Join(OffsetTween(img->rectTransform(), true, lo));
            sequence->Join(OffsetTween(img->rectTransform(), false, hi));
        };
        move(_centralRectImage, omin, omax);
        move(_topRectImage, {0, omax.y}, {0, 0});
        move(_bottomRectImage, {0, 0}, {0, omin.y});
        move(_leftRectImage, {0, omin.y}, {omin.x, omax.y});
        move(_rightRectImage, {omax.x, omin.y}, {0, omax.y});
        sequence->SetOnComplete([self] {
            if (self) self->SetCentralBlocks(false);
        });
    }
    return TweenPromiseExtension::ToPromise(sequence);
}

Promise<> TutorialFocusController::UnFocus() {
    // The flag is tested first, so calling this with no frame shown completes quietly, without the
    // canvas warning.
    if (!_visible || !Ready("UnFocus")) return Completed();
    Engine::Ref<TutorialFocusController> self = this;
    SetCentralBlocks(true);
    // Only alpha changes, so the frame keeps its tint while it fades.
    Engine::Color hidden = _visibleColor;
    hidden.a = 0;
    auto sequence = Engine::Tweens::NewSequence();
    sequence->SetTarget(this);
    for (auto* img :
         {&_topRectImage, &_bottomRectImage, &_centralRectImage, &_leftRectImage, &_rightRectImage})
        if (*img) sequence->Join(Engine::Tweens::ToColor(img->get(), hidden, kDuration));
    // The images are switched off only after the fade has been seen, and clearing the flag makes
    // the next Focus place and fade in the frame afresh.
    sequence->SetOnComplete([self] {
        if (!self) return;
        self->_visible = false;
        self->SetCentralBlocks(false);
        self->SetImagesActive(false);
    });
    return TweenPromiseExtension::ToPromise(sequence);
}

}  // namespace Pigmo::Minigames::Components
