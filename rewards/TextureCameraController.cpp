/*
 * Renders one camera view into a new texture and hands it to a set of materials. Initialize has to
 * come first with a positive size, because Capture otherwise logs an error and returns with the
 * materials and the kept texture unchanged.
 */
#include "rewards/TextureCameraController.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace Pigmo::Minigames::Rewards {

void TextureCameraController::Initialize(Engine::Vector2 size) {
    _cameraSize = size;
    _camera = GetComponent<Engine::Camera>();
    if (!_camera)
        Engine::Log::Error("[Rewards] " + gameObject()->name() + ": the capture object has no camera");
}

void TextureCameraController::Capture(const std::string& name, const std::vector<Engine::MaterialPtr>& set,
                                      Engine::RenderTexturePtr& keep) {
    if (!_camera || _cameraSize.x <= 0 || _cameraSize.y <= 0) {
        Engine::Log::Error("[Rewards] " + gameObject()->name() + ": capture " + name +
                           " skipped, no camera or view size");
        return;
    }
    _camera->set_aspect(_cameraSize.x / _cameraSize.y);
    // Orthographic size is half the view height: a 16 by 12 view gives size 6 and aspect 16/12, so
    // the visible width is 2 * 6 * 16/12 = 16.
    _camera->set_orthographicSize(_cameraSize.y / 2);
    int w = std::clamp(_textureSize.x, 1, 4096), h = std::clamp(_textureSize.y, 1, 4096);
    _renderTexture = Engine::RenderTexture::Create(w, h, 8, name);
    keep = _renderTexture;
    for (const auto& m : set)
        if (m) m->set_mainTexture(_renderTexture);
    _camera->set_enabled(true);
    _camera->set_targetTexture(_renderTexture);
    _camera->Render();
    _camera->set_targetTexture(nullptr);
    _camera->set_enabled(false);
}

}  // namespace Pigmo::Minigames::Rewards
