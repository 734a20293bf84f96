#pragma once
// The games that close a variant level, beside the moved-aside picture.
// - The counting game (CandyCounterController on the numbers template's root): a row of empty
//   circles (NumberClickController) pops up; each tap turns one into a candy, says the next number
//   and counts the big number beside the row up. Taps while the number changes are dropped.
// - The shape game (ShapesController on the shapes template's root): outlines of the level's
//   shape (ShapeClickController) pop up; each tap turns one into an object and says the shape.
// A slot counts once: its collider goes off when tapped. With the tutorial the hand taps on the
// first slot until the first tap.
// Designer fields are the public `_` members.

#include <any>
#include <functional>
#include <vector>

#include "components/help/HelpHandController.h"
#include "components/input/Collider2D_Button.h"
#include "components/objects/BaseObject.h"
#include "core/asyncs/PromiseCompletionSource.h"
#include "engine/render/SpriteRenderer.h"
#include "shell/controllers/audio/AudioControllerBase.h"

namespace Pigmo::Minigames::AppliqueColoring {

using ClickHandler = std::function<void(const std::any&)>;

class NumberClickController : public Components::BaseObject {
public:
    Engine::Ref<Engine::SpriteRenderer> _candySpriteRenderer;
    Engine::Ref<Engine::SpriteRenderer> _circleSpriteRenderer;

    static constexpr float kGrowSeconds = 0.5f;

    void Initialize(Engine::SpritePtr sprite, ClickHandler click);
    [[nodiscard]] Tavo::Core::Asyncs::Promise<> Show();
    [[nodiscard]] Tavo::Core::Asyncs::Promise<> ShowCandy();
    Components::Collider2D_Button* Button() const { return _button.get(); }

private:
    Engine::Ref<Components::Collider2D_Button> _button;
    Engine::Vector3 _initialScale{1, 1, 1};
    Engine::EventConnection _click;
};

class CandyCounterController : public Engine::Component {
public:
    std::vector<Engine::SpritePtr> _candySprites;
    std::vector<Engine::SpritePtr> _numberSprites;
    Engine::Ref<Engine::Transform> _numberTransform;
    Engine::Ref<Engine::SpriteRenderer> _numberSpriteRenderer;

    static constexpr float kSlotGapSeconds = 0.1f;
    static constexpr float kNumberSeconds = 0.5f;
    static constexpr float kPulseHalfSeconds = 0.125f;
    static constexpr float kPulseScale = 1.1f;

    Engine::Event<float> OnCompletionChange;

    void Inject(Engine::DiContainer& container) override;
    void Initialize(Components::HelpHandController* hand, std::vector<Controllers::Audio::AudioConfigPtr> numbers);
    [[nodiscard]] Tavo::Core::Asyncs::Promise<> Show();
    [[nodiscard]] Tavo::Core::Asyncs::Promise<> Run(bool tutorial);
    [[nodiscard]] Tavo::Core::Asyncs::Promise<> IncreaseNumber();
    void NumberClick(const std::any& obj);

    const std::vector<Engine::Ref<NumberClickController>>& Slots() const { return _numberClickControllers; }
    int SpriteIndex() const { return _spriteIndex; }
    bool Waiting() const { return bool(_clickSource); }

private:
    std::vector<Engine::Ref<NumberClickController>> _numberClickControllers;
    Tavo::Core::Asyncs::PromiseCompletionSource<NumberClickController*> _clickSource;
    std::vector<Controllers::Audio::AudioConfigPtr> _numberAudioConfigs;
    Engine::Ref<Components::HelpHandController> _helpHandController;
    int _spriteIndex = 0;
    Engine::Ref<Controllers::Audio::AudioControllerBase> _audioController;
};

class ShapeClickController : public Components::BaseObject {
public:
    Engine::Ref<Engine::SpriteRenderer> _objectSpriteRenderer;
    Engine::Ref<Engine::SpriteRenderer> _shapeSpriteRenderer;

    static constexpr float kGrowSeconds = 0.5f;

    void Initialize(ClickHandler click);
    [[nodiscard]] Tavo::Core::Asyncs::Promise<> Show();
    [[nodiscard]] Tavo::Core::Asyncs::Promise<> ShowObject();
    Components::Collider2D_Button* Button() const { return _button.get(); }

private:
    Engine::Ref<Components::Collider2D_Button> _button;
    Engine::Vector3 _initialScale{1, 1, 1};
    Engine::EventConnection _click;
};

class ShapesController : public Engine::Component {
public:
    static constexpr float kSlotGapSeconds = 0.1f;

    Engine::Event<float> OnCompletionChange;

    void Inject(Engine::DiContainer& container) override;
    void Initialize(Components::HelpHandController* hand, Controllers::Audio::AudioConfigPtr sound);
    [[nodiscard]] Tavo::Core::Asyncs::Promise<> Show();
    [[nodiscard]] Tavo::Core::Asyncs::Promise<> Run(bool tutorial);
    void ShapeClick(const std::any& obj);

    const std::vector<Engine::Ref<ShapeClickController>>& Slots() const { return _shapeClickControllers; }
    bool Waiting() const { return bool(_clickSource); }

private:
    std::vector<Engine::Ref<ShapeClickController>> _shapeClickControllers;
    Tavo::Core::Asyncs::PromiseCompletionSource<ShapeClickController*> _clickSource;
    Engine::Ref<Components::HelpHandController> _helpHandController;
    Controllers::Audio::AudioConfigPtr _audioConfig;
    Engine::Ref<Controllers::Audio::AudioControllerBase> _audioController;
};

}  // namespace Pigmo::Minigames::AppliqueColoring
