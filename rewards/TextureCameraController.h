#pragma once
// Takes the two pictures the rewards puzzle is cut from: the capture camera (an orthographic
// camera on this object, disabled between captures) sees exactly CameraSize world units and
// renders once into a new _textureSize render texture, which becomes "_MainTex" of material set
// 1 (Capture1: the silhouette) or set 2 (Capture2: the animal in colour). Both textures live
// with the component. Designer fields: _textureSize, _materials1, _materials2.

#include <string>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Component.h"

namespace Pigmo::Minigames::Rewards {

class TextureCameraController : public Engine::Component {
public:
    Engine::Vector2Int _textureSize{2048, 2048};
    std::vector<Engine::MaterialPtr> _materials1;
    std::vector<Engine::MaterialPtr> _materials2;

    const std::vector<Engine::MaterialPtr>& SharedMaterials1() const { return _materials1; }
    const std::vector<Engine::MaterialPtr>& SharedMaterials2() const { return _materials2; }
    Engine::Vector2 CameraSize() const { return _cameraSize; }

    void Initialize(Engine::Vector2 size);
    void Capture1(const std::string& name) { Capture(name, _materials1, _capture1); }
    void Capture2(const std::string& name) { Capture(name, _materials2, _capture2); }

    const Engine::RenderTexturePtr& renderTexture() const { return _renderTexture; }
    const Engine::RenderTexturePtr& capture1() const { return _capture1; }
    const Engine::RenderTexturePtr& capture2() const { return _capture2; }
    Engine::Camera* camera() const { return _camera.get(); }

private:
    void Capture(const std::string& name, const std::vector<Engine::MaterialPtr>& set,
                 Engine::RenderTexturePtr& keep);
    Engine::Ref<Engine::Camera> _camera;
    Engine::RenderTexturePtr _renderTexture, _capture1, _capture2;
    Engine::Vector2 _cameraSize;
};

}  // namespace Pigmo::Minigames::Rewards
