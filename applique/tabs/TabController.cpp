/*
 * Drives a tab bar with two separate tweens: one slides the bar, the other times a tab switch.
 * Initialize must come first, since it collects the buttons and images, ties each click to an
 * index and leaves the bar inactive at its hidden position; Show and Hide then move it. A click
 * goes to ChangeTab, which keeps `_animation` set until the timer callback stores the new index.
 */
#include "applique/tabs/TabController.h"

#include "engine/di/DiContainer.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"

namespace Pigmo::Minigames::AppliqueColoring {

void TabController::Inject(Engine::DiContainer& container) {
    _audioController = container.TryResolve<Controllers::Audio::AudioControllerBase>();
}

void TabController::Initialize() {
    _rectTransform = GetComponent<Engine::UI::RectTransform>();
    // Each connection belongs to the button at the same position, so the old listeners must come
    // off before the lists are cleared.
    for (size_t i = 0; i < _tabButtons.size(); ++i)
        if (auto* b = _tabButtons[i].get()) b->onClick.RemoveListener(_clicks[i]);
    _tabButtons.clear();
    _tabImages.clear();
    _clicks.clear();
    for (Engine::UI::Button* button : gameObject()->GetComponentsInChildren<Engine::UI::Button>()) {
        int index = int(_tabButtons.size());
        _tabButtons.emplace_back(button);
        _tabImages.emplace_back(button->GetComponent<Engine::UI::Image>());
        _clicks.push_back(button->onClick.AddListener([this, index] { ChangeTab(index); }));
        if (auto* image = _tabImages.back().get())
            image->set_sprite(index == _tabIndex ? _tabButtonOpen : _tabButtonClosed);
    }
    if (auto* rt = _rectTransform.get()) rt->set_anchoredPosition({_invisiblePosX, rt->anchoredPosition().y});
    gameObject()->SetActive(false);
}

void TabController::Show() {
    gameObject()->SetActive(true);
    if (_slide) _slide->Kill();
    if (auto* rt = _rectTransform.get()) _slide = Engine::Tweens::AnchorPosX(rt, _visiblePosX, kSlideSeconds);
}

void TabController::Hide() {
    if (_slide) _slide->Kill();
    auto* rt = _rectTransform.get();
    if (!rt) return;
    // The callback holds a reference to the object and tests it, so it does nothing if the object
    // is gone by then.
    Engine::Ref<Engine::GameObject> self = gameObject();
    _slide = Engine::Tweens::AnchorPosX(rt, _invisiblePosX, kSlideSeconds)->SetOnComplete([self] {
        if (self) self->SetActive(false);
    });
}

void TabController::ChangeTab(int index) {
    bool canSwitch = true;
    if (!onSwitchTab.Empty()) onSwitchTab.Raise(canSwitch);
    if (!canSwitch) return;
    if (_animation) return;
    if (index == _tabIndex) return;
    onTabChange.Raise(index);
    if (auto* audio = _audioController.get(); audio && _audioConfig && _audioConfig->TabButtonSound())
        audio->Play(_audioConfig->TabButtonSound());
    _animation = true;
    auto image = [this](int i) -> Engine::UI::Image* {
        return i >= 0 && size_t(i) < _tabImages.size() ? _tabImages[size_t(i)].get() : nullptr;
    };
    if (auto* old = image(_tabIndex)) old->set_sprite(_tabButtonClosed);
    if (auto* now = image(index)) now->set_sprite(_tabButtonOpen);
    auto seq = Engine::Tweens::NewSequence();
    // The sequence holds only this callback and so acts as a 0.5 s timer. Until it fires,
    // TabIndex() gives the old tab: going from 0 to 2, it returns 0 during the switch and 2 once
    // onTabChanged is raised.
    seq->InsertCallback(kSwitchSeconds, [this, index] {
        _animation = false;
        _tabIndex = index;
        onTabChanged.Raise(index);
    });
    _switch = seq;
}

void TabController::OnDestroy() {
    if (_slide) _slide->Kill();
    if (_switch) _switch->Kill();
}

}  // namespace Pigmo::Minigames::AppliqueColoring
