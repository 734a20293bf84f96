/*
 * Show stores the part and the animator before it calls the virtual OnShowing, so overrides can
 * rely on both being set.
 */
#include "rewards/states/StateBase.h"

namespace Pigmo::Minigames::Rewards::States {

void StateBase::Show(PartPtr part) {
    if (isShown) return;
    collectiblePartConfig = std::move(part);
    animator = GetComponent<Engine::Animator>();
    isShown = true;
    OnShowing();
}

void StateBase::OnShowing() {
    if (root) root->SetActive(true);
}

void StateBase::Hide() {
    if (root) root->SetActive(false);
}

}  // namespace Pigmo::Minigames::Rewards::States
