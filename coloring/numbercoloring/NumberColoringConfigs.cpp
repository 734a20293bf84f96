/*
 * Reads the number coloring assets and turns a marker set into scene objects. A level's
 * NumbersTemplate wraps its marker asset in a template, and nothing is built until that template
 * is instantiated under a parent. Each marker then becomes a child whose controller holds the
 * color index and the renderers it works with.
 */
#include "coloring/numbercoloring/NumberColoringConfigs.h"

#include "coloring/numbercoloring/NumbersController.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "shell/utils/UiBuild.h"

namespace Pigmo::Minigames::NumberColoring {

using namespace Engine;

namespace {
// Over the canvas (0) and the outline (10).
constexpr int kLabelOrder = 20;
const Color kLabelInk{0.18f, 0.16f, 0.24f, 1};

// The disc is made on the first call and shared by the markers of all sets, so changing this
// sprite would change every one of them.
const SpritePtr& MarkerSprite() {
    static SpritePtr sprite = Sprite::Create(Utils::UiBuild::Disc(64), 64.0f);
    return sprite;
}
}  // namespace

// The builder captures the shared pointer by value, which keeps the asset alive as long as the
// template. A null asset still yields a root with a controller, but no palette and no markers.
Template MakeNumbersTemplate(std::shared_ptr<const NumbersTemplateAsset> asset) {
    std::string address = asset ? "Numbers " + asset->address() : "Numbers";
    return {address, [asset](Transform* parent) -> GameObject* {
                auto* root = GameObject::Create("Numbers", parent);
                auto* numbers = root->AddComponent<NumbersController>();
                if (!asset) return root;
                numbers->_colorCollection = asset->_colorCollection;
                for (const NumberMarker& m : asset->_markers) {
                    auto* go = GameObject::Create(m.name, root->transform());
                    go->transform()->set_localPosition({m.x, m.y, 0});
                    auto* marker = go->AddComponent<NumberController>();
                    marker->_colorIndex = m.colorIndex;
                    auto* sprite = go->AddComponent<SpriteRenderer>();
                    sprite->set_sprite(MarkerSprite());
                    go->transform()->set_localScale({1, 1, 1});
                    marker->_spriteRenderer = sprite;
                    auto* text = go->AddComponent<TextRenderer>();
                    text->set_characterSize(m.size);
                    text->set_color(kLabelInk);
                    text->set_sortingOrder(kLabelOrder);
                    // The label counts from one while _colorIndex counts from zero: colorIndex 2
                    // is shown as "3".
                    text->set_text(std::to_string(m.colorIndex + 1));
                    marker->_text = text;
                }
                return root;
            }};
}

Template NumberColoringLevelConfig::NumbersTemplate() const {
    // Returning early gives callers an empty template they can test for; MakeNumbersTemplate with
    // null would give one that builds a root without markers.
    if (!_numbersTemplateAsset) return {};
    return MakeNumbersTemplate(_numbersTemplateAsset);
}

void NumberColoringLevelConfig::Read(FieldReader& r) {
    ColoringLevelConfig::Read(r);
    r("_numbersTemplate", _numbersTemplateAsset);
}

void NumberColoringAudioConfig::Read(FieldReader& r) {
    r("_selectColorSound", _selectColorSound)("_finishSound", _finishSound)("_fireworkSound", _fireworkSound)(
        "_trashCanSound", _trashCanSound)("_trashCanConfirmSound", _trashCanConfirmSound);
}

void RegisterNumberColoringAssetTypes() {
    // These strings are the "type" values written in the asset files, so renaming one breaks the
    // files that use it.
    ConfigRegistry::Register<NumbersTemplateAsset>("NumbersTemplate");
    ConfigRegistry::Register<NumberColoringLevelConfig>("NumberColoringLevelConfig");
    ConfigRegistry::Register<NumberColoringAudioConfig>("NumberColoringAudioConfig");
}

}  // namespace Pigmo::Minigames::NumberColoring
