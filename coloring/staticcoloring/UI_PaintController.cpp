/*
 * Builds the paint panel from the painter's tools and turns button taps into changes of those
 * tools. Initialize creates the swatches and listeners; after that a tap on a swatch writes a
 * color or pattern index straight into the painter's current ToolOptions, and the marks and tool
 * icons are redrawn from there. The painter holds the chosen tool and the undo count, so the panel
 * rereads them, also at the end of a stroke through OnPaintEnd. Taps on tools and swatches are
 * dropped while the painter's Paint() is true.
 */
#include "coloring/staticcoloring/UI_PaintController.h"

#include <algorithm>

#include "coloring/staticcoloring/PaintControllerStatic.h"
#include "engine/app/App.h"
#include "engine/app/Time.h"
#include "engine/di/DiContainer.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/LayoutGroup.h"

namespace Pigmo::Minigames::StaticColoring {

using namespace Engine;

namespace {
const int kDetailTex = PropertyId("_DetailTex");

// Gives null when the component, the child or its Image is absent; callers test for that.
Engine::UI::Image* ChildImage(Component* c, const char* path) {
    Transform* t = c ? c->transform()->Find(path) : nullptr;
    return t ? t->gameObject()->GetComponent<Engine::UI::Image>() : nullptr;
}

// White, with its own material showing `texture` as its detail (and as its picture).
void ShowDetail(Engine::UI::Image* image, const TexturePtr& texture) {
    if (!image) return;
    // A material is created only when the image has none, so later calls reuse it and change just
    // the texture.
    if (!image->material()) image->set_material(Material::Create("UI/Default"));
    image->material()->SetTexture(kDetailTex, texture);
    image->set_sprite(texture ? Sprite::Create(texture) : nullptr);
}
}  // namespace

void UI_PaintController::Inject(DiContainer& container) {
    _audioController = container.TryResolve<Controllers::Audio::AudioControllerBase>();
}

// Call it once: it appends swatches and listeners without removing earlier ones, so after a second
// call a tap on a tool, trash or undo button would act twice.
void UI_PaintController::Initialize(Tutorials::Minigames::MinigameTutorialController* tutorialController) {
    _minigameTutorialController = tutorialController;
    if (_trashButton) {
        Transform* normal = _trashButton->transform()->Find("Root/Back/ImageTrashCan");
        Transform* confirm = _trashButton->transform()->Find("Root/Back/ImageTrashCanConfirm");
        _trashcanIconImage = normal ? normal->gameObject() : nullptr;
        _trashcanConfirmIconImage = confirm ? confirm->gameObject() : nullptr;
        if (_trashcanIconImage) _trashcanIconImage->SetActive(true);
        if (_trashcanConfirmIconImage) _trashcanConfirmIconImage->SetActive(false);
    }
    // Makes the visible panel agree with _panelIndex, which SetPanel relies on when it returns
    // early for an unchanged index.
    for (size_t i = 0; i < _panelRectTransforms.size(); ++i)
        if (_panelRectTransforms[i]) _panelRectTransforms[i]->gameObject()->SetActive(int(i) == _panelIndex);

    const int current = _paintController ? _paintController->ToolIndex() : 0;
    // One slot per tool button, null where the button or its picture is absent, so slot i still
    // belongs to tool i.
    _toolColorImages.assign(_toolButtons.size(), nullptr);
    _toolPatternImages.assign(_toolButtons.size(), nullptr);
    for (size_t i = 0; i < _toolButtons.size(); ++i) {
        Engine::UI::Button* b = _toolButtons[i];
        if (!b) continue;
        const int index = int(i);
        b->onClick.AddListener([this, index] { ToolButtonClick(index); });
        _toolColorImages[i] = ChildImage(b, "Root/Back/Color");
        if (Engine::UI::Image* pattern = ChildImage(b, "Root/Back/Pattern")) {
            pattern->set_color(Color::white());
            // Each pattern picture gets a material of its own, because the detail texture is set
            // on the material and a shared one would show the same texture everywhere.
            pattern->set_material(Material::Create("UI/Default"));
            _toolPatternImages[i] = pattern;
        }
        if (auto* rt = b->GetComponent<Engine::UI::RectTransform>()) {
            Vector2 p = rt->anchoredPosition();
            // With the default values the current tool stands at x -30 and the others at 74.
            p.x = index == current ? _activeToolPosX : _inactiveToolPosX;
            rt->set_anchoredPosition(p);
        }
    }

    // Stands in for the tool list when there is no painter; the lookups below then return null and
    // no swatches are built.
    static const std::vector<Coloring::ToolOptions> noTools;
    const auto& tools = _paintController ? _paintController->ToolOptionsList() : noTools;
    auto colorsOf = [&](size_t tool) { return tool < tools.size() ? tools[tool].colorCollection : nullptr; };
    auto patternsOf = [&](size_t tool) {
        return tool < tools.size() ? tools[tool].patternCollection : nullptr;
    };
    if (auto colors = colorsOf(0))
        for (size_t i = 0; i < colors->Colors().size(); ++i) {
            Engine::UI::Button* b =
                MakeSwatch(_colorButtonTemplate, _colorButtonRoot, int(i), _colorSelectors);
            // Null means the template or root is unset, or the instance failed or has no Button;
            // the next swatch uses the same template, so the loop ends.
            if (!b) break;
            if (Engine::UI::Image* image = ChildImage(b, "Color")) image->set_color(colors->Colors()[i]);
            const int index = int(i);
            b->onClick.AddListener([this, index] { ColorButtonClick(index); });
            _colorButtons.push_back(b);
        }
    // Shared by patterns and glitters. The click handler is captured by value since the listener
    // outlives this call.
    auto swatches = [&](const std::shared_ptr<Coloring::TextureCollection>& textures, const Template& templ,
                        Transform* root, std::vector<GameObject*>& selectors,
                        std::vector<Engine::UI::Button*>& buttons, void (UI_PaintController::*click)(int)) {
        if (!textures) return;
        for (size_t i = 0; i < textures->Textures().size(); ++i) {
            Engine::UI::Button* b = MakeSwatch(templ, root, int(i), selectors);
            if (!b) break;
            if (Engine::UI::Image* image = ChildImage(b, "Pattern")) {
                image->set_color(Color::white());
                image->set_material(Material::Create("UI/Default"));
                ShowDetail(image, textures->Textures()[i]);
            }
            const int index = int(i);
            b->onClick.AddListener([this, index, click] { (this->*click)(index); });
            buttons.push_back(b);
        }
    };
    // The numbers cross over here: tool 2 fills the pattern panel and tool 1 the glitter panel.
    swatches(patternsOf(2), _patternButtonTemplate, _patternButtonRoot, _patternSelectors, _patternButtons,
             &UI_PaintController::PatternButtonClick);
    swatches(patternsOf(1), _glitterButtonTemplate, _glitterButtonRoot, _glitterSelectors, _glitterButtons,
             &UI_PaintController::GlitterButtonClick);

    if (_trashButton) _trashButton->onClick.AddListener([this] { TrashButtonClick(); });
    if (_undoButton) _undoButton->onClick.AddListener([this] { UndoButtonClick(); });

    for (Transform* root : {_colorButtonRoot, _patternButtonRoot, _glitterButtonRoot})
        if (root)
            if (auto* rt = root->gameObject()->GetComponent<Engine::UI::RectTransform>())
                Engine::UI::LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
    UpdateColorSelectors();
    UpdatePatternSelectors();
    UpdateGlitterSelectors();
    UpdateToolColors();
    UpdateToolPatterns();
    if (_paintController) {
        // Remembers which painter was subscribed to, so OnDestroy unsubscribes from that one even
        // if the public _paintController is changed later.
        _subscribedPainter = _paintController;
        _paintEndConnection = _paintController->OnPaintEnd.Subscribe([this] { UpdateUI(); });
    }
    UpdateUI();
}

Engine::UI::Button* UI_PaintController::MakeSwatch(const Template& templ, Transform* root, int index,
                                                   std::vector<GameObject*>& selectors) {
    if (!templ || !root) return nullptr;
    GameObject* made = App::Current().Instantiate(templ, root);
    if (!made) return nullptr;
    made->SetActive(true);
    // The sibling index equals the collection index, so the swatches stand in collection order
    // whatever else sits under the root.
    made->transform()->SetSiblingIndex(index);
    Transform* selector = made->transform()->Find("Selector");
    // A missing selector is stored as null rather than skipped, because ShowMarks matches marks to
    // swatches by position.
    selectors.push_back(selector ? selector->gameObject() : nullptr);
    return made->GetComponent<Engine::UI::Button>();
}

void UI_PaintController::ShowMarks(const std::vector<GameObject*>& marks, int selected) {
    for (size_t i = 0; i < marks.size(); ++i)
        if (marks[i]) marks[i]->SetActive(int(i) == selected);
}

void UI_PaintController::UpdateColorSelectors() {
    if (auto* tool = _paintController ? _paintController->CurrentTool() : nullptr)
        ShowMarks(_colorSelectors, tool->_colorIndex);
}
void UI_PaintController::UpdatePatternSelectors() {
    if (auto* tool = _paintController ? _paintController->CurrentTool() : nullptr)
        ShowMarks(_patternSelectors, tool->_patternIndex);
}
void UI_PaintController::UpdateGlitterSelectors() {
    // Glitters are held as tool 1's patterns, so the mark follows _patternIndex here too.
    if (auto* tool = _paintController ? _paintController->CurrentTool() : nullptr)
        ShowMarks(_glitterSelectors, tool->_patternIndex);
}

void UI_PaintController::UpdateToolColors() {
    if (!_paintController) return;
    auto& tools = _paintController->ToolOptionsList();
    for (size_t i = 0; i < _toolColorImages.size() && i < tools.size(); ++i)
        if (_toolColorImages[i]) _toolColorImages[i]->set_color(tools[i].Color());
}

void UI_PaintController::UpdateToolPatterns() {
    if (!_paintController) return;
    auto& tools = _paintController->ToolOptionsList();
    for (size_t i = 0; i < _toolPatternImages.size() && i < tools.size(); ++i)
        if (_toolPatternImages[i]) ShowDetail(_toolPatternImages[i], tools[i].Pattern());
}

void UI_PaintController::UpdateUI() {
    if (_undoButton && _paintController) _undoButton->set_interactable(_paintController->UndoCount() > 0);
}

// An index with no panel is allowed and leaves none visible: after SetPanel(-1) the next
// SetPanel(0) has nothing to hide and just shows panel 0.
void UI_PaintController::SetPanel(int index) {
    if (index == _panelIndex) return;
    if (_panelIndex >= 0 && size_t(_panelIndex) < _panelRectTransforms.size() &&
        _panelRectTransforms[size_t(_panelIndex)])
        _panelRectTransforms[size_t(_panelIndex)]->gameObject()->SetActive(false);
    if (index >= 0 && size_t(index) < _panelRectTransforms.size() && _panelRectTransforms[size_t(index)])
        _panelRectTransforms[size_t(index)]->gameObject()->SetActive(true);
    _panelIndex = index;
}

void UI_PaintController::ToolButtonClick(int index) {
    // A tap on the current tool is ignored too, otherwise the same button would be told to slide
    // both out and in.
    if (!_paintController || _paintController->Paint() || index == _paintController->ToolIndex()) return;
    const int previous = _paintController->ToolIndex();
    auto slide = [&](int tool, float x) -> TweenPtr {
        if (tool < 0 || size_t(tool) >= _toolButtons.size() || !_toolButtons[size_t(tool)]) return nullptr;
        auto* rt = _toolButtons[size_t(tool)]->GetComponent<Engine::UI::RectTransform>();
        return rt ? Tweens::AnchorPosX(rt, x, kToolSlideSeconds) : nullptr;
    };
    TweenPtr out = slide(previous, _inactiveToolPosX), in = slide(index, _activeToolPosX);
    // Both callbacks share this count, which has to outlive the function. With two slides it goes
    // 2, 1, 0, and the second to end reports the change.
    auto pending = std::make_shared<int>(int(bool(out)) + int(bool(in)));
    auto done = [this, index, pending] {
        if (--*pending == 0) ToolChangeFinished(index);
    };
    if (out) out->AddOnComplete(done);
    if (in) in->AddOnComplete(done);
    // Nothing slides, so no callback would report the change.
    if (*pending == 0) ToolChangeFinished(index);
    // The painter switches at once, without waiting for the slides. This has to precede the
    // selector updates below, which read the painter's current tool.
    _paintController->SetToolIndex(index);
    switch (index) {
        case 0:
        case 3:
            SetPanel(0);
            UpdateColorSelectors();
            break;
        case 1:
            SetPanel(2);
            UpdateGlitterSelectors();
            break;
        case 2:
            SetPanel(1);
            UpdatePatternSelectors();
            break;
        default:
            SetPanel(-1);
            break;
    }
}

// Runs when the slides are over, so the tutorial moves on with the buttons at rest. Tool 0
// completes step 2 and tool 2 step 4; other tools complete nothing.
void UI_PaintController::ToolChangeFinished(int index) {
    if (index == 0)
        CompleteStep(2);
    else if (index == 2)
        CompleteStep(4);
}

void UI_PaintController::ColorButtonClick(int index) {
    if (!_paintController || _paintController->Paint()) return;
    Coloring::ToolOptions* tool = _paintController->CurrentTool();
    if (!tool) return;
    if (index != tool->_colorIndex) ShowMarks(_colorSelectors, index);
    // The index goes to the current tool only, so tools 0 and 3 keep separate choices although
    // they share the swatches. It is written before UpdateToolColors, which reads the color back.
    tool->_colorIndex = index;
    UpdateToolColors();
    CompleteStep(0);
}

void UI_PaintController::PatternButtonClick(int index) {
    if (!_paintController || _paintController->Paint()) return;
    Coloring::ToolOptions* tool = _paintController->CurrentTool();
    if (!tool) return;
    if (index != tool->_patternIndex) ShowMarks(_patternSelectors, index);
    tool->_patternIndex = index;
    UpdateToolPatterns();
}

void UI_PaintController::GlitterButtonClick(int index) {
    if (!_paintController || _paintController->Paint()) return;
    Coloring::ToolOptions* tool = _paintController->CurrentTool();
    if (!tool) return;
    if (index != tool->_patternIndex) ShowMarks(_glitterSelectors, index);
    tool->_patternIndex = index;
    UpdateToolPatterns();
}

void UI_PaintController::TrashButtonClick() {
    if (!_confirmClear) {
        _confirmClear = true;
        // Restarting the timer gives each first tap the full timeout, whatever the last countdown
        // had reached.
        _confirmTimer = 0;
        if (_trashcanIconImage) _trashcanIconImage->SetActive(false);
        if (_trashcanConfirmIconImage) _trashcanConfirmIconImage->SetActive(true);
        if (_audioConfig) Play(_audioConfig->TrashCanSound());
        return;
    }
    _confirmClear = false;
    if (_paintController) _paintController->Clear(false);
    if (_trashcanIconImage) _trashcanIconImage->SetActive(true);
    if (_trashcanConfirmIconImage) _trashcanConfirmIconImage->SetActive(false);
    UpdateUI();
    if (_audioConfig) Play(_audioConfig->TrashCanConfirmSound());
}

void UI_PaintController::UndoButtonClick() {
    if (_paintController) _paintController->Undo();
    UpdateUI();
    if (_audioConfig) Play(_audioConfig->UndoSound());
}

void UI_PaintController::Update() {
    if (!_confirmClear) return;
    // The wait ends on the first frame at or past the limit: with 3 seconds and frames of 0.5, on
    // the sixth.
    _confirmTimer += Time::deltaTime();
    if (_confirmTimer >= _clearConfirmTimeout) {
        _confirmClear = false;
        if (_trashcanIconImage) _trashcanIconImage->SetActive(true);
        if (_trashcanConfirmIconImage) _trashcanConfirmIconImage->SetActive(false);
    }
}

void UI_PaintController::OnDestroy() {
    // The handler captures this panel, so it must not stay subscribed once the panel is gone.
    if (auto* painter = _subscribedPainter.get()) painter->OnPaintEnd.Unsubscribe(_paintEndConnection);
}

Engine::UI::RectTransform* UI_PaintController::GetTutorialColor() const {
    if (_colorButtons.empty()) return nullptr;
    // Index 4 is capped to the last button: with three colors, min(2, 4) gives 2. The empty check
    // above keeps size() - 1 from wrapping around.
    Engine::UI::Button* b = _colorButtons[std::min(_colorButtons.size() - 1, size_t(kTutorialColorIndex))];
    return b ? b->GetComponent<Engine::UI::RectTransform>() : nullptr;
}

void UI_PaintController::Play(const Controllers::Audio::AudioConfigPtr& sound) {
    if (auto* audio = _audioController.get(); audio && sound) audio->Play(sound);
}

void UI_PaintController::CompleteStep(int step) {
    if (auto* tutorial = _minigameTutorialController.get()) tutorial->CompleteTutorialStep(step);
}

}  // namespace Pigmo::Minigames::StaticColoring
