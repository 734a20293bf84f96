#pragma once
// "Scenes/ComponentsTest": one of each minigame component on screen, in cells, to try with a
// finger or the mouse. First a tutorial step: the hint hand taps on a candy button and the focus
// frame dims everything around it; a tap on the candy pops it, and the hand and the frame go.
// Then: stickers stuck on a board from a palette (the clone surface), fruit on a shelf of slots
// (the multi-slot surface), a cat cycling its animations with its cry on its sound event (tap it
// to start over), a knob pushed along a track, toys dragged freely, bubbles popped by touch, a
// windmill turned by swipes, a pad that shows the finger, flowers planted from a seed bag and a
// watering can put into pots (the stand-alone draggables), and a dog on the user interface.

namespace Pigmo::Minigames::Components {

inline constexpr const char* kComponentsTestScene = "Scenes/ComponentsTest";

void RegisterComponentsTestScene();

}  // namespace Pigmo::Minigames::Components
