#pragma once
// One mask set: the sprite masks and sprite renderers under the view, mask k and renderer k (in
// hierarchy order) belonging to the part with index k. UpdateView shows only the listed parts.
// Indexes outside the set are ignored with a warning. Designer field: _collectibleType.

#include <vector>

#include "engine/math/Vector.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "shell/collections/CollectibleConfigs.h"

namespace Pigmo::Rewards::Scripts::Views {

class MaskView : public Engine::Component {
public:
    Controllers::Collections::CollectibleType _collectibleType =
        Controllers::Collections::CollectibleType::Default;
    Controllers::Collections::CollectibleType CollectibleType() const { return _collectibleType; }

    void Initialize();
    void SetActive(bool active);
    void InitializeMasks();
    void UpdateView(const std::vector<int>& indexes);
    void Attach(int index);
    bool IsAllAttached() const;
    Engine::GameObject* GetMask(int index) const;
    // The mask's world position times 1.1, coordinate by coordinate.
    Engine::Vector3 GetMaskPosition(int index) const;

    const std::vector<Engine::SpriteMask*>& masks() const { return _masks; }
    const std::vector<Engine::SpriteRenderer*>& spriteRenderers() const { return _spriteRenderers; }

private:
    bool Valid(int index) const;
    std::vector<Engine::SpriteMask*> _masks;
    std::vector<Engine::SpriteRenderer*> _spriteRenderers;
};

}  // namespace Pigmo::Rewards::Scripts::Views
