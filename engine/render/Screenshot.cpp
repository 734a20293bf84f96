/*
 * Takes images by rendering first and then reading the pixels back. A camera that has no target of
 * its own borrows a temporary one for a single render.
 */
#include "engine/render/Screenshot.h"

#include "engine/app/App.h"
#include "engine/image/ImageCodec.h"
#include "engine/platform/Files.h"
#include "engine/render/Camera.h"
#include "engine/render/Rendering.h"
#include "engine/render/Screen.h"

namespace Engine {

Image Screenshot::CaptureScreen() {
    // Without a current Rendering the frame is read as it stands.
    if (Rendering* r = Rendering::Current()) r->CompositeScreen();
    return Screen::frame().ToImage();
}

Image Screenshot::CaptureCamera(Camera& camera) {
    if (camera.targetTexture()) {
        camera.Render();
        return camera.targetTexture()->ToImage();
    }
    auto temp = RenderTexture::Create(Screen::width(), Screen::height(), 0, "Screenshot");
    camera.set_targetTexture(temp);
    try {
        camera.Render();
    } catch (...) {
        // The camera must go back to drawing into the screen even when the render throws, or it
        // would keep drawing into the temporary target.
        camera.set_targetTexture(nullptr);
        throw;
    }
    camera.set_targetTexture(nullptr);
    return temp->ToImage();
}

void Screenshot::WritePng(const Image& image, const std::filesystem::path& path) {
    // Level 3: screenshots are written while the game runs, so speed beats size.
    Files::WriteAllBytes(path, ImageCodec::EncodePng(image, 3));
}

void Screenshot::WritePng(const Texture& texture, const std::filesystem::path& path) {
    WritePng(texture.ToImage(), path);
}

}  // namespace Engine
