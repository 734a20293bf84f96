#pragma once
// Shows the reward part view (world objects on their own layer, near the world origin, which the
// centring of the part view needs) on the reward window's button: a camera that sees only that
// layer renders into a small texture shown by the button's picture. The camera runs only while
// the picture is on screen and the part view shows its content, and is framed on the shown mask,
// so a part of any mask set fills the picture. Designer fields: _camera, _picture, _partView.

#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "rewards/views/RewardPartView.h"

namespace Pigmo::Minigames::Rewards {

// The layer of the part view's objects; the scene's other cameras leave it out.
inline constexpr int kRewardPreviewLayer = 9;

class RewardPreview : public Engine::Component {
public:
    Engine::Ref<Engine::Camera> _camera;
    Engine::Ref<Engine::UI::RawImage> _picture;
    Engine::Ref<Pigmo::Rewards::Scripts::Views::RewardPartView> _partView;
    int _textureSize = 512;
    float _margin = 1.06f;

    void Awake() override;
    void LateUpdate() override;
    const Engine::RenderTexturePtr& texture() const { return _texture; }

private:
    Engine::RenderTexturePtr _texture;
};

}  // namespace Pigmo::Minigames::Rewards
