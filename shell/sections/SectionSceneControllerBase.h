#pragma once
// What the six section menus share: level buttons built from a template through the container,
// the tutorial's hint hand on the first button, a tap loop that launches the tapped level's block,
// the scroll position kept for the run (one per section), and previews loaded one level at a time
// (the child's saved picture untinted, else the fill map's outline in black, button-sized).
// Saved pictures are read and decoded, and outlines built, on a worker; a preview that cannot be
// read falls back to the outline for that level only. A section without levels shows no hint.
// Designer fields: `_helpHandController`, `_buttonTemplate`, `_buttonRoots`, `_scrollRect`.

#include <memory>
#include <string>
#include <vector>

#include "core/asyncs/Promise.h"
#include "core/asyncs/PromiseCompletionSource.h"
#include "engine/assets/Asset.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "shell/loading/SceneControllerBase.h"

namespace Pigmo::Minigames::Components {
class HelpHandController;
}
namespace Pigmo::Controllers::Assets {
class AssetsController;
}
namespace Pigmo::Controllers::Minigames {
class MinigamesControllerBase;
}
namespace Pigmo::Tutorials {
class TutorialBase;
}

namespace Pigmo::Sections {

// One level as the section lays it out.
struct SectionLevel {
    Engine::AssetRef block;
    Engine::AssetRef fillMap;  // picture sections
    std::string name;          // animated section
    Engine::AssetRef fillTemplate;
    int container = 0;  // index into _buttonRoots
    int row = 0, indexInRow = 0;
};

class SectionSceneControllerBase : public Controllers::Scenes::SceneControllerBase {
public:
    static constexpr const char* kPreviewImagePath = "Root/Back/Mask/Image";
    static constexpr const char* kLoadingPath = "Root/Back/Loading";
    static constexpr int kSettleFrames = 3;
    // The longest side of a preview's outline: the preview is 280 canvas units, so this stays
    // sharp up to twice the reference screen.
    static constexpr int kOutlineSide = 512;
    // The largest saved preview read: the minigames write theirs at 512x512 at most, so this is
    // room to spare, and a bigger file is refused before it is read or decoded.
    static constexpr size_t kMaxPreviewPixels = size_t(1024) * 1024;
    static constexpr uint64_t kMaxPreviewBytes = kMaxPreviewPixels * 5 + 4096;

    Engine::Ref<Minigames::Components::HelpHandController> _helpHandController;
    std::string _buttonTemplate = "Templates/LevelButton";
    std::vector<Engine::Ref<Engine::UI::RectTransform>> _buttonRoots;
    Engine::Ref<Engine::UI::ScrollRect> _scrollRect;

    void Inject(Engine::DiContainer& c) override;
    void Initialize() override;
    void OnDestroy() override { UnloadCollection(); }

    void ButtonClickAvailable(Engine::AssetRef blockConfig);
    Tavo::Core::Asyncs::Promise<> Scenario();
    Tavo::Core::Asyncs::Promise<> LoadCollection();
    void UnloadCollection();

    const std::vector<Engine::Ref<Engine::GameObject>>& buttonObjects() const { return _buttonObjects; }
    bool waitingForTap() const { return bool(_clickCompletionSource); }
    // The preview path of a fill map in this section's folder.
    std::string PreviewPath(const std::string& fillMapName) const;

protected:
    virtual std::vector<SectionLevel> Levels() const = 0;
    // The folder (under the data folder) this section's minigame saves pictures to.
    virtual std::string DataFolder() const = 0;
    virtual float& LastHorizontalPos() const = 0;
    virtual bool SetsScrollOnInitialize() const { return true; }
    virtual bool ResizesPreviewToAspect() const { return false; }
    virtual void OnButtonCreated(Engine::GameObject& /*button*/, const SectionLevel& /*level*/) {}
    virtual Tavo::Core::Asyncs::Promise<> LoadPreview(Engine::GameObject& button, SectionLevel level);

    Controllers::Assets::AssetsController* _assetsController = nullptr;
    Controllers::Minigames::MinigamesControllerBase* _minigamesController = nullptr;
    Engine::DiContainer* _diContainer = nullptr;
    Engine::Ref<Tutorials::TutorialBase> _tutorial;
    std::vector<Engine::Ref<Engine::GameObject>> _buttonObjects;
    std::vector<Engine::AssetRef> _addressableAssets;
    std::vector<SectionLevel> _levels;

private:
    Tavo::Core::Asyncs::PromiseCompletionSource<Engine::AssetRef> _clickCompletionSource;
};

// Gives each section class its own remembered scroll position for the run.
template <class Self>
class SectionSceneController : public SectionSceneControllerBase {
public:
    static inline float _lastHorizontalPos = 0;
    static void ResetForTests() { _lastHorizontalPos = 0; }

protected:
    float& LastHorizontalPos() const override { return _lastHorizontalPos; }
};

}  // namespace Pigmo::Sections
