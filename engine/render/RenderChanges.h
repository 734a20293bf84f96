#pragma once
// One counter bumped by every change that can alter what is on screen (renderers, materials,
// textures, cameras); with Transform::ChangeStamp it tells the window host whether a frame
// needs compositing at all.

#include <cstdint>

namespace Engine::RenderChanges {
uint64_t Stamp();
void Mark();
}  // namespace Engine::RenderChanges
