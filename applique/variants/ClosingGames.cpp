/*
 * Runs two tap games built the same way: a controller collects its slots, pops them up and then
 * loops over taps, while each slot animates its own change. The order of calls is Initialize,
 * Show, Run. Run creates `_clickSource` and suspends; a tapped slot's button hands the slot's
 * reference to the controller's click handler, which completes the source with that slot and so
 * resumes Run. A tap that finds no source is dropped, which keeps out taps made before Run starts.
 */
#include "applique/variants/ClosingGames.h"

#include "core/asyncs/Timeline.h"
#include "core/asyncs/TweenPromiseExtension.h"
#include "core/collections/ListExtension.h"
#include "engine/di/DiContainer.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"

namespace Pigmo::Minigames::AppliqueColoring {

namespace Asyncs = Tavo::Core::Asyncs;

namespace {
// any_cast needs the exact stored type, so the argument must hold an Engine::Ref<T>; a raw T* or
// another slot type gives null.
template <class T>
T* SlotOf(const std::any& obj) {
    if (auto* p = std::any_cast<Engine::Ref<T>>(&obj)) return p->get();
    return nullptr;
}

// Connects a slot's button to the handler. The old button is unsubscribed before `button` is
// overwritten, because `connection` belongs to it; otherwise a repeated set-up could report one
// tap twice. `self` is what the handler later gets back to tell which slot was tapped.
void SetUpButton(Components::BaseObject* slot, Engine::Ref<Components::Collider2D_Button>& button,
                 Engine::EventConnection& connection, ClickHandler click, std::any self) {
    if (auto* old = button.get()) old->PointerClick.Unsubscribe(connection);
    button = slot->GetComponent<Components::Collider2D_Button>();
    if (auto* b = button.get()) {
        b->Initialize();
        connection = b->PointerClick.Subscribe(std::move(click));
        b->CallbackArg = std::move(self);
    }
}

// This is a plain function, not a coroutine, so the scale drops to zero during the call itself. A
// caller can activate an object and call this right after without the full-size object showing
// first. OutBack overshoots `to` a little before settling on it.
Asyncs::Promise<> Grow(Engine::Transform* t, Engine::Vector3 to, float seconds) {
    t->set_localScale({});
    return Asyncs::TweenPromiseExtension::ToPromise(
        Engine::Tweens::Scale(t, to, seconds)->SetEase(Engine::Ease::OutBack));
}
}  // namespace

// --- counting game ---

void NumberClickController::Initialize(Engine::SpritePtr sprite, ClickHandler click) {
    SetUpButton(this, _button, _click, std::move(click), std::any(Engine::Ref<NumberClickController>(this)));
    if (auto* candy = _candySpriteRenderer.get()) {
        candy->set_sprite(std::move(sprite));
        candy->gameObject()->SetActive(false);
        candy->transform()->set_localScale({});
    }
    if (auto* circle = _circleSpriteRenderer.get()) {
        circle->gameObject()->SetActive(true);
        circle->transform()->set_localScale({1, 1, 1});
    }
    // Taken here because Show sets the scale to zero and needs this value as the size to grow back
    // to.
    _initialScale = transform()->localScale();
}

Asyncs::Promise<> NumberClickController::Show() { return Grow(transform(), _initialScale, kGrowSeconds); }

// The collider goes off before the tweens start, so a second tap during the change cannot count.
// The candy grows from the zero scale set in Initialize while the circle shrinks; both start at 0
// and take 0.5 s, and the promise covers both.
Asyncs::Promise<> NumberClickController::ShowCandy() {
    if (auto* b = _button.get())
        if (auto* c = b->Collider()) c->set_enabled(false);
    auto* candy = _candySpriteRenderer.get();
    auto* circle = _circleSpriteRenderer.get();
    if (candy) candy->gameObject()->SetActive(true);
    if (circle) circle->gameObject()->SetActive(true);
    auto seq = Engine::Tweens::NewSequence();
    if (candy) seq->Insert(0, Engine::Tweens::Scale(candy->transform(), 1.0f, kGrowSeconds));
    if (circle) seq->Insert(0, Engine::Tweens::Scale(circle->transform(), 0.0f, kGrowSeconds));
    Engine::Ref<Engine::SpriteRenderer> circleRef = circle;
    seq->SetOnComplete([circleRef] {
        if (circleRef) circleRef->gameObject()->SetActive(false);
    });
    return Asyncs::TweenPromiseExtension::ToPromise(seq);
}

void CandyCounterController::Inject(Engine::DiContainer& container) {
    _audioController = container.TryResolve<Controllers::Audio::AudioControllerBase>();
}

void CandyCounterController::Initialize(Components::HelpHandController* hand,
                                        std::vector<Controllers::Audio::AudioConfigPtr> numbers) {
    _helpHandController = hand;
    _numberAudioConfigs = std::move(numbers);
    _numberClickControllers.clear();
    for (auto* slot : gameObject()->GetComponentsInChildren<NumberClickController>()) _numberClickControllers.emplace_back(slot);
    _spriteIndex = 0;
    if (auto* t = _numberTransform.get()) {
        t->gameObject()->SetActive(false);
        t->set_localScale({});
    }
    if (auto* r = _numberSpriteRenderer.get(); r && !_numberSprites.empty()) r->set_sprite(_numberSprites[0]);
    // Picked once outside the loop, so the whole row shows the same candy.
    Engine::SpritePtr candy = Tavo::Core::Collections::ListExtension::GetRandom(_candySprites);
    for (auto& slot : _numberClickControllers) {
        slot->gameObject()->SetActive(false);
        slot->Initialize(candy, [this](const std::any& obj) { NumberClick(obj); });
    }
}

// Starts the slots 0.1 s apart without waiting for each to grow. With five slots they start at 0,
// 0.1, 0.2, 0.3 and 0.4 s; Show ends at about 0.5 s, while the last slot still grows until about
// 0.9 s.
Asyncs::Promise<> CandyCounterController::Show() {
    for (auto& slot : _numberClickControllers) {
        if (!slot) continue;
        slot->gameObject()->SetActive(true);
        (void)slot->Show();
        co_await Asyncs::Timeline::Delay(kSlotGapSeconds);
    }
}

// Handles one tap per round. The source is empty from the tap until IncreaseNumber ends, so a tap
// in that time is dropped; the slot it hit keeps its collider and can be tapped again later.
// Progress is raised only after the number has changed: with four slots, 0.25 follows the first
// change. The tutorial hint points at slot 0, but a tap on another slot counts too.
Asyncs::Promise<> CandyCounterController::Run(bool tutorial) {
    const int count = int(_numberClickControllers.size());
    for (int tapped = 0; tapped < count;) {
        if (tutorial)
            if (auto* hand = _helpHandController.get(); hand && _numberClickControllers[0]) {
                hand->SetPosition1(_numberClickControllers[0]->transform()->position());
                hand->StartTap(false);
            }
        _clickSource = Asyncs::PromiseCompletionSource<NumberClickController*>::Create();
        auto wait = _clickSource.promise();
        NumberClickController* slot = co_await wait;
        _clickSource = {};
        if (tutorial) {
            tutorial = false;
            if (auto* hand = _helpHandController.get()) hand->StopTap(false);
        }
        // `tapped` is still the count before this tap, so the first tap plays entry 0. A missing
        // entry is silent and the round goes on.
        if (auto* audio = _audioController.get(); audio && size_t(tapped) < _numberAudioConfigs.size())
            if (const auto& sound = _numberAudioConfigs[size_t(tapped)]) audio->Play(sound);
        if (slot) (void)slot->ShowCandy();
        co_await IncreaseNumber();
        ++tapped;
        OnCompletionChange.Raise(float(tapped) / float(count));
    }
}

// The number object's active flag tells the first call from later ones. The first call shows
// sprite 0 and grows it in 0.5 s, leaving `_spriteIndex` at 0. Each later call scales up to 1.1,
// swaps the sprite at the peak after 0.125 s and is back at 1 after 0.25 s. The third call thus
// moves the index from 1 to 2 and shows sprite 2. Past the last sprite the index still rises but
// the picture stays.
Asyncs::Promise<> CandyCounterController::IncreaseNumber() {
    auto* t = _numberTransform.get();
    if (!t) co_return;
    if (!t->gameObject()->activeSelf()) {
        t->gameObject()->SetActive(true);
        if (auto* r = _numberSpriteRenderer.get(); r && !_numberSprites.empty()) r->set_sprite(_numberSprites[0]);
        co_await Grow(t, {1, 1, 1}, kNumberSeconds);
        co_return;
    }
    auto seq = Engine::Tweens::NewSequence();
    seq->Insert(0, Engine::Tweens::Scale(t, kPulseScale, kPulseHalfSeconds));
    seq->InsertCallback(kPulseHalfSeconds, [this] {
        ++_spriteIndex;
        if (auto* r = _numberSpriteRenderer.get(); r && size_t(_spriteIndex) < _numberSprites.size())
            r->set_sprite(_numberSprites[size_t(_spriteIndex)]);
    });
    seq->Insert(kPulseHalfSeconds, Engine::Tweens::Scale(t, 1.0f, kPulseHalfSeconds));
    co_await Asyncs::TweenPromiseExtension::ToPromise(seq);
}

// Completing the source also clears it, so of two taps in quick succession only the first is
// taken.
void CandyCounterController::NumberClick(const std::any& obj) {
    if (!_clickSource) return;
    Asyncs::PromiseCompletionSource<NumberClickController*>::SafeCompleteAndNull(_clickSource,
                                                                                SlotOf<NumberClickController>(obj));
}

// --- shape game ---

void ShapeClickController::Initialize(ClickHandler click) {
    SetUpButton(this, _button, _click, std::move(click), std::any(Engine::Ref<ShapeClickController>(this)));
    if (auto* object = _objectSpriteRenderer.get()) {
        object->gameObject()->SetActive(false);
        // The scale must be read before the next line sets it to zero, since ShowObject uses it as
        // the size to grow to. Here it is the object's scale, not the slot's.
        _initialScale = object->transform()->localScale();
        object->transform()->set_localScale({});
    }
}

Asyncs::Promise<> ShapeClickController::Show() { return Grow(transform(), {1, 1, 1}, kGrowSeconds); }

Asyncs::Promise<> ShapeClickController::ShowObject() {
    if (auto* b = _button.get())
        if (auto* c = b->Collider()) c->set_enabled(false);
    auto* object = _objectSpriteRenderer.get();
    auto* shape = _shapeSpriteRenderer.get();
    if (object) object->gameObject()->SetActive(true);
    auto seq = Engine::Tweens::NewSequence();
    if (object) seq->Insert(0, Engine::Tweens::Scale(object->transform(), _initialScale, kGrowSeconds));
    if (shape) seq->Insert(0, Engine::Tweens::Scale(shape->transform(), 0.0f, kGrowSeconds));
    // The completion callback keeps a reference and tests it, because the outline may be destroyed
    // before the sequence ends.
    Engine::Ref<Engine::SpriteRenderer> shapeRef = shape;
    seq->SetOnComplete([shapeRef] {
        if (shapeRef) shapeRef->gameObject()->SetActive(false);
    });
    return Asyncs::TweenPromiseExtension::ToPromise(seq);
}

void ShapesController::Inject(Engine::DiContainer& container) {
    _audioController = container.TryResolve<Controllers::Audio::AudioControllerBase>();
}

void ShapesController::Initialize(Components::HelpHandController* hand, Controllers::Audio::AudioConfigPtr sound) {
    _helpHandController = hand;
    _audioConfig = std::move(sound);
    _shapeClickControllers.clear();
    for (auto* slot : gameObject()->GetComponentsInChildren<ShapeClickController>()) _shapeClickControllers.emplace_back(slot);
    for (auto& slot : _shapeClickControllers) {
        slot->gameObject()->SetActive(false);
        slot->Initialize([this](const std::any& obj) { ShapeClick(obj); });
    }
}

Asyncs::Promise<> ShapesController::Show() {
    for (auto& slot : _shapeClickControllers) {
        if (!slot) continue;
        slot->gameObject()->SetActive(true);
        (void)slot->Show();
        co_await Asyncs::Timeline::Delay(kSlotGapSeconds);
    }
}

// Unlike the counting game, a round awaits nothing after the tap, so the next tap is accepted
// while the last object is still growing. For the same reason Run can end before the final object
// reaches full size. With three slots the progress values are 1/3, 2/3 and 1; with none Run ends
// at once and raises nothing.
Asyncs::Promise<> ShapesController::Run(bool tutorial) {
    const int count = int(_shapeClickControllers.size());
    for (int tapped = 0; tapped < count;) {
        if (tutorial)
            if (auto* hand = _helpHandController.get(); hand && _shapeClickControllers[0]) {
                hand->SetPosition1(_shapeClickControllers[0]->transform()->position());
                hand->StartTap(false);
            }
        _clickSource = Asyncs::PromiseCompletionSource<ShapeClickController*>::Create();
        auto wait = _clickSource.promise();
        ShapeClickController* slot = co_await wait;
        _clickSource = {};
        if (auto* audio = _audioController.get(); audio && _audioConfig) audio->Play(_audioConfig);
        if (tutorial) {
            tutorial = false;
            if (auto* hand = _helpHandController.get()) hand->StopTap(false);
        }
        // A null slot, left when the tapped one no longer exists, skips the animation but still
        // counts, so the loop can reach its end.
        if (slot) (void)slot->ShowObject();
        ++tapped;
        OnCompletionChange.Raise(float(tapped) / float(count));
    }
}

void ShapesController::ShapeClick(const std::any& obj) {
    if (!_clickSource) return;
    Asyncs::PromiseCompletionSource<ShapeClickController*>::SafeCompleteAndNull(_clickSource,
                                                                               SlotOf<ShapeClickController>(obj));
}

}  // namespace Pigmo::Minigames::AppliqueColoring
