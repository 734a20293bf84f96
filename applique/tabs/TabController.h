#pragma once
// The vertical tab bar of the coloring phase. Tab 0 selects the color palette, the others the
// sticker palettes. It slides in and out, asks its owner whether a switch is allowed
// (onSwitchTab: every subscriber sees the same flag and may clear it), announces an accepted
// switch before (onTabChange) and after (onTabChanged) its half-second animation and ignores taps
// meanwhile. The buttons are the bar's active descendants in hierarchy order; the place of a
// button is its tab index.
// Designer fields: `_audioConfig`, `_tabButtonClosed`, `_tabButtonOpen`, `_visiblePosX`,
// `_invisiblePosX`.

#include <memory>
#include <vector>

#include "applique/configs/AppliqueColoringConfigs.h"
#include "engine/core/Event.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace Pigmo::Minigames::AppliqueColoring {

class TabController : public Engine::Component {
public:
    std::shared_ptr<AppliqueColoringAudioConfig> _audioConfig;
    Engine::SpritePtr _tabButtonClosed;
    Engine::SpritePtr _tabButtonOpen;
    float _visiblePosX = 28;
    float _invisiblePosX = -384;

    static constexpr float kSlideSeconds = 0.5f;
    static constexpr float kSwitchSeconds = 0.5f;

    Engine::Event<bool&> onSwitchTab;
    Engine::Event<int> onTabChange;
    Engine::Event<int> onTabChanged;

    void Inject(Engine::DiContainer& container) override;
    void Initialize();
    void Show();
    void Hide();
    void ChangeTab(int index);
    void TabButtonClick(int index) { ChangeTab(index); }
    int TabIndex() const { return _tabIndex; }
    bool Switching() const { return _animation; }
    const std::vector<Engine::Ref<Engine::UI::Button>>& TabButtons() const { return _tabButtons; }

    void OnDestroy() override;

private:
    Engine::Ref<Controllers::Audio::AudioControllerBase> _audioController;
    Engine::Ref<Engine::UI::RectTransform> _rectTransform;
    std::vector<Engine::Ref<Engine::UI::Button>> _tabButtons;
    std::vector<Engine::Ref<Engine::UI::Image>> _tabImages;
    std::vector<Engine::EventConnection> _clicks;
    int _tabIndex = 0;
    bool _animation = false;
    Engine::TweenPtr _slide, _switch;
};

}  // namespace Pigmo::Minigames::AppliqueColoring
