#pragma once
// Screenshots: the whole composited frame, or one camera's own pixels, as an image with rows
// top-down, and PNG files written atomically. Works the same headless and with a window.

#include <filesystem>

#include "engine/image/Image.h"

namespace Engine {

class Camera;
class Texture;

namespace Screenshot {
// The screen as it stands after compositing any pending change.
Image CaptureScreen();
// What `camera` alone draws: its target after a render, or for a screen camera a render into a
// temporary target of the screen's size.
Image CaptureCamera(Camera& camera);
void WritePng(const Image& image, const std::filesystem::path& path);
void WritePng(const Texture& texture, const std::filesystem::path& path);
}  // namespace Screenshot

}  // namespace Engine
