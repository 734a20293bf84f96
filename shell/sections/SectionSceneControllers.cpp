/*
 * Flattens the level collections into SectionLevel lists and gives two sections button behaviour
 * of their own. A level's container, row and indexInRow place its button. The applique controller
 * adjusts the connectors of a new button. The animated one loads a preview in steps: LoadPreview
 * obtains the template, then the saved picture if there is one, and hands both to SetSkeleton. The
 * loads suspend, so the button is tested again before it is touched.
 */
#include "shell/sections/SectionSceneControllers.h"

#include <filesystem>

#include "core/asyncs/TaskExtension.h"
#include "engine/assets/ConfigReader.h"
#include "engine/core/Log.h"
#include "engine/image/ImageCodec.h"
#include "engine/platform/Files.h"
#include "engine/platform/Platform.h"
#include "engine/scene/GameObject.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/tasks/Task.h"
#include "shell/assets/AssetsController.h"
#include "shell/sections/AlphaMaskedKernel.h"

namespace Pigmo::Sections {

// Each row becomes its own container, so container and row are equal and indexInRow restarts at 0:
// rows of 3 and 2 levels give (0,0), (0,1), (0,2), (1,0), (1,1). A null collection gives an empty
// list.
std::vector<SectionLevel> LevelsOfRows(const Detail::RowsCollection* collection) {
    std::vector<SectionLevel> out;
    if (!collection) return out;
    for (size_t r = 0; r < collection->_levelRows.size(); ++r) {
        auto& row = collection->_levelRows[r].Levels;
        for (size_t i = 0; i < row.size(); ++i) {
            SectionLevel l;
            l.block = row[i].MinigamesBlockConfig;
            l.fillMap = row[i].TextureRLEAsset;
            l.container = int(r);
            l.row = int(r);
            l.indexInRow = int(i);
            out.push_back(std::move(l));
        }
    }
    return out;
}

// indexInRow counts through the whole list, not within a strip: five levels go to containers 0, 1,
// 0, 1, 0 with indexes 0 to 4, so the second button of strip 0 has index 2. row keeps its default.
std::vector<SectionLevel> LevelsOfList(const Detail::ListCollection* collection) {
    std::vector<SectionLevel> out;
    if (!collection) return out;
    for (size_t i = 0; i < collection->_levels.size(); ++i) {
        SectionLevel l;
        l.block = collection->_levels[i].MinigamesBlockConfig;
        l.fillMap = collection->_levels[i].TextureRLEAsset;
        l.container = int(i & 1);
        l.indexInRow = int(i);
        out.push_back(std::move(l));
    }
    return out;
}

// Five types cover the six sections, because both applique sections read an
// AppliqueColoringNumberCollection.
void RegisterSectionAssetTypes() {
    Engine::ConfigRegistry::Register<StaticColoring::StaticColoringCollection>("StaticColoringCollection");
    Engine::ConfigRegistry::Register<NumberColoring::NumberColoringCollection>("NumberColoringCollection");
    Engine::ConfigRegistry::Register<MusicColoring::MusicColoringCollection>("MusicColoringCollection");
    Engine::ConfigRegistry::Register<AppliqueColoring::AppliqueColoringNumberCollection>(
        "AppliqueColoringNumberCollection");
    Engine::ConfigRegistry::Register<AnimatedColoring::AnimatedColoringCollection>(
        "AnimatedColoringCollection");
}

}  // namespace Pigmo::Sections

namespace Pigmo::Sections::AppliqueColoring {

void AppliqueColoringNumberSectionSceneController::OnButtonCreated(Engine::GameObject& button,
                                                                   const SectionLevel& level) {
    auto* left = button.transform()->Find("LinkLeft");
    auto* right = button.transform()->Find("LinkRight");
    // The button template builds both links inactive, so they are switched on first and then
    // hidden by position. In row 0 the first button keeps only the right link and later ones keep
    // both; row 1 keeps none.
    if (left) left->gameObject()->SetActive(true);
    if (right) right->gameObject()->SetActive(true);
    if (level.row == 1) {
        if (left) left->gameObject()->SetActive(false);
        if (right) right->gameObject()->SetActive(false);
    } else if (level.indexInRow == 0 && left) {
        left->gameObject()->SetActive(false);
    }
}

}  // namespace Pigmo::Sections::AppliqueColoring

