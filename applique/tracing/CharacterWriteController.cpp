/*
 * Walks through a list of strokes in one coroutine that stroke events resume. Initialize filters
 * the strokes and subscribes to them, so it must run before WaitFinishAll. For an unfinished
 * stroke WaitFinishAll creates `_partFinish` and suspends; the stroke's OnFinish reaches
 * PartFinish, which completes that source and lets the loop go on.
 */
#include "applique/tracing/CharacterWriteController.h"

#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"
#include "engine/scene/GameObject.h"

namespace Pigmo::Minigames::AppliqueColoring {

namespace Asyncs = Tavo::Core::Asyncs;
using Tavo::Game::LearnWrite::Subscription;

namespace {
// Returns the reason a stroke cannot be traced, or null if it can. The length is the sum of
// straight distances between neighbouring points: two points in the same place give 0 and are
// refused, two points 3 units apart pass.
const char* Untraceable(CharacterPartController* part) {
    auto* drag = part->GetComponentInChildren<Tavo::Game::LearnWrite::DragPoint>(true);
    if (!drag) return "has no tracing handle";
    auto* spline = drag->_spline.get();
    if (!spline || spline->points.size() < 2) return "has fewer than two points";
    float length = 0;
    for (size_t i = 1; i < spline->points.size(); ++i)
        length += (spline->points[i].position - spline->points[i - 1].position).Magnitude();
    if (length <= 1e-5f) return "has no length";
    return nullptr;
}
}  // namespace

void CharacterWriteController::Inject(Engine::DiContainer& container) {
    AnimatedObject::Inject(container);
    _audioController = container.TryResolve<Controllers::Audio::AudioControllerBase>();
}

void CharacterWriteController::Initialize(std::span<const std::any> args) {
    AnimatedObject::Initialize({});
    _helpHandController.reset();
    if (!args.empty())
        if (auto* hand = std::any_cast<Components::HelpHandController*>(&args[0])) _helpHandController = *hand;
    _letterPartControllers.clear();
    _subscriptions.clear();
    for (CharacterPartController* part : gameObject()->GetComponentsInChildren<CharacterPartController>()) {
        // A stroke with nothing to trace would keep the child waiting for good.
        if (const char* fault = Untraceable(part)) {
            Engine::Log::Error("[CharacterWriteController] " + gameObject()->name() + ": " + part->gameObject()->name() +
                                   " " + fault + "; it is left out",
                               this);
            part->gameObject()->SetActive(false);
            continue;
        }
        _letterPartControllers.emplace_back(part);
    }
    for (auto& ref : _letterPartControllers) {
        CharacterPartController* part = ref.get();
        part->Initialize({});
        // The unique_ptr keeps each subscription at a fixed address while the vector grows.
        _subscriptions.push_back(std::make_unique<Subscription<CharacterPartController*>>());
        _subscriptions.back()->Set(part, part->OnUpdate, [this](CharacterPartController* p) { PartUpdate(p); });
        _subscriptions.push_back(std::make_unique<Subscription<CharacterPartController*>>());
        _subscriptions.back()->Set(part, part->OnFinish, [this](CharacterPartController* p) { PartFinish(p); });
    }
}

Asyncs::Promise<> CharacterWriteController::WaitFinishAll(bool tutorial) {
    const size_t count = _letterPartControllers.size();
    for (size_t i = 0; i < count; ++i) {
        CharacterPartController* part = _letterPartControllers[i].get();
        if (!part) continue;
        co_await part->ShowAsync(kStrokeShowSeconds);
        auto* hand = _helpHandController.get();
        bool hint = tutorial && i == 0 && hand;
        if (hint) {
            hand->SetPositions(part->GetPathPositions());
            hand->StartDragPath(false);
        }
        // A stroke traced while it was being shown reported its finish to nobody: it counts now.
        if (!part->Finished()) {
            // No await lies between the Finished() test and this line, so a finish cannot slip in
            // between. The promise is kept in a local because completing the source clears the
            // member.
            _partFinish = Asyncs::PromiseCompletionSource<CharacterPartController*>::Create();
            auto wait = _partFinish.promise();
            co_await wait;
        }
        _partFinish = {};
        // Three strokes report 1/3, 2/3 and 1. With no strokes the loop body never runs, so
        // nothing is divided by zero.
        OnCompletionChange.Raise(float(i + 1) / float(count));
        if (hint)
            if (auto* h = _helpHandController.get()) h->StopDragPath(false);
        if (auto* audio = _audioController.get(); audio && _popSound) audio->Play(_popSound);
        // The stroke is looked up again because it may have been destroyed during the wait.
        if (auto* p = _letterPartControllers[i].get()) co_await p->HideAsync(kStrokeShowSeconds);
    }
}

void CharacterWriteController::PartUpdate(CharacterPartController*) {
    // Updates outside a wait are ignored. A stroke raises OnUpdate before OnFinish, so the source
    // is still set for the final movement and even a stroke done in one move stops the hint.
    if (!_partFinish) return;
    if (auto* hand = _helpHandController.get()) hand->StopDragPath(false);
}

void CharacterWriteController::PartFinish(CharacterPartController* part) {
    Asyncs::PromiseCompletionSource<CharacterPartController*>::SafeCompleteAndNull(_partFinish, part);
}

}  // namespace Pigmo::Minigames::AppliqueColoring
