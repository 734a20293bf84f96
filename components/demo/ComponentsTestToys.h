#pragma once
// The toys of the components test scene: small objects that answer the input surfaces the way a
// minigame's pieces would, each showing what happened to it (a pop, a tint, a turn).

#include <vector>

#include "components/input/ICollider2D_Drag.h"
#include "components/input/ICollider2D_MultiDrop.h"
#include "components/input/ICollider2D_Touch.h"
#include "components/input/ICollider2D_Track.h"
#include "engine/math/Color.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"

namespace Pigmo::Minigames::Components::Demo {

// A sticker of the palette or one stuck on the board; a toy that is carried about.
class DemoSticker : public Engine::Component, public ICollider2D_Drag {
public:
    bool onBoard = false;
    void OnPointerBeginDrag() override;
    void OnPointerDragBeforeCancel(bool) override {}
    void OnPointerDragCancel(bool) override;
    void OnPointerDragBeforeComplete(ICollider2D_Drop*) override {}
    void OnPointerDragComplete(ICollider2D_Drop*) override;
};

// The sticker board: it bounces a little when something lands on it.
class DemoBoard : public Engine::Component, public ICollider2D_Drop {
public:
    void OnPointerDrop(ICollider2D_Drag*) override;
};

// A shelf with slots side by side: an object dropped near an empty slot takes it.
class DemoShelf : public Engine::Component, public ICollider2D_MultiDrop {
public:
    std::vector<Engine::Ref<Engine::Transform>> slots;
    std::vector<bool> filled;
    float reach = 0.8f;
    Engine::Transform* GetTransform(Engine::Vector2 pos) override;
    void OnPointerDrop(ICollider2D_Drag*) override;
};

// A bubble that pops when touched and grows back a moment later.
class DemoBubble : public Engine::Component, public ICollider2D_Touch {
public:
    int pops = 0;
    void OnPointerTouch() override;

private:
    bool _popping = false;
};

// A knob pushed along its track; it turns green at the end.
class DemoKnob : public Engine::Component, public ICollider2D_Track {
public:
    TrackData track{nullptr, nullptr};
    bool completed = false;
    const TrackData* GetTrackData() const override { return &track; }
    void OnPointerTrackBegin(float) override;
    void OnPointerTrack(float) override {}
    void OnPointerTrackEnd(float) override;
    void OnPointerTrackComplete() override;
};

}  // namespace Pigmo::Minigames::Components::Demo
