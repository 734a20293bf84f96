/*
 * Fills the swatch panels from the painter's tool configs and turns clicks into changes of the
 * current tool or of that tool's color index, then refreshes the marks and previews to match. The
 * chosen index lives in the tool config; the panel itself holds only widgets and the index of the
 * panel shown. Initialize has to run first, as it makes the swatches, connects the clicks and
 * sizes the preview lists. Tool and swatch clicks are ignored while the painter's Paint() is true.
 * Swatch clicks also report the first tutorial step.
 */
#include "animated/ui/UI_PaintController.h"

#include <algorithm>

#include "engine/app/App.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/LayoutGroup.h"

namespace Pigmo::Minigames::AnimatedColoring {

using namespace Engine;

namespace {
const int kDetailTex = PropertyId("_DetailTex");

// Gives null when the component, the path or the Image is missing, so callers test the result and
// a template may leave a child out.
Engine::UI::Image* ChildImage(Component* c, const char* path) {
    Transform* t = c ? c->transform()->Find(path) : nullptr;
    return t ? t->gameObject()->GetComponent<Engine::UI::Image>() : nullptr;
}

// White, with its own material showing `texture` as its detail (and as its picture).
void ShowDetail(Engine::UI::Image* image, const TexturePtr& texture) {
    if (!image) return;
    // An image that already has a material keeps it, so repeated refreshes change the texture
    // without making new materials.
    if (!image->material()) image->set_material(Material::Create("UI/Default"));
    image->material()->SetTexture(kDetailTex, texture);
    image->set_sprite(texture ? Sprite::Create(texture) : nullptr);
}

Engine::UI::RectTransform* RectOf(Engine::UI::Button* b) {
    return b ? b->GetComponent<Engine::UI::RectTransform>() : nullptr;
}
}  // namespace

// Tools 0 and 3 share the color panel. The other two are crossed: tool 1 uses panel 2 (glitters)
// and tool 2 uses panel 1 (patterns). Any other tool gives -1, which SetPanel takes as showing no
// panel.
int UI_PaintController::PanelOfTool(int tool) {
    switch (tool) {
        case 0:
        case 3:
            return 0;
        case 1:
            return 2;
        case 2:
            return 1;
        default:
            return -1;
    }
}

// Call it once: a second call would add the listeners and swatches again. It sets up the tool
// buttons, builds the three palettes, shows the current tool's panel and finally brings marks and
// previews in line with the tool configs.
void UI_PaintController::Initialize(Tutorials::Minigames::MinigameTutorialController* tutorialController) {
    _minigameTutorialController = tutorialController;
    _rectTransform = GetComponent<Engine::UI::RectTransform>();
    // SetPanel does nothing when the index is unchanged, so the starting state of every panel has
    // to be forced here.
    for (size_t i = 0; i < _panelRectTransforms.size(); ++i)
        if (_panelRectTransforms[i]) _panelRectTransforms[i]->gameObject()->SetActive(int(i) == _panelIndex);

    const int current = _paintController ? _paintController->ToolIndex() : 0;
    // Sized to the buttons and filled with null, so an entry keeps its tool's index even when a
    // button or child image is missing.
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
            pattern->set_material(Material::Create("UI/Default"));
            _toolPatternImages[i] = pattern;
        }
        if (auto* rt = RectOf(b)) {
            Vector2 p = rt->anchoredPosition();
            // The starting position is set without a tween, and only x changes, so the buttons
            // keep their places in the column.
            p.x = index == current ? _activeToolPosX : _inactiveToolPosX;
            rt->set_anchoredPosition(p);
        }
    }

    // Gives null for a missing painter, a slot past the end or an empty entry; the palette of that
    // tool is then left unbuilt.
    auto tool = [&](int slot) -> PaintToolConfig* {
        if (!_paintController) return nullptr;
        const auto& tools = _paintController->PaintToolConfigs();
        return slot < int(tools.size()) ? tools[size_t(slot)].get() : nullptr;
    };
    // The color panel is filled from tool 0 alone, and tool 3 uses the same swatches with its own
    // index.
    if (PaintToolConfig* colors = tool(0)) {
        auto list = colors->ColorCollection();
        for (size_t i = 0; i < list.size(); ++i) {
            Engine::UI::Button* b = MakeSwatch(_colorButtonTemplate, _colorButtonRoot, int(i), _colorSelectors);
            // Stopping here, where skipping would shift the later buttons, keeps a button's place
            // in the list equal to its color index.
            if (!b) break;
            if (Engine::UI::Image* image = ChildImage(b, "Color")) image->set_color(list[i]);
            const int index = int(i);
            b->onClick.AddListener([this, index] { ColorButtonClick(index); });
            _colorButtons.push_back(b);
        }
    }
    // Patterns and glitters differ only in source, template, lists and handler, so one routine
    // builds both and takes the handler as a member pointer.
    auto swatches = [&](PaintToolConfig* source, const Template& templ, Transform* root,
                        std::vector<GameObject*>& selectors, std::vector<Engine::UI::Button*>& buttons,
                        void (UI_PaintController::*click)(int)) {
        if (!source) return;
        auto textures = source->PatternCollection();
        for (size_t i = 0; i < textures.size(); ++i) {
            Engine::UI::Button* b = MakeSwatch(templ, root, int(i), selectors);
            if (!b) break;
            if (Engine::UI::Image* image = ChildImage(b, "Pattern")) {
                image->set_color(Color::white());
                image->set_material(Material::Create("UI/Default"));
                ShowDetail(image, textures[i]);
            }
            const int index = int(i);
            // index and click are captured by value because the listener outlives this call.
            b->onClick.AddListener([this, index, click] { (this->*click)(index); });
            buttons.push_back(b);
        }
    };
    swatches(tool(2), _patternButtonTemplate, _patternButtonRoot, _patternSelectors, _patternButtons,
             &UI_PaintController::PatternButtonClick);
    swatches(tool(1), _glitterButtonTemplate, _glitterButtonRoot, _glitterSelectors, _glitterButtons,
             &UI_PaintController::GlitterButtonClick);

    SetPanelimmediate(current);
    // Rebuilt at once so that swatch positions can be read straight away, as the tutorial does to
    // place its hand.
    for (Transform* root : {_colorButtonRoot, _patternButtonRoot, _glitterButtonRoot})
        if (root)
            if (auto* rt = root->gameObject()->GetComponent<Engine::UI::RectTransform>())
                Engine::UI::LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
    // All three palettes are marked with the current tool's index; a hidden one is marked again by
    // ToolButtonClick when it is shown.
    UpdateColorSelectors();
    UpdatePatternSelectors();
    UpdateGlitterSelectors();
    UpdateToolColors();
    UpdateToolPatterns();
}

