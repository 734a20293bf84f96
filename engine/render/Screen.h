#pragma once
// The screen: the frame that cameras without a target draw into, sized like the window (or set
// by headless runs and tests). Resizing makes a new frame. Each app has its own screen, which
// starts at the default size.

#include "engine/render/RenderTexture.h"

namespace Engine::Screen {
inline constexpr int DefaultWidth = 1280;
inline constexpr int DefaultHeight = 720;
int width();
int height();
void SetResolution(int width, int height);
RenderTexture& frame();
const RenderTexturePtr& framePtr();
}  // namespace Engine::Screen
