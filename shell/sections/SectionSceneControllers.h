#pragma once
// The six section menus: thin subclasses of the shared section controller, differing in their
// level list, their button layout (rows, or two strips alternating), the folder their minigame
// saves pictures to, and small touches (applique connectors and aspect resize). Designer field
// of each: `_collection`.

#include <memory>

#include "engine/assets/BuiltinAssets.h"
#include "engine/render/Material.h"
#include "shell/sections/SectionLevels.h"
#include "shell/sections/SectionSceneControllerBase.h"

namespace Pigmo::Sections {

std::vector<SectionLevel> LevelsOfRows(const Detail::RowsCollection* collection);
// Alternating between container 0 (even positions) and 1 (odd ones).
std::vector<SectionLevel> LevelsOfList(const Detail::ListCollection* collection);

}  // namespace Pigmo::Sections

namespace Pigmo::Sections::StaticColoring {
class StaticColoringSectionSceneController
    : public SectionSceneController<StaticColoringSectionSceneController> {
public:
    std::shared_ptr<StaticColoringCollection> _collection;

protected:
    std::vector<SectionLevel> Levels() const override { return LevelsOfRows(_collection.get()); }
    std::string DataFolder() const override { return "StaticColoring"; }
};
}  // namespace Pigmo::Sections::StaticColoring

namespace Pigmo::Sections::NumberColoring {
class NumberColoringSectionSceneController
    : public SectionSceneController<NumberColoringSectionSceneController> {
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
class MusicColoringSectionSceneController
    : public SectionSceneController<MusicColoringSectionSceneController> {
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
// Previews play the character of the level's template ("menu", else "idle") on the button's UI
// skeleton; a level colored before wears its saved coloring (drawn with a copy of
// `_alternativeMaterial`, masked by the alpha of the character's own atlas page). A saved
// coloring that cannot be read shows the atlas colours; a template that cannot be obtained keeps
// the button's indicator; either way the later previews still load.
class AnimatedColoringSectionSceneController
    : public SectionSceneController<AnimatedColoringSectionSceneController> {
public:
    static constexpr const char* kSkeletonPath = "Root/Back/Mask/Skeleton";
    static constexpr const char* kStaticPath = "Root/Back/Mask/Static";
    static constexpr const char* kTemplateSkeleton = "Skeleton";

    std::shared_ptr<AnimatedColoringCollection> _collection;
    Engine::MaterialPtr _alternativeMaterial;

    // The saved coloring of a level.
    std::string ColoringPath(const std::string& levelName) const;
    Tavo::Core::Asyncs::Promise<std::shared_ptr<Engine::TemplateAsset>> LoadTemplate(SectionLevel level);
    // None when the file has no bytes; throws when they are no PNG.
    static Tavo::Core::Asyncs::Promise<Engine::TexturePtr> LoadTexture(std::string filename);
    void SetSkeleton(Engine::GameObject& button, Engine::TemplateAsset& templ,
                     const Engine::TexturePtr& texture);

protected:
    std::vector<SectionLevel> Levels() const override;
    std::string DataFolder() const override { return "/AnimatedColoring2/"; }
    Tavo::Core::Asyncs::Promise<> LoadPreview(Engine::GameObject& button, SectionLevel level) override;
};
}  // namespace Pigmo::Sections::AnimatedColoring
