#pragma once
// The mask sets of a view, one per kind of collectible; shows the set of a type with the masks
// of the listed parts. A type without a set logs one error and shows nothing.

#include <vector>

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "rewards/views/MaskView.h"

namespace Pigmo::Rewards::Scripts::Controllers {

class MasksController : public Engine::Component {
public:
    using CollectibleType = Pigmo::Controllers::Collections::CollectibleType;

    void Initialize() { InitializeMaskViews(); }
    void InitializeMaskViews();
    Views::MaskView* GetMaskView(CollectibleType type) const;
    void SetView(CollectibleType type, const std::vector<int>& indexes);
    void SetView(CollectibleType type, int index) { SetView(type, std::vector<int>{index}); }
    void SetView(CollectibleType type) { SetView(type, std::vector<int>{}); }

    void Attach(int index);
    bool IsAllAttached() const;
    Engine::GameObject* GetMask(int index) const;
    Engine::Vector3 GetMaskPosition(int index) const;
    Views::MaskView* currentMaskView() const { return _currentMaskView; }

private:
    Views::MaskView* _currentMaskView = nullptr;
    std::vector<Views::MaskView*> _maskViews;
};

}  // namespace Pigmo::Rewards::Scripts::Controllers
