#pragma once
// The applique painter: the shared painter with one more rule, a per-level list of regions that
// cannot be painted. The list holds region codes counted from the top (code = 255 - region value),
// so entry 0 blocks the region of value 255. No stroke begins on a blocked region.
// The saved picture and its preview both show the painting with the outline and the extra
// objects (the placed stickers): the applique picture is never painted on again, it is the
// finished work the section shows.
// Designer fields: `_audioConfig`, `_decorRootTransform`, `_alphaTexture`, `_renderTexture`
// (kept for the scene's designer; no operation reads them).

#include <memory>

#include "applique/configs/AppliqueColoringConfigs.h"
#include "coloring/painter/PaintController.h"

namespace Pigmo::Minigames::AppliqueColoring {

class PaintControllerApplique : public Coloring::PaintController {
public:
    std::shared_ptr<AppliqueColoringAudioConfig> _audioConfig;
    Engine::Transform* _decorRootTransform = nullptr;
    Engine::TexturePtr _alphaTexture;
    Engine::RenderTexturePtr _renderTexture;

    std::shared_ptr<AppliqueColoringLevelConfig> Level() const {
        return std::dynamic_pointer_cast<AppliqueColoringLevelConfig>(PaintController::Level());
    }

    void Initialize(std::shared_ptr<Coloring::ColoringLevelConfig> level) override;
    bool CheckSkipList(int maskidx) const;
    [[nodiscard]] Tavo::Core::Asyncs::Promise<> Save(std::string folder) override;

private:
    Engine::EventConnection _skipConnection;
    bool _subscribed = false;
};

}  // namespace Pigmo::Minigames::AppliqueColoring
