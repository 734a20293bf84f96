#pragma once
// The traced character: the root of a write template. It shows its strokes one after another,
// waits until each is traced, pops and hides it, and reports the share of traced strokes. With
// the tutorial on, the hint hand draws the first stroke's path until the child moves the handle.
// A stroke that the child completes while it is still being shown ends its wait at once.
// Designer field: `_popSound`.

#include <vector>

#include "applique/tracing/CharacterPartController.h"
#include "components/help/HelpHandController.h"
#include "components/objects/AnimatedObject.h"
#include "core/asyncs/PromiseCompletionSource.h"
#include "shell/controllers/audio/AudioControllerBase.h"

namespace Pigmo::Minigames::AppliqueColoring {

class CharacterWriteController : public Components::AnimatedObject {
public:
    Controllers::Audio::AudioConfigPtr _popSound;

    static constexpr float kStrokeShowSeconds = 0.5f;

    Engine::Event<float> OnCompletionChange;

    void Inject(Engine::DiContainer& container) override;
    // args[0]: the HelpHandController (or none).
    void Initialize(std::span<const std::any> args) override;
    [[nodiscard]] Tavo::Core::Asyncs::Promise<> WaitFinishAll(bool tutorial);
    void PartUpdate(CharacterPartController* part);
    void PartFinish(CharacterPartController* part);

    const std::vector<Engine::Ref<CharacterPartController>>& Parts() const { return _letterPartControllers; }
    bool Waiting() const { return bool(_partFinish); }

private:
    Engine::Ref<Controllers::Audio::AudioControllerBase> _audioController;
    Engine::Ref<Components::HelpHandController> _helpHandController;
    std::vector<Engine::Ref<CharacterPartController>> _letterPartControllers;
    Tavo::Core::Asyncs::PromiseCompletionSource<CharacterPartController*> _partFinish;
    std::vector<std::unique_ptr<Tavo::Game::LearnWrite::Subscription<CharacterPartController*>>> _subscriptions;
};

}  // namespace Pigmo::Minigames::AppliqueColoring