namespace Pigmo::Sections::AnimatedColoring {

std::vector<SectionLevel> AnimatedColoringSectionSceneController::Levels() const {
    std::vector<SectionLevel> out;
    if (!_collection) return out;
    for (size_t i = 0; i < _collection->_levels.size(); ++i) {
        SectionLevel l;
        l.block = _collection->_levels[i].MinigamesBlockConfig;
        l.name = _collection->_levels[i].Name;
        l.fillTemplate = _collection->_levels[i].FillTemplate;
        l.container = int(i & 1);
        l.indexInRow = int(i);
        out.push_back(std::move(l));
    }
    return out;
}

using Tavo::Core::Asyncs::Promise;

// The level's name is the file's stem, so renaming a level cuts it off from its saved picture. For
// "Cat" the path ends in "/AnimatedColoring2//Cat.png".
std::string AnimatedColoringSectionSceneController::ColoringPath(const std::string& levelName) const {
    // The folder name ends in "/", so the path holds "//" before the name, as the minigame writes it.
    return Engine::Platform::PersistentDataPath().string() + DataFolder() + "/" + levelName + ".png";
}

// Uses the asset the reference already holds, else loads it. An empty reference or a missing
// assets controller gives null, not an exception. level is taken by value so that it outlives the
// suspension.
Promise<std::shared_ptr<Engine::TemplateAsset>> AnimatedColoringSectionSceneController::LoadTemplate(
    SectionLevel level) {
    auto templ = level.fillTemplate.assetAs<Engine::TemplateAsset>();
    if (!templ && level.fillTemplate && _assetsController) {
        _addressableAssets.push_back(level.fillTemplate);
        templ = co_await _assetsController->LoadAsset<Engine::TemplateAsset>(level.fillTemplate);
    }
    co_return templ;
}

namespace {
// Reads and decodes a saved coloring on a worker: no bytes give an empty image; bytes that are no
// PNG throw.
Engine::Task<Engine::Image> ReadColoring(std::string path) {
    // path is captured by value because the lambda may run after this function has returned.
    return Engine::TaskRun([path] {
        auto bytes = Engine::Files::ReadAllBytes(path);
        if (bytes.empty()) return Engine::Image{};
        return Engine::ImageCodec::DecodePng(bytes.data(), bytes.size());
    });
}
}  // namespace

// Only reading and decoding go to the worker; the texture is made after the wait. An empty file
// gives null, which SetSkeleton treats as no saved coloring.
Promise<Engine::TexturePtr> AnimatedColoringSectionSceneController::LoadTexture(std::string filename) {
    auto image = co_await Tavo::Core::Asyncs::TaskExtension::ToPromise(ReadColoring(filename));
    if (image.width <= 0 || image.height <= 0) co_return nullptr;
    co_return Engine::Texture::FromImage(image, std::filesystem::path(filename).stem().string());
}

void AnimatedColoringSectionSceneController::SetSkeleton(Engine::GameObject& button,
                                                         Engine::TemplateAsset& templ,
                                                         const Engine::TexturePtr& texture) {
    auto* root = templ.Preview();
    auto* child = root ? root->transform()->Find(kTemplateSkeleton) : nullptr;
    auto* source = child ? child->gameObject()->GetComponent<Engine::SkeletonAnimation>() : nullptr;
    auto* rendererAt = button.transform()->Find(kSkeletonPath);
    auto* renderer =
        rendererAt ? rendererAt->gameObject()->GetComponent<Engine::UI::SkeletonGraphic>() : nullptr;
    // Checked before anything on the button changes, so a failure here leaves the still
    // placeholder showing.
    if (!source || !source->skeletonDataAsset || !renderer) {
        Engine::Log::Error(
            "[AnimatedColoringSection] " + templ.name() + ": no skeleton to show on " + button.name(), this);
        return;
    }
    renderer->gameObject()->SetActive(true);
    renderer->skeletonDataAsset = source->skeletonDataAsset;
    renderer->startingAnimation.clear();
    renderer->Initialize(true);
    renderer->set_enabled(true);
    if (auto* state = renderer->state()) {
        state->ClearTracks();
        auto* data = source->skeletonDataAsset->GetSkeletonData();
        // The first name found wins and loops on track 0. A skeleton with neither animation is
        // still shown, with no track queued.
        for (const char* name : {"menu", "idle"})
            if (data && data->FindAnimation(name)) {
                state->AddAnimation(0, name, true, 0);
                break;
            }
    }
    // The material is copied for each button, as setting a texture on the shared
    // _alternativeMaterial would change the other buttons too. Without a texture the renderer's
    // material is left as it is.
    if (texture) {
        auto material = _alternativeMaterial ? std::make_shared<Engine::Material>(*_alternativeMaterial)
                                             : Engine::Material::Create(std::string(AlphaMaskedKernel::Name));
        material->set_mainTexture(texture);
        auto page = source->skeletonDataAsset->PrimaryMaterial();
        material->SetTexture(AlphaMaskedKernel::kAlphaTex, page ? page->mainTexture() : nullptr);
        renderer->set_material(material);
        renderer->set_overrideTexture(texture);
        renderer->RebuildMeshNow();
    }
    if (auto* still = button.transform()->Find(kStaticPath)) still->gameObject()->SetActive(false);
}

Promise<> AnimatedColoringSectionSceneController::LoadPreview(Engine::GameObject& buttonObject,
                                                              SectionLevel level) {
    // The button can be destroyed while a load is pending, so it is held by a Ref that can be
    // tested after the waits.
    Engine::Ref<Engine::GameObject> button(&buttonObject);
    std::string path = ColoringPath(level.name);
    std::shared_ptr<Engine::TemplateAsset> templ;
    try {
        templ = co_await LoadTemplate(level);
    } catch (const std::exception& e) {
        Engine::Log::Error(
            "[AnimatedColoringSection] template " + level.fillTemplate.address() + ": " + e.what(), this);
    }
    if (!templ || !button) co_return;  // no character: the indicator stays
    Engine::TexturePtr texture;
    // A level not colored yet has no file and skips the load. A failed read leaves texture null as
    // well, and both cases show the atlas colours.
    if (Engine::Files::Exists(path)) {
        try {
            texture = co_await LoadTexture(path);
        } catch (const std::exception& e) {
            Engine::Log::Warning("[AnimatedColoringSection] " + path + ": " + e.what() +
                                 "; showing the atlas colours");
        }
    }
    if (!button) co_return;
    SetSkeleton(*button, *templ, texture);
    if (auto* loading = button->transform()->Find(kLoadingPath)) loading->gameObject()->SetActive(false);
}

}  // namespace Pigmo::Sections::AnimatedColoring
