/*
 * Start pairs each child with a random speed at the same index, and Update moves each child by its
 * own speed through Wrap.
 */
#include "shell/mainmenu/SkyController.h"

#include <cmath>

#include "engine/app/Time.h"
#include "engine/scene/Transform.h"

namespace Pigmo::MainMenu {

void SkyController::Start() {
    _childTransforms.clear();
    _velocity.clear();
    for (int i = 0; i < transform()->childCount(); ++i) {
        _childTransforms.emplace_back(transform()->GetChild(i));
        _velocity.push_back(_velocityRange.Random());
    }
}

Engine::Vector3 SkyController::Wrap(Engine::Vector3 local, float v, float dt, Engine::Vector2 size) {
    float w = size.x, h = size.y;
    if (!(w > 0) || !(h > 0)) return {local.x, local.y, 0};
    // fmod keeps the sign of its input, so adding w and reducing again covers negative values too.
    // With w 40.5, x 20, v 2 and dt 0.5, 41.25 becomes 0.75, then -19.5.
    float x = std::fmod(std::fmod(w / 2 + local.x + v * dt, w) + w, w) - w / 2;
    float y = std::fmod(std::fmod(h / 2 + local.y, h) + h, h) - h / 2;
    return {x, y, 0};
}

void SkyController::Update() {
    float dt = Engine::Time::deltaTime();
    for (size_t i = 0; i < _childTransforms.size(); ++i)
        if (auto& t = _childTransforms[i])
            t->set_localPosition(Wrap(t->localPosition(), _velocity[i], dt, _size));
}

}  // namespace Pigmo::MainMenu