Engine::UI::Button* UI_PaintController::MakeSwatch(const Template& templ, Transform* root, int index,
                                                   std::vector<GameObject*>& selectors) {
    if (!templ || !root) return nullptr;
    GameObject* made = App::Current().Instantiate(templ, root);
    if (!made) return nullptr;
    made->SetActive(true);
    made->transform()->SetSiblingIndex(index);
    Transform* selector = made->transform()->Find("Selector");
    // A missing selector is stored as null and not skipped, so marks stay aligned with swatch
    // indices.
    selectors.push_back(selector ? selector->gameObject() : nullptr);
    return made->GetComponent<Engine::UI::Button>();
}

// Marks are looked up by index: a tool's entry may lie past the swatches another palette built.
void UI_PaintController::ShowMarks(const std::vector<GameObject*>& marks, int selected) {
    // Each mark is compared with the selected index, so an index out of range just clears them
    // all: with 4 marks and index 9, none stays on.
    for (size_t i = 0; i < marks.size(); ++i)
        if (marks[i]) marks[i]->SetActive(int(i) == selected);
}

// This and the next two read the current tool, so on a tool change they must run after
// SetToolIndex. Without a current tool the marks stay as they were.
void UI_PaintController::UpdateColorSelectors() {
    if (auto* tool = _paintController ? _paintController->CurrentTool() : nullptr)
        ShowMarks(_colorSelectors, tool->ColorIndex());
}
void UI_PaintController::UpdatePatternSelectors() {
    if (auto* tool = _paintController ? _paintController->CurrentTool() : nullptr)
        ShowMarks(_patternSelectors, tool->ColorIndex());
}
void UI_PaintController::UpdateGlitterSelectors() {
    if (auto* tool = _paintController ? _paintController->CurrentTool() : nullptr)
        ShowMarks(_glitterSelectors, tool->ColorIndex());
}

void UI_PaintController::UpdateToolColors() {
    if (!_paintController) return;
    const auto& tools = _paintController->PaintToolConfigs();
    // Bounded by both lists, since the painter may hold more tools than there are buttons: with 4
    // buttons and 6 tools the loop ends after 4.
    for (size_t i = 0; i < _toolColorImages.size() && i < tools.size(); ++i)
        if (_toolColorImages[i] && tools[i]) _toolColorImages[i]->set_color(tools[i]->Color());
}

void UI_PaintController::UpdateToolPatterns() {
    if (!_paintController) return;
    const auto& tools = _paintController->PaintToolConfigs();
    for (size_t i = 0; i < _toolPatternImages.size() && i < tools.size(); ++i)
        if (_toolPatternImages[i] && tools[i]) ShowDetail(_toolPatternImages[i], tools[i]->Pattern());
}

// An index outside the list, such as -1, hides the old panel and shows none. _panelIndex still
// takes that value, so the next valid index is seen as a change.
void UI_PaintController::SetPanel(int index) {
    if (index == _panelIndex) return;
    if (_panelIndex >= 0 && size_t(_panelIndex) < _panelRectTransforms.size() &&
        _panelRectTransforms[size_t(_panelIndex)])
        _panelRectTransforms[size_t(_panelIndex)]->gameObject()->SetActive(false);
    if (index >= 0 && size_t(index) < _panelRectTransforms.size() && _panelRectTransforms[size_t(index)])
        _panelRectTransforms[size_t(index)]->gameObject()->SetActive(true);
    _panelIndex = index;
}

void UI_PaintController::SetPanelimmediate(int toolIndex) { SetPanel(PanelOfTool(toolIndex)); }

