/*
 * Builds a section's menu and runs it until a level is tapped. Initialize creates the level
 * buttons, then starts two coroutines side by side: LoadCollection fills in the previews one after
 * another, while Scenario waits for a tap and launches the chosen block. A tap travels from the
 * button's listener through ButtonClickAvailable into the completion source that Scenario awaits.
 * Fill maps requested on the way are noted in _addressableAssets, which UnloadCollection releases
 * when the component is destroyed.
 */
#include "shell/sections/SectionSceneControllerBase.h"

#include "components/help/HelpHandController.h"
#include "core/asyncs/PromiseExtension.h"
#include "core/asyncs/PromiseRoutine.h"
#include "core/asyncs/TaskExtension.h"
#include "core/asyncs/Timeline.h"
#include "engine/app/App.h"
#include "engine/assets/BuiltinAssets.h"
#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"
#include "engine/image/ImageCodec.h"
#include "engine/platform/Files.h"
#include "engine/platform/Platform.h"
#include "engine/scene/GameObject.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "shell/assets/AssetsController.h"
#include "shell/sections/PictureOutlineAsset.h"
#include "shell/minigames/MinigamesControllerBase.h"
#include "shell/saves/PictureSaves.h"
#include "shell/tutorials/TutorialBase.h"

namespace Pigmo::Sections {

using Tavo::Core::Asyncs::Promise;
using Tavo::Core::Asyncs::PromiseCompletionSource;

void SectionSceneControllerBase::Inject(Engine::DiContainer& c) {
    // Either service may be missing, so the code below tests both pointers: without the first,
    // fill maps not yet loaded are not requested; without the second, a tap launches nothing.
    _assetsController = c.TryResolve<Controllers::Assets::AssetsController>();
    _minigamesController = c.TryResolve<Controllers::Minigames::MinigamesControllerBase>();
    _diContainer = &c;
}

// For a fill map named "Cat" the file is "Cat_Preview.png" in the section's folder. The same
// string is the key for PictureSaves::Unsaved, so it must match the path the picture was saved
// under, or a painting held in memory is not found.
std::string SectionSceneControllerBase::PreviewPath(const std::string& fillMapName) const {
    return Engine::Platform::PersistentDataPath().string() + "/" + DataFolder() + "/" + fillMapName +
           "_Preview.png";
}

void SectionSceneControllerBase::Initialize() {
    _tutorial = gameObject()->GetComponent<Tutorials::TutorialBase>();
    _levels = Levels();
    auto builder = Engine::TemplateRegistry::Find(_buttonTemplate);
    if (!builder) Engine::Log::Error("[Section] no button template at " + _buttonTemplate);
    for (auto& level : _levels) {
        if (!builder) break;
        if (level.container < 0 || level.container >= int(_buttonRoots.size()) ||
            !_buttonRoots[size_t(level.container)]) {
            Engine::Log::Error("[Section] " + name() + ": no button container " +
                               std::to_string(level.container));
            continue;
        }
        auto* button = Engine::App::Current().Instantiate(Engine::Template{_buttonTemplate, builder},
                                                          _buttonRoots[size_t(level.container)].get());
        if (!button) continue;
        _buttonObjects.emplace_back(button);
        if (auto* b = button->GetComponent<Engine::UI::Button>()) {
            // The listener keeps its own copy of the block reference, so a later tap does not
            // depend on the loop's level.
            Engine::AssetRef block = level.block;
            b->onClick.AddListener([this, block] { ButtonClickAvailable(block); });
        }
        OnButtonCreated(*button, level);
    }
    // The tutorial starts before Scenario does, because Scenario shows the hint hand only if the
    // tutorial is already running.
    if (_tutorial && !_tutorial->IsTutorialCompleted()) _tutorial->StartTutorial();
    if (SetsScrollOnInitialize() && _scrollRect)
        _scrollRect->set_horizontalNormalizedPosition(LastHorizontalPos());
    using Tavo::Core::Asyncs::RoutineOf;
    // Neither coroutine is awaited here, so the child can tap a level while previews are still
    // arriving.
    Tavo::Core::Asyncs::PromiseExtension::Promise(
        gameObject(), RoutineOf<&SectionSceneControllerBase::LoadCollection>(this));
    Tavo::Core::Asyncs::PromiseExtension::Promise(gameObject(),
                                                  RoutineOf<&SectionSceneControllerBase::Scenario>(this));
}

void SectionSceneControllerBase::ButtonClickAvailable(Engine::AssetRef blockConfig) {
    // The source is set only once Scenario is ready for a tap, so a tap during the settling frames
    // is dropped.
    if (_clickCompletionSource)
        PromiseCompletionSource<Engine::AssetRef>::SafeCompleteAndNull(_clickCompletionSource, blockConfig);
}

Promise<> SectionSceneControllerBase::Scenario() {
    // The scroll position is applied after these three frames in every section that has a scroll
    // rect, including those that skip it in Initialize.
    co_await Tavo::Core::Asyncs::Timeline::SkipFrames(kSettleFrames);
    if (_scrollRect) _scrollRect->set_horizontalNormalizedPosition(LastHorizontalPos());
    bool hinting = _tutorial && _tutorial->Running() && _helpHandController && !_buttonObjects.empty() &&
                   _buttonObjects.front();
    if (hinting) {
        _helpHandController->SetTargetTransform(_buttonObjects.front()->transform());
        _helpHandController->StartTapTransform(false);
    }
    _clickCompletionSource = PromiseCompletionSource<Engine::AssetRef>::Create();
    Engine::AssetRef block = co_await _clickCompletionSource.promise();
    // Stored before the launch, so the next menu of this section opens where the child left it.
    if (_scrollRect) LastHorizontalPos() = _scrollRect->horizontalNormalizedPosition();
    // The tutorial is asked again instead of relying on `hinting`: a tap finishes it even when no
    // hand could be shown.
    if (_tutorial && _tutorial->Running()) {
        _tutorial->FinishTutorial();
        if (_helpHandController) _helpHandController->StopTapTransform(false);
    }
    if (_minigamesController) _minigamesController->LaunchMinigame(block);
}

Promise<> SectionSceneControllerBase::LoadCollection() {
    for (size_t k = 0; k < _levels.size() && k < _buttonObjects.size(); ++k) {
        Engine::Ref<Engine::GameObject> button = _buttonObjects[k];
        if (!button) continue;
        co_await LoadPreview(*button, _levels[k]);
        // One preview a frame at most, even when every fill map is already loaded.
        co_await Tavo::Core::Asyncs::Timeline::SkipFrames(1);
    }
}

namespace {
// Reads and decodes a saved preview on a worker; throws when it cannot be read, is no PNG or is
// bigger than any preview the minigames write (checked before reading and before decoding).
Engine::Task<Engine::Image> ReadPicture(std::string path) {
    return Engine::TaskRun([path] {
        using Base = SectionSceneControllerBase;
        // The file may hold at most 1024 * 1024 * 5 + 4096 = 5,246,976 bytes, and the decoded
        // image at most 1,048,576 pixels. The lambda owns its copy of the path, since it runs
        // after this function has returned.
        auto bytes = Engine::Files::ReadAllBytes(path, Base::kMaxPreviewBytes);
        return Engine::ImageCodec::DecodePng(bytes.data(), bytes.size(), Base::kMaxPreviewPixels);
    });
}

// Builds a button-sized outline on a worker: decoding a whole fill map and keeping its full-size
// outline for every button would stall the frame and hold megabytes per level.
Engine::Task<Engine::Image> BuildOutline(std::shared_ptr<PictureOutlineAsset> fillMap) {
    // The captured shared pointer keeps the fill map alive until the worker is done with it.
    return Engine::TaskRun(
        [fillMap] { return fillMap->CreateSmallOutline(SectionSceneControllerBase::kOutlineSide); });
}
}  // namespace

Promise<> SectionSceneControllerBase::LoadPreview(Engine::GameObject& buttonObject, SectionLevel level) {
    // The button can be destroyed during any wait below. The Ref is taken before the first one and
    // tested after each, which a plain reference would not allow; `level` is passed by value so
    // that it outlives the caller's copy.
    Engine::Ref<Engine::GameObject> button(&buttonObject);
    auto fillMap = level.fillMap.assetAs<PictureOutlineAsset>();
    if (!fillMap && level.fillMap && _assetsController) {
        // Noted before the wait, so UnloadCollection also covers a load that has not finished. A
        // fill map that was already loaded is used directly and not noted, as this menu did not
        // request it.
        _addressableAssets.push_back(level.fillMap);
        fillMap = co_await _assetsController->LoadAsset<PictureOutlineAsset>(level.fillMap);
    }
    if (!fillMap || !button) co_return;  // no picture: the indicator stays

    std::string path = PreviewPath(fillMap->name());
    Engine::TexturePtr texture;
    Engine::Color tint(1, 1, 1, 1);
    // A painting whose save failed shows from memory until it is on disk.
    if (auto unsaved = Controllers::Saves::PictureSaves::Current().Unsaved(path)) {
        texture = Engine::Texture::FromImage(*unsaved, fillMap->name() + "_Preview");
    } else if (Engine::Files::Exists(path)) {
        try {
            auto image = co_await Tavo::Core::Asyncs::TaskExtension::ToPromise(ReadPicture(path));
            texture = Engine::Texture::FromImage(image, fillMap->name() + "_Preview");
        } catch (const std::exception& e) {
            // The texture stays null here, which sends this level on to the outline below, just
            // like a level with no saved picture.
            Engine::Log::Warning("[Section] " + path + ": " + e.what() + "; showing the outline");
        }
    }
    if (!button) co_return;
    if (!texture) {
        try {
            auto outline = co_await Tavo::Core::Asyncs::TaskExtension::ToPromise(BuildOutline(fillMap));
            texture = Engine::Texture::FromImage(outline, fillMap->name() + "_Outline");
            texture->set_filterMode(Engine::FilterMode::Bilinear);
        } catch (const std::exception& e) {
            // This level keeps its indicator; the later previews still load.
            Engine::Log::Error("[Section] " + fillMap->name() + ": " + e.what() + "; no outline");
            co_return;
        }
        if (!button) co_return;
        tint = Engine::Color(0, 0, 0, 1);
    }
    if (auto* image = button->transform()->Find(kPreviewImagePath)) {
        if (auto* raw = image->gameObject()->GetComponent<Engine::UI::RawImage>()) {
            raw->set_texture(texture);
            raw->set_color(tint);
            if (ResizesPreviewToAspect() && texture && texture->height() > 0)
                if (auto* rt = dynamic_cast<Engine::UI::RectTransform*>(image)) {
                    // The height stays and the width follows the picture: at height 280, a 512x256
                    // picture gets width 280 * 512 / 256 = 560.
                    float h = rt->sizeDelta().y;
                    rt->set_sizeDelta({h * float(texture->width()) / float(texture->height()), h});
                }
        }
    }
    // Hidden last, so the indicator stays visible until the texture is in place; the early returns
    // above leave it showing.
    if (auto* loading = button->transform()->Find(kLoadingPath)) loading->gameObject()->SetActive(false);
}

void SectionSceneControllerBase::UnloadCollection() {
    if (_assetsController)
        for (auto& r : _addressableAssets) _assetsController->ReleaseAsset(r);
    // Emptying the list keeps a second call from releasing the same references again.
    _addressableAssets.clear();
}

}  // namespace Pigmo::Sections
