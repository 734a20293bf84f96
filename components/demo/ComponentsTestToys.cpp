/*
 * Gives the test pieces their answers to the input surfaces, mostly as short tweens on their own
 * transform. Two of them also keep state that matters: the shelf reserves a slot when asked for
 * one, and the bubble ignores touches until it has grown back.
 */
#include "components/demo/ComponentsTestToys.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

namespace Pigmo::Minigames::Components::Demo {

using Engine::Vector3;

namespace {
// Replaces the renderer's colour instead of blending with the old one.
void Tint(Engine::Component* c, Engine::Color color) {
    for (auto* r : c->gameObject()->GetComponentsInChildren<Engine::SpriteRenderer>()) r->set_color(color);
}
}  // namespace

void DemoSticker::OnPointerBeginDrag() {}

void DemoSticker::OnPointerDragCancel(bool) {}

void DemoSticker::OnPointerDragComplete(ICollider2D_Drop*) {}

void DemoBoard::OnPointerDrop(ICollider2D_Drag*) {
    Engine::Tweens::PunchScale(transform(), {0.04f, 0.04f, 0}, 0.3f);
}

// Takes the nearest empty slot by horizontal distance alone, strictly within reach, or null. With
// slots at -1.4, 0 and 1.4, a drop at 0.9 takes the right one (0.5 away); if that is filled, the
// middle at 0.9 is out of reach.
Engine::Transform* DemoShelf::GetTransform(Engine::Vector2 pos) {
    int best = -1;
    float bestDistance = reach;
    for (size_t i = 0; i < slots.size(); ++i) {
        if (!slots[i] || filled[i]) continue;
        Vector3 p = slots[i]->position();
        float d = std::abs(p.x - pos.x);
        if (d < bestDistance) {
            best = int(i);
            bestDistance = d;
        }
    }
    if (best < 0) return nullptr;
    // The slot is reserved by the asking itself, so a second call with the same position does not
    // return it again.
    filled[size_t(best)] = true;
    return slots[size_t(best)].get();
}

void DemoShelf::OnPointerDrop(ICollider2D_Drag*) {
    Engine::Tweens::PunchPosition(transform(), {0, -0.08f, 0}, 0.3f);
}

void DemoBubble::OnPointerTouch() {
    // Stays blocked for 0.08 + 0.12 + 1.2 + 0.35 = 1.75 seconds, until the last tween ends. Each
    // stage tests self, since the bubble may be destroyed in between.
    if (_popping) return;
    _popping = true;
    ++pops;
    Engine::Ref<DemoBubble> self = this;
    Engine::Tweens::Scale(transform(), Vector3{1.35f, 1.35f, 1}, 0.08f)->SetOnComplete([self] {
        if (!self) return;
        Engine::Tweens::Scale(self->transform(), Vector3{0, 0, 1}, 0.12f)->SetOnComplete([self] {
            if (!self) return;
            Engine::Tweens::Scale(self->transform(), Vector3{1, 1, 1}, 0.35f)
                ->SetDelay(1.2f)
                ->SetEase(Engine::Ease::OutBack)
                ->SetOnComplete([self] {
                    if (self) self->_popping = false;
                });
        });
    });
}

void DemoKnob::OnPointerTrackBegin(float) { Engine::Tweens::PunchScale(transform(), {0.2f, 0.2f, 0}, 0.2f); }

void DemoKnob::OnPointerTrackEnd(float) {
    Engine::Tweens::PunchScale(transform(), {-0.15f, -0.15f, 0}, 0.25f);
}

void DemoKnob::OnPointerTrackComplete() {
    completed = true;
    Tint(this, Engine::Color(0.55f, 0.9f, 0.45f, 1));
    Engine::Tweens::PunchScale(transform(), {0.35f, 0.35f, 0}, 0.5f);
}

}  // namespace Pigmo::Minigames::Components::Demo
