/*
 * The default set-up ignores its arguments, and the on/off switch acts on the whole game object.
 */
#include "components/objects/BaseObject.h"

#include "engine/scene/GameObject.h"

namespace Pigmo::Minigames::Components {

void BaseObject::Initialize(std::span<const std::any>) {}

void BaseObject::SetActive(bool active) { gameObject()->SetActive(active); }

}  // namespace Pigmo::Minigames::Components
