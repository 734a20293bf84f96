#pragma once
// "Scenes/EffectsTest": clouds looping across a sky, a striped band scrolling inside its sprite, a
// vignette over the view, and a palette flower whose parts appear in color where the child taps.
// Registering it also registers the "TavoColoring" and "TavoColoringCreationConfig" asset types.

namespace Tavo::Fx::Sprites {

inline constexpr const char* kEffectsTestScene = "Scenes/EffectsTest";
void RegisterEffectsTestScene();

}  // namespace Tavo::Fx::Sprites
