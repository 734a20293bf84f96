#pragma once
// "Scenes/AudioCheck": the menu music playing through the game's audio controller, muted by the
// sound switch after one second, the frames paced to real time so that a sound device written
// to a file (SDL's disk driver) lines up with the game clock. Used by the end-to-end mix check.

namespace Pigmo::App {

inline constexpr const char* kAudioCheckScene = "Scenes/AudioCheck";
void RegisterAudioCheckScene();

}  // namespace Pigmo::App