// Switches the tool at once, while the two buttons slide to their new places. A click on the
// current tool or on a button without a tool behind it does nothing.
void UI_PaintController::ToolButtonClick(int index) {
    if (!_paintController || _paintController->Paint() || index == _paintController->ToolIndex()) return;
    if (index < 0 || index >= int(_paintController->PaintToolConfigs().size())) return;
    const int previous = _paintController->ToolIndex();
    auto slide = [&](int tool, float x) -> TweenPtr {
        if (tool < 0 || size_t(tool) >= _toolButtons.size()) return nullptr;
        auto* rt = RectOf(_toolButtons[size_t(tool)]);
        return rt ? Tweens::AnchorPosX(rt, x, kToolSlideSeconds) : nullptr;
    };
    TweenPtr out = slide(previous, _inactiveToolPosX), in = slide(index, _activeToolPosX);
    // Counts the tweens that were really made, so ToolChangeFinished runs once, after the last of
    // them ends: with both, the count goes from 2 to 1 to 0. The count is shared because each
    // tween holds its own copy of the callback.
    auto pending = std::make_shared<int>(int(bool(out)) + int(bool(in)));
    auto done = [this, index, pending] {
        if (--*pending == 0) ToolChangeFinished(index);
    };
    if (out) out->AddOnComplete(done);
    if (in) in->AddOnComplete(done);
    // Must come before the marks are refreshed, as they read the current tool, and after previous
    // was taken.
    _paintController->SetToolIndex(index);
    SetPanelimmediate(index);
    // Needed even when the panel stays the same: going from tool 0 to tool 3 keeps the color
    // panel, but the mark has to move to tool 3's own index.
    switch (PanelOfTool(index)) {
        case 0:
            UpdateColorSelectors();
            break;
        case 1:
            UpdatePatternSelectors();
            break;
        case 2:
            UpdateGlitterSelectors();
            break;
        default:
            break;
    }
}

// Stores the index in the current tool and recolors the tool buttons from the configs. Choosing
// the swatch already selected still completes the tutorial step, so the child need not pick a
// different one.
void UI_PaintController::ColorButtonClick(int index) {
    if (!_paintController || _paintController->Paint()) return;
    PaintToolConfig* tool = _paintController->CurrentTool();
    if (!tool) return;
    if (index != tool->ColorIndex()) ShowMarks(_colorSelectors, index);
    tool->SetColorIndex(index);
    UpdateToolColors();
    CompleteStep(0);
}

void UI_PaintController::PatternButtonClick(int index) {
    if (!_paintController || _paintController->Paint()) return;
    PaintToolConfig* tool = _paintController->CurrentTool();
    if (!tool) return;
    if (index != tool->ColorIndex()) ShowMarks(_patternSelectors, index);
    // Patterns are chosen through the same index as colors, so SetColorIndex serves every kind of
    // tool.
    tool->SetColorIndex(index);
    UpdateToolPatterns();
    CompleteStep(0);
}

void UI_PaintController::GlitterButtonClick(int index) {
    if (!_paintController || _paintController->Paint()) return;
    PaintToolConfig* tool = _paintController->CurrentTool();
    if (!tool) return;
    // Works like the pattern click but moves the glitter marks, which are a separate list.
    if (index != tool->ColorIndex()) ShowMarks(_glitterSelectors, index);
    tool->SetColorIndex(index);
    UpdateToolPatterns();
    CompleteStep(0);
}

void UI_PaintController::Hide() {
    if (!_rectTransform) return;
    // The object may be destroyed before the slide ends, so the callback asks the reference again
    // before switching it off.
    Ref<GameObject> self(gameObject());
    Tweens::AnchorPosX(_rectTransform, kHiddenX, kSlideSeconds)->AddOnComplete([self] {
        if (auto* go = self.get()) go->SetActive(false);
    });
}

void UI_PaintController::Show() {
    if (!_rectTransform) return;
    // Switched on before the slide, because Hide leaves the object inactive and the movement would
    // not be seen.
    gameObject()->SetActive(true);
    Tweens::AnchorPosX(_rectTransform, 0, kSlideSeconds);
}

// Takes the swatch from the panel now shown, so the hint matches the current tool. Gives null when
// no panel is shown or its list is too short to hold kTutorialColorIndex.
Engine::UI::RectTransform* UI_PaintController::GetTutorialColor() const {
    const std::vector<Engine::UI::Button*>* list = _panelIndex == 0   ? &_colorButtons
                                                   : _panelIndex == 1 ? &_patternButtons
                                                   : _panelIndex == 2 ? &_glitterButtons
                                                                      : nullptr;
    if (!list || list->size() <= size_t(kTutorialColorIndex)) return nullptr;
    return RectOf((*list)[size_t(kTutorialColorIndex)]);
}

// Does nothing when there is no tutorial controller, so the click handlers can call it without
// checking.
void UI_PaintController::CompleteStep(int step) {
    if (auto* tutorial = _minigameTutorialController.get()) tutorial->CompleteTutorialStep(step);
}

}  // namespace Pigmo::Minigames::AnimatedColoring
