#pragma once
// One jigsaw slot: the target side of the drag-and-drop protocol, drawn as four outline sprites
// (one per side, in the side's shape) with four highlight sprites the animator shows while
// "Highlight" is set. Show and Hide complete when the animator enters "Visible" or "Hidden" on
// layer 0. Designer fields: `_outlineRoot`, `_outlineSpriteRenderers`, `_hintRoot`,
// `_hintSpriteRenderers`.

#include <array>

#include "components/input/ICollider2D_Drag.h"
#include "core/asyncs/Promise.h"
#include "engine/animation/Animator.h"
#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"

namespace Pigmo::Minigames::Rewards {

class DropController : public Engine::Component, public Components::ICollider2D_Drop {
public:
    static constexpr int kSides = 4;

    Engine::Ref<Engine::Transform> _outlineRoot;
    std::array<Engine::Ref<Engine::SpriteRenderer>, kSides> _outlineSpriteRenderers;
    Engine::Ref<Engine::Transform> _hintRoot;
    std::array<Engine::Ref<Engine::SpriteRenderer>, kSides> _hintSpriteRenderers;

    int ID() const { return _id; }
    Engine::Transform* OutlineRoot() const { return _outlineRoot.get(); }
    Engine::Transform* HintRoot() const { return _hintRoot.get(); }
    const std::array<Engine::Ref<Engine::SpriteRenderer>, kSides>& OutlineSpriteRenderers() const {
        return _outlineSpriteRenderers;
    }
    const std::array<Engine::Ref<Engine::SpriteRenderer>, kSides>& HintSpriteRenderers() const {
        return _hintSpriteRenderers;
    }

    void Initialize(int id);
    void DeInitialize() {}

    bool HintVisible() const;
    void SetHintVisible(bool visible);

    Tavo::Core::Asyncs::Promise<> Show();
    Tavo::Core::Asyncs::Promise<> Hide();

    void OnPointerDrop(Components::ICollider2D_Drag*) override {}

private:
    int _id = -1;
    Engine::Ref<Engine::Animator> _animator;
};

// Shared by pieces and slots: sets "Visible" and waits for the state it leads to; an object
// without an animator completes at once (and says so), since nothing would ever enter a state.
namespace Detail {
Tavo::Core::Asyncs::Promise<> SetVisible(Engine::Animator* animator, bool visible, bool instant,
                                         const Engine::Object* sender);
}

}  // namespace Pigmo::Minigames::Rewards
