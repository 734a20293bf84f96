/*
 * Drives a slot's animator flags and holds the visibility helper that pieces use too. Initialize
 * fetches the animator; until then Show and Hide take the helper's path without one, and hint
 * changes are ignored.
 */
#include "rewards/jigsaw/DropController.h"

#include "core/asyncs/AnimatorExtension.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace Pigmo::Minigames::Rewards {

using Tavo::Core::Asyncs::Promise;

namespace Detail {
Promise<> SetVisible(Engine::Animator* animator, bool visible, bool instant, const Engine::Object* sender) {
    const char* state = visible ? "Visible" : "Hidden";
    if (!animator) {
        Engine::Log::Warning(std::string("[Rewards] no animator to enter \"") + state + "\"; done at once",
                             sender);
        // A promise fulfilled before it is returned lets an awaiting caller go straight on.
        auto done = Promise<>::Create();
        done.SetResult();
        return done;
    }
    // The flag is set even for an instant change, so the animator's parameter agrees with the
    // state it is made to play.
    animator->SetBool("Visible", visible);
    if (instant) {
        // Straight to the end of the state: nothing left to play.
        animator->Play(state, 0, 1);
        auto done = Promise<>::Create();
        done.SetResult();
        return done;
    }
    return Tavo::Core::Asyncs::AnimatorExtension::WaitStateEnterAsync(animator, state, 0);
}
}  // namespace Detail

void DropController::Initialize(int id) {
    _id = id;
    _animator = GetComponent<Engine::Animator>();
}

bool DropController::HintVisible() const { return _animator && _animator->GetBool("Highlight"); }

void DropController::SetHintVisible(bool visible) {
    if (_animator) _animator->SetBool("Highlight", visible);
}

Promise<> DropController::Show() { return Detail::SetVisible(_animator.get(), true, false, this); }
Promise<> DropController::Hide() { return Detail::SetVisible(_animator.get(), false, false, this); }

}  // namespace Pigmo::Minigames::Rewards
