/*
 * Slides the palettes between a closed and an open x and turns button clicks into the current
 * tool's color or pattern. The set initializes each palette and puts it at its closed place, then
 * opens the current one and swaps by running one hide and one show together. Each palette keeps
 * its latest slide so that the next one can kill it, and a finished hide switches the object off.
 * In the color palette the tool holds the selection, and the selectors only mirror it.
 */
#include "applique/palettes/PaletteControllers.h"

#include "applique/painter/PaintControllerApplique.h"
#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"
#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"

namespace Pigmo::Minigames::AppliqueColoring {

namespace {
const int kDetailTex = Engine::PropertyId("_DetailTex");

Engine::GameObject* Child(Engine::Component* c, const char* name) {
    Engine::Transform* t = c ? c->transform()->Find(name) : nullptr;
    return t ? t->gameObject() : nullptr;
}
Engine::UI::Image* ChildImage(Engine::Component* c, const char* name) {
    Engine::GameObject* g = Child(c, name);
    return g ? g->GetComponent<Engine::UI::Image>() : nullptr;
}
}  // namespace

// --- sticker palette ---

void PaletteController::Initialize(std::span<const std::any>) {
    _controllers.clear();
    for (auto* c : gameObject()->GetComponentsInChildren<DecorDragCloneController>()) _controllers.emplace_back(c);
    const int count = int(_controllers.size());
    // With four stickers the IDs are -1, -1, -1 and 3. GetTutorialPosition relies on the -1 to
    // leave the last sticker out.
    for (int i = 0; i < count; ++i) {
        std::any id = i == count - 1 ? i : -1;
        _controllers[size_t(i)]->Initialize(std::span<const std::any>(&id, 1));
    }
}

// Jumps to the place without a slide and leaves the object's active state as it was; only x
// changes.
void PaletteController::SetVisible(bool v) {
    Engine::Vector3 p = transform()->localPosition();
    transform()->set_localPosition({v ? _tabButtonXOpen : _tabButtonXClosed, p.y, p.z});
}

Engine::TweenPtr PaletteController::Show() {
    // A finished Hide leaves the object inactive, so it is switched on before it slides. The
    // earlier slide is killed so that two tweens do not pull the same x.
    gameObject()->SetActive(true);
    if (_slide) _slide->Kill();
    _slide = Engine::Tweens::LocalMoveX(transform(), _tabButtonXOpen, kSlideSeconds);
    return _slide;
}

Engine::TweenPtr PaletteController::Hide() {
    gameObject()->SetActive(true);
    if (_slide) _slide->Kill();
    // The callback holds a checked reference instead of this, so a palette destroyed before the
    // slide ends is not touched.
    Engine::Ref<Engine::GameObject> self = gameObject();
    _slide = Engine::Tweens::LocalMoveX(transform(), _tabButtonXClosed, kSlideSeconds)->SetOnComplete([self] {
        if (self) self->SetActive(false);
    });
    return _slide;
}

// A palette with a single sticker gives it ID 0, not -1, so there is no candidate and the
// palette's own position is returned.
Engine::Vector3 PaletteController::GetTutorialPosition() {
    std::vector<DecorDragCloneController*> candidates;
    for (auto& c : _controllers)
        if (c && c->ID() == -1) candidates.push_back(c.get());
    DecorDragCloneController* pick = Tavo::Core::Collections::ListExtension::GetRandom(candidates);
    return pick ? pick->transform()->position() : transform()->position();
}

void PaletteController::OnDestroy() {
    if (_slide) _slide->Kill();
}

// --- color and pattern palette ---

void ColorPalletteController::Inject(Engine::DiContainer& container) {
    _audioController = container.TryResolve<Controllers::Audio::AudioControllerBase>();
}

// The number of colors is also the offset of the first pattern in the running index. It is 0
// without a tool or a color collection.
int ColorPalletteController::ColorCount() {
    Coloring::ToolOptions* tool = _paintController ? _paintController->CurrentTool() : nullptr;
    return tool && tool->colorCollection ? int(tool->colorCollection->Colors().size()) : 0;
}

void ColorPalletteController::Initialize(std::span<const std::any>) {
    _rectTransform = GetComponent<Engine::UI::RectTransform>();
    _colorButtons.clear();
    _patternButtons.clear();
    _selectors.clear();
    if (!_paintController || _paintController->ToolOptionsList().empty()) {
        Engine::Log::Error("[ColorPalletteController] the painter has no tool; the palette stays empty", this);
        return;
    }
    Coloring::ToolOptions& tool = _paintController->ToolOptionsList()[0];
    // Null means that the template, the root or the Button component is missing. The loops below
    // stop at the first null, since the next copy would come from the same template and root.
    auto make = [this](const Engine::Template& templ) -> Engine::UI::Button* {
        if (!templ || !_buttonRoot) return nullptr;
        Engine::GameObject* g = Engine::App::Current().Instantiate(templ, _buttonRoot);
        if (!g) return nullptr;
        g->SetActive(true);
        return g->GetComponent<Engine::UI::Button>();
    };
    const int colorCount = tool.colorCollection ? int(tool.colorCollection->Colors().size()) : 0;
    for (int i = 0; i < colorCount; ++i) {
        Engine::UI::Button* b = make(_colorButtonTemplate);
        if (!b) break;
        _colorButtons.emplace_back(b);
        // A button without a "Selector" child still takes a slot, which keeps slot k matched to
        // running index k.
        _selectors.emplace_back(Child(b, "Selector"));
        b->onClick.AddListener([this, i] { PatternColorButtonClick(i); });
        if (auto* image = ChildImage(b, "Color")) image->set_color(tool.colorCollection->Colors()[size_t(i)]);
    }
    const int patternCount = tool.patternCollection ? int(tool.patternCollection->Textures().size()) : 0;
    for (int j = 0; j < patternCount; ++j) {
        Engine::UI::Button* b = make(_patternButtonTemplate);
        if (!b) break;
        _patternButtons.emplace_back(b);
        _selectors.emplace_back(Child(b, "Selector"));
        // Patterns continue the count after the colors: with 12 colors, pattern 0 answers to 12
        // and pattern 3 to 15. The selectors are appended in the same order.
        const int index = colorCount + j;
        b->onClick.AddListener([this, index] { PatternColorButtonClick(index); });
        if (auto* image = ChildImage(b, "Pattern")) {
            image->set_color(Engine::Color::white());
            // Every pattern button gets a material of its own, because the detail texture set on
            // it differs from button to button.
            image->set_material(Engine::Material::Create("UI/Default"));
            const Engine::TexturePtr& texture = tool.patternCollection->Textures()[size_t(j)];
            image->material()->SetTexture(kDetailTex, texture);
            image->set_sprite(texture ? Engine::Sprite::Create(texture) : nullptr);
        }
    }
    UpdateSelectors();
}

// Sets all selectors from the tool's state, whereas a click touches only the old and the new one.
// Without a current tool they stay as they are.
void ColorPalletteController::UpdateSelectors() {
    if (!_paintController || !_paintController->CurrentTool()) return;
    const int current = GetContIndex();
    for (size_t k = 0; k < _selectors.size(); ++k)
        if (auto* s = _selectors[k].get()) s->SetActive(int(k) == current);
}

// Maps the tool's two indices to the running index: with 12 colors, color 4 gives 4 and pattern 2
// gives 12 + 2 = 14. A color index other than -1 takes precedence, and no tool gives -1.
int ColorPalletteController::GetContIndex() {
    Coloring::ToolOptions* tool = _paintController ? _paintController->CurrentTool() : nullptr;
    if (!tool) return -1;
    if (tool->_colorIndex != -1) return tool->_colorIndex;
    return ColorCount() + tool->_patternIndex;
}

void ColorPalletteController::PatternColorButtonClick(int contIndex) {
    // The tool must not change while the painter reports that it is painting, so such a click is
    // dropped without a sound or an event.
    if (!_paintController || _paintController->Paint()) return;
    Coloring::ToolOptions* tool = _paintController->CurrentTool();
    if (!tool) return;
    const int old = GetContIndex();
    // Only the selector swap is skipped for the entry already chosen; the sound and the event
    // below still follow, so listeners may be called without a change.
    if (contIndex != old) {
        if (old >= 0 && size_t(old) < _selectors.size())
            if (auto* s = _selectors[size_t(old)].get()) s->SetActive(false);
        if (contIndex >= 0 && size_t(contIndex) < _selectors.size())
            if (auto* s = _selectors[size_t(contIndex)].get()) s->SetActive(true);
    }
    // The reverse of GetContIndex: with 12 colors, 14 becomes pattern 2. One index is set and the
    // other becomes -1, because GetContIndex reads the pattern only when the color is -1.
    const int colors = ColorCount();
    if (contIndex < colors) {
        tool->_colorIndex = contIndex;
        tool->_patternIndex = -1;
    } else {
        tool->_colorIndex = -1;
        tool->_patternIndex = contIndex - colors;
    }
    if (auto* audio = _audioController.get(); audio && _audioConfig && _audioConfig->PaletteButtonSound())
        audio->Play(_audioConfig->PaletteButtonSound());
    onSelectionChanged.Raise();
}

Engine::UI::RectTransform* ColorPalletteController::GetTutorialColorButton() const {
    if (_colorButtons.size() <= size_t(kTutorialColorButton)) return nullptr;
    auto* b = _colorButtons[size_t(kTutorialColorButton)].get();
    return b ? b->GetComponent<Engine::UI::RectTransform>() : nullptr;
}

// The rectangle is found in Initialize, so before that this does nothing.
void ColorPalletteController::SetVisible(bool v) {
    if (auto* rt = _rectTransform.get())
        rt->set_anchoredPosition({v ? _tabButtonXOpen : _tabButtonXClosed, rt->anchoredPosition().y});
}

Engine::TweenPtr ColorPalletteController::Show() {
    gameObject()->SetActive(true);
    if (_slide) _slide->Kill();
    auto* rt = _rectTransform.get();
    // Without a rectangle there is nothing to slide; ChangePalette checks for null before it
    // inserts a tween.
    if (!rt) return nullptr;
    _slide = Engine::Tweens::AnchorPosX(rt, _tabButtonXOpen, kSlideSeconds);
    return _slide;
}

Engine::TweenPtr ColorPalletteController::Hide() {
    gameObject()->SetActive(true);
    if (_slide) _slide->Kill();
    auto* rt = _rectTransform.get();
    if (!rt) return nullptr;
    Engine::Ref<Engine::GameObject> self = gameObject();
    _slide = Engine::Tweens::AnchorPosX(rt, _tabButtonXClosed, kSlideSeconds)->SetOnComplete([self] {
        if (self) self->SetActive(false);
    });
    return _slide;
}

// --- the set ---

PaletteController* PalettePanelsController::At(int index) const {
    // An index out of range and an empty entry both give null, so callers need a single check for
    // a tab without a palette.
    return index >= 0 && size_t(index) < _paletteControllers.size() ? _paletteControllers[size_t(index)].get()
                                                                     : nullptr;
}

void PalettePanelsController::Initialize() {
    for (auto& p : _paletteControllers)
        if (p) {
            p->Initialize({});
            p->SetVisible(false);
        }
}

// Every palette but the current one slides out, even if it is already closed, and so ends up
// inactive.
void PalettePanelsController::Show() {
    for (int i = 0; i < int(_paletteControllers.size()); ++i)
        if (auto* p = At(i)) {
            if (i == _paletteIndex)
                (void)p->Show();
            else
                (void)p->Hide();
        }
}

void PalettePanelsController::Hide() {
    for (auto& p : _paletteControllers)
        if (p) (void)p->Hide();
}

void PalettePanelsController::ChangePalette(int index) {
    // A request made during a swap is dropped, not queued, and asking for the current palette
    // starts no slide.
    if (_animation || index == _paletteIndex) return;
    PaletteController* from = At(_paletteIndex);
    PaletteController* to = At(index);
    _animation = true;
    auto seq = Engine::Tweens::NewSequence();
    // Both slides are inserted at time 0 and so run together. A missing palette on either side
    // just leaves its half out.
    if (from)
        if (auto t = from->Hide()) seq->Insert(0, t);
    if (to)
        if (auto t = to->Show()) seq->Insert(0, t);
    // The index changes only when the slides are over, so PaletteIndex gives the old palette until
    // then. The flag is cleared before the event is raised, which lets a listener start the next
    // swap at once.
    seq->SetOnComplete([this, index] {
        _animation = false;
        _paletteIndex = index;
        onTabChanged.Raise(index);
    });
    _swap = seq;
}

Engine::Vector3 PalettePanelsController::GetTutorialPosition(int index) {
    PaletteController* p = At(index);
    return p ? p->GetTutorialPosition() : Engine::Vector3{};
}

// The swap's callback captures this, so the sequence must not outlive the component.
void PalettePanelsController::OnDestroy() {
    if (_swap) _swap->Kill();
}

}  // namespace Pigmo::Minigames::AppliqueColoring
