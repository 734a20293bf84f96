#pragma once
// The six section menus: thin subclasses of the shared section controller, differing in their
// level list, their button layout (rows, or two strips alternating), the folder their minigame
// saves pictures to, and small touches (applique connectors and aspect resize). Designer field
// of each: `_collection`.

#include <memory>

#include "shell/sections/SectionLevels.h"
#include "shell/sections/SectionSceneControllerBase.h"

namespace Pigmo::Sections {

std::vector<SectionLevel> LevelsOfRows(const Detail::RowsCollection* collection);
// Alternating between container 0 (even positions) and 1 (odd ones).
std::vector<SectionLevel> LevelsOfList(const Detail::ListCollection* collection);

}  // namespace Pigmo::Sections

namespace Pigmo::Sections::StaticColoring {
class StaticColoringSectionSceneController : public SectionSceneController<StaticColoringSectionSceneController> {
public:
    std::shared_ptr<StaticColoringCollection> _collection;

protected:
    std::vector<SectionLevel> Levels() const override { return LevelsOfRows(_collection.get()); }
    std::string DataFolder() const override { return "StaticColoring"; }
};
}  // namespace Pigmo::Sections::StaticColoring

namespace Pigmo::Sections::NumberColoring {
class NumberColoringSectionSceneController : public SectionSceneController<NumberColoringSectionSceneController> {
public:
    std::shared_ptr<NumberColoringCollection> _collection;

protected:
    std::vector<SectionLevel> Levels() const override { return LevelsOfList(_collection.get()); }
    std::string DataFolder() const override { return "NumberColoring"; }
    // The strip jumps to the stored position only after the settling wait.
    bool SetsScrollOnInitialize() const override { return false; }
};
}  // namespace Pigmo::Sections::NumberColoring

namespace Pigmo::Sections::MusicColoring {
class MusicColoringSectionSceneController : public SectionSceneController<MusicColoringSectionSceneController> {
public:
    std::shared_ptr<MusicColoringCollection> _collection;

protected:
    std::vector<SectionLevel> Levels() const override { return LevelsOfList(_collection.get()); }
    std::string DataFolder() const override { return "MusicColoring"; }
};
}  // namespace Pigmo::Sections::MusicColoring

namespace Pigmo::Sections::AppliqueColoring {
class AppliqueColoringNumberSectionSceneController
    : public SectionSceneController<AppliqueColoringNumberSectionSceneController> {
public:
    std::shared_ptr<AppliqueColoringNumberCollection> _collection;

protected:
    std::vector<SectionLevel> Levels() const override { return LevelsOfRows(_collection.get()); }
    std::string DataFolder() const override { return "AppliqueColoringNumber"; }
    bool ResizesPreviewToAspect() const override { return true; }
    // Connectors: none in the second row; none left of a row's first button.
    void OnButtonCreated(Engine::GameObject& button, const SectionLevel& level) override;
};

class AppliqueColoringShapeSectionSceneController
    : public SectionSceneController<AppliqueColoringShapeSectionSceneController> {
public:
    std::shared_ptr<AppliqueColoringNumberCollection> _collection;

protected:
    std::vector<SectionLevel> Levels() const override { return LevelsOfRows(_collection.get()); }
    std::string DataFolder() const override { return "AppliqueColoringShape"; }
    bool ResizesPreviewToAspect() const override { return true; }
};
}  // namespace Pigmo::Sections::AppliqueColoring

namespace Pigmo::Sections::AnimatedColoring {
// Previews show the character's template; the saved coloring is looked up under its level name.
class AnimatedColoringSectionSceneController : public SectionSceneController<AnimatedColoringSectionSceneController> {
public:
    std::shared_ptr<AnimatedColoringCollection> _collection;

protected:
    std::vector<SectionLevel> Levels() const override;
    std::string DataFolder() const override { return "/AnimatedColoring2/"; }
    Tavo::Core::Asyncs::Promise<> LoadPreview(Engine::GameObject& button, SectionLevel level) override;
};
}  // namespace Pigmo::Sections::AnimatedColoring
