#pragma once
// The focus frame as UI objects: a full-canvas "TutorialFocus" object with the controller and the
// five images anchored as the controller expects (central to the whole canvas, top and bottom to
// their edges at full width, left and right to theirs at full height). The bands are plain and
// take the touches outside the focused rectangle while the frame shows; the
// central image is a frame whose middle is clear with rounded, softly shaded corners, so the
// focused element shows through inside a soft window. Added last under the canvas, it draws over
// the elements before it.

#include "components/tutorial/TutorialFocusController.h"
#include "engine/scene/Transform.h"

namespace Pigmo::Minigames::Components {

TutorialFocusController* CreateTutorialFocus(Engine::Transform* canvas,
                                             Engine::Color visibleColor = {0, 0, 0, 0.7f});
// The central image's picture: opaque corners rounded off a clear middle.
Engine::SpritePtr FocusWindowSprite();

}  // namespace Pigmo::Minigames::Components
