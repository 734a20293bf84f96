#include "rewards/RewardPreview.h"

#include <algorithm>

#include "engine/render/SpriteMask.h"
#include "engine/scene/GameObject.h"

namespace Pigmo::Minigames::Rewards {

void RewardPreview::Awake() {
    _texture = Engine::RenderTexture::Create(_textureSize, _textureSize, 0, "RewardPreview");
    if (_picture) _picture->set_texture(_texture);
    if (_camera) {
        _camera->set_targetTexture(_texture);
        _camera->set_aspect(1);
        _camera->set_enabled(false);
    }
}

void RewardPreview::LateUpdate() {
    if (!_camera || !_picture || !_partView) return;
    Engine::Transform* view = _partView->transform();
    bool content = view->childCount() > 0 && view->GetChild(0)->gameObject()->activeInHierarchy();
    bool shown = content && _picture->gameObject()->activeInHierarchy();
    _picture->set_enabled(content);
    _camera->set_enabled(shown);
    if (!shown) return;
    // Frame the shown mask (the first active one under the view).
    for (auto* mask : view->gameObject()->GetComponentsInChildren<Engine::SpriteMask>(false)) {
        Engine::Bounds b = mask->bounds();
        Engine::Vector3 c = b.center;
        _camera->transform()->set_position({c.x, c.y, _camera->transform()->position().z});
        _camera->set_orthographicSize(std::max(b.extents.x, b.extents.y) * _margin);
        break;
    }
}

}  // namespace Pigmo::Minigames::Rewards
