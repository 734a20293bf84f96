#pragma once
// The hint hand as a scene object: a root carrying the animator and the HelpHandController, and
// a child "Picture" with the drawn hand sprite (pivot at the fingertip) that the clips pulse and
// fade. The picture and the controller come from content/components/ ("hand.json" and
// "HelpHand.controller.json"); when either is missing or broken the error is logged and the hand
// is built without a picture, or stays hidden without its poses, so a scene still opens.

#include <string>

#include "components/help/HelpHandController.h"
#include "engine/scene/Transform.h"

namespace Pigmo::Minigames::Components {

inline constexpr const char* kHelpHandTemplate = "Templates/HelpHand";
// Drawn above the play area's sprites.
inline constexpr int kHelpHandSortingOrder = 500;

HelpHandController* CreateHelpHand(Engine::Transform* parent = nullptr, const std::string& name = "HelpHand");
// Registers the hand under kHelpHandTemplate.
void RegisterHelpHandTemplate();

}  // namespace Pigmo::Minigames::Components
