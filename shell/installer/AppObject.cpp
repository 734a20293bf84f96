/*
 * Assembles the application's permanent object and the shell's registrations. RegisterShellContent
 * makes asset types and scenes known by name, so it has to run before BuildAppObject, whose
 * content check and config loads depend on those types. BuildAppObject reads the essential content
 * first, then creates the root canvas and the controllers as its children, fills in their configs,
 * and finally lets the installer bind them into the container. Child order is also drawing order:
 * shared windows, then the loading screen, then the debug console. The loading screen's animator
 * is likewise built in code, from fade and hold clips.
 */
#include "shell/installer/AppObject.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "core/reachability/InternetReachability.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/app/App.h"
#include "engine/assets/AssetSystem.h"
#include "engine/assets/ConfigReader.h"
#include "engine/platform/Files.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/skeleton/SkeletonJson.h"
#include "engine/ui/Canvas.h"
#include "services/audio/AudioAssets.h"
#include "services/feedback/FeedbackHelpwellConfig.h"
#include "services/storage/StorageSettings.h"
#include "shell/assets/AssetsController.h"
#include "shell/collections/CollectionsController.h"
#include "shell/collections/scene/CollectionsScene.h"
#include "shell/configs/common/AudioConfigCollection.h"
#include "shell/controllers/AnalyticsController.h"
#include "shell/controllers/DebugConsole.h"
#include "shell/controllers/DebuggingController.h"
#include "shell/controllers/GlobalSettingsController.h"
#include "shell/controllers/InternetConfig.h"
#include "shell/controllers/LocalizationController.h"
#include "shell/controllers/audio/TavoAudioController.h"
#include "shell/controllers/tutorials/TutorialsController.h"
#include "shell/debugging/DebugScene.h"
#include "shell/initialization/InitializationScene.h"
#include "shell/installer/ProjectInstaller.h"
#include "shell/loading/LoadingController.h"
#include "shell/loading/ProgressLoadingScreen.h"
#include "shell/mainmenu/MainMenuScene.h"
#include "shell/minigames/MinigamesController.h"
#include "shell/minigames/configs/MinigamesBlockConfig.h"
#include "shell/saves/SavesController.h"
#include "shell/sections/SectionScenes.h"
#include "shell/ui/extensions/SpriteMeshConverter.h"
#include "shell/ui/windows/SharedWindows.h"
#include "shell/ui/windows/feedback/FeedbackWindow.h"
#include "shell/utils/CameraAutoInjector.h"
#include "shell/utils/UiBuild.h"

namespace Pigmo::Controllers {

namespace {
using namespace Engine;
using namespace Pigmo::Utils::UiBuild;

constexpr int kAppCanvasOrder = 1000;  // above every scene's UI
constexpr float kFadeSeconds = 0.25f;
constexpr const char* kDebuggingConfigPath = "config/DebuggingConfig";
constexpr const char* kInternetConfigPath = "config/InternetConfig";
constexpr const char* kBuildInfoPath = "app/BuildInfo";
constexpr const char* kCollectionPath = "collectibles/Collectibles";
constexpr const char* kEmptyPartPath = "collectibles/Collectibles#EmptyPart";
constexpr const char* kCheckInternetConfigPath = "feedback/CheckInternetConfig";
constexpr const char* kFeedbackConfigPath = "feedback/FeedbackHelpwellConfig";

// Alpha reaches its final value and the event fires at the same moment, 0.24 s into the 0.25 s
// clip, so the receiver of the event finds the fade complete. The remaining 0.01 s holds the end
// value. Passing null for endEvent gives a clip without an event.
AnimationClipPtr FadeClip(const char* name, float from, float to, const char* endEvent) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    clip->length = kFadeSeconds;
    // The end event comes a hair before the clip's end so that it fires before the exit.
    float end = kFadeSeconds * 0.96f;
    clip->curves.push_back({"", "alpha", {{{0, from}, {end, to}}}});
    if (endEvent) clip->events.push_back({end, endEvent, "", 0, 0});
    return clip;
}

// One key keeps alpha constant, so the length of 0.1 s has no visible effect; looping lets the
// state last until a condition moves it on.
AnimationClipPtr HoldClip(const char* name, float alpha) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    clip->length = 0.1f;
    clip->loop = true;
    clip->curves.push_back({"", "alpha", {{{0, alpha}}}});
    return clip;
}

// Hided -> Showing -> Showed on "IsShowed", back through Hiding when it clears.
AnimatorControllerPtr LoadingScreenController() {
    auto c = std::make_shared<AnimatorController>();
    c->name = "LoadingScreen";
    c->parameters.push_back({"IsShowed", AnimatorParameterType::Bool});
    AnimatorCondition shown{AnimatorConditionMode::If, "IsShowed"};
    AnimatorCondition hidden{AnimatorConditionMode::IfNot, "IsShowed"};
    AnimatorLayer layer;
    layer.defaultState = "Hided";
    layer.states.push_back({"Hided", "", HoldClip("Hided", 0), 1, 0, "", {{"Showing", {shown}}}, {}});
    // Showing has no way out but its end: if IsShowed clears during the fade in, the clip still
    // finishes, ShowingFinished fires, and only then does Showed pass on to Hiding.
    layer.states.push_back({"Showing",
                            "",
                            FadeClip("Showing", 0, 1, "ShowingFinished"),
                            1,
                            0,
                            "",
                            {{"Showed", {}, true, 1, 0}},
                            {}});
    layer.states.push_back({"Showed", "", HoldClip("Showed", 1), 1, 0, "", {{"Hiding", {hidden}}}, {}});
    // Here the flag is watched during the fade, so a new request turns back to Showing without
    // passing through Hided. If that happens before 0.24 s, HidingFinished does not fire. The
    // Showing clip begins at alpha 0, whatever level the fade out had reached.
    layer.states.push_back({"Hiding",
                            "",
                            FadeClip("Hiding", 1, 0, "HidingFinished"),
                            1,
                            0,
                            "",
                            {{"Showing", {shown}}, {"Hided", {}, true, 1, 0}},
                            {}});
    c->layers.push_back(std::move(layer));
    c->Validate();
    return c;
}

void BuildLoadingScreen(Transform* parent) {
    auto* rt = AddStretched("LoadingScreen", parent);
    GameObject* go = rt->gameObject();
    auto* group = go->AddComponent<Engine::UI::CanvasGroup>();
    // Starts transparent and lets taps through, matching the Hided state, so the screen does not
    // get in the way before the first load.
    group->set_alpha(0);
    group->blocksRaycasts = false;
    auto* panel = go->AddComponent<Engine::UI::Image>();
    panel->set_color(Color(0.45f, 0.75f, 0.98f, 1));
    auto* animator = go->AddComponent<Animator>();
    animator->set_runtimeAnimatorController(LoadingScreenController());

    auto* screen = go->AddComponent<UI::LoadingScreens::ProgressLoadingScreen>();
    screen->_group = group;
    auto spinner =
        AddImage("Spinner", rt, {0, 80}, {220, 220}, Color(1, 1, 1, 1), SpriteOf(Arc(220, 30, 300)));
    spinner->raycastTarget = false;
    screen->_spinner = spinner->transform();
    // The track is 760 by 56 and the fill 740 by 40 on the same centre, which leaves a rim of 10
    // units at the sides and 8 above and below.
    AddImage("BarBack", rt, {0, -160}, {760, 56}, Color(0.2f, 0.45f, 0.75f, 1),
             SpriteOf(RoundedRect(760, 56, 28)))
        ->raycastTarget = false;
    auto* fill = AddImage("BarFill", rt, {0, -160}, {740, 40}, Color(1, 0.85f, 0.3f, 1),
                          SpriteOf(RoundedRect(740, 40, 20)));
    // Progress is drawn by revealing part of the sprite through fillAmount, so the rounded bar is
    // not squashed as a width change would do. It starts at 0, empty.
    fill->set_type(Engine::UI::ImageType::Filled);
    fill->set_fillMethod(Engine::UI::FillMethod::Horizontal);
    fill->set_fillAmount(0);
    fill->raycastTarget = false;
    screen->_progressFill = fill;
    screen->_message = AddLabel("Message", rt, {0, -300}, {1600, 120}, "", 48, Color(1, 1, 1, 1));
}

// The transition scene holds nothing but a camera. Its background has the same colour as the
// loading panel, so the panel and the scene behind it blend; change both together.
void BuildTransition(Scene&) {
    auto* cam = GameObject::Create("Main Camera");
    cam->set_tag("MainCamera");
    cam->transform()->set_position({0, 0, -10});
    auto* camera = cam->AddComponent<Camera>();
    camera->set_orthographicSize(5.4f);
    camera->set_backgroundColor(Color(0.45f, 0.75f, 0.98f, 1));
}
}  // namespace

// The calls tie type names found in content to the classes that read them, and scene names to
// their builders. A type left out here has a silent effect in CheckEssentialContent: section files
// of that type are parsed but not loaded.
void RegisterShellContent() {
    ConfigRegistry::Register<Configs::Common::ScenesConfig>("ScenesConfig");
    Debugging::DebuggingConfig::RegisterAssetTypes();
    Configs::Common::InternetConfig::RegisterAssetTypes();
    Tavo::Core::App::BuildInfo::RegisterAssetTypes();
    Configs::Tutorials::TutorialConfig::RegisterAssetType();
    Configs::Minigames::RegisterMinigameAssetTypes();
    Configs::Collectibles::RegisterCollectibleAssetTypes();
    Engine::SkeletonJson::RegisterAssetTypes();  // the collectibles' animals
    SceneRegistry::Register(kTransitionScene, BuildTransition);
    Initialization::RegisterInitializationScene();
    Sections::RegisterSectionScenes();
    MainMenu::RegisterMainMenuScene();
    Pigmo::Collections::RegisterCollectionsScene();
    Debugging::RegisterDebugScene();
    Tavo::Audio::RegisterAudioAssetTypes();
    Configs::Common::AudioConfigCollection::Register();
    Brimble::Configs::Tools::SpriteMeshConverter::RegisterAssetTypes();
    Tavo::Core::CheckInternetConfig::RegisterAssetTypes();
    Tavo::Helpwell::FeedbackHelpwellConfig::RegisterAssetTypes();
}

namespace {
// Content the game cannot run without is read before anything is built or any record is touched:
// a damaged one stops the start with its name, instead of a blank section later, a finish that
// cannot give its reward, or records that cannot be decrypted taken for a first run.
void CheckEssentialContent(App& app) {
    auto settingsPath = Tavo::Storage::StorageSettings::DefaultPath();
    // A missing settings file is passed over; one that exists is loaded now, before the saves
    // controller is made.
    if (std::filesystem::exists(settingsPath)) Tavo::Storage::StorageSettings::LoadFile(settingsPath);
    auto& assets = app.assets();
    assets.RequireByPath(kCollectionPath);
    assets.RequireByPath(kEmptyPartPath);
    // With an error code the iterator's constructor does not throw: if the sections folder cannot
    // be opened, the loop simply runs zero times.
    std::error_code ec;
    const auto sections = Engine::Platform::ContentPath() / "sections";
    // Every section's level list: a file that is not JSON stops the start; one whose type this
    // build reads is read whole (a section whose minigame is not in the build stays unread).
    for (const auto& entry : std::filesystem::directory_iterator(sections, ec)) {
        if (entry.path().extension() != ".json") continue;
        const std::string address = "sections/" + entry.path().stem().string();
        nlohmann::json json;
        try {
            json = nlohmann::json::parse(Engine::Files::ReadAllText(entry.path(), 8u << 20));
        } catch (const std::exception& e) {
            // The parser's error does not say which file it came from, so it is rethrown with the
            // address in front of it.
            throw std::runtime_error("the content file " + address + " cannot be read: " + e.what());
        }
        // value throws on JSON that is not an object, hence the is_object test first. An array, or
        // an object with no type, passes as long as it parses; a type known to the registry makes
        // the whole asset required.
        if (json.is_object() && json.value("type", std::string()) != "" &&
            Engine::ConfigRegistry::Contains(json.value("type", std::string())))
            assets.RequireByPath(address);
    }
}
}  // namespace

// Returns the root of the built tree, or throws if essential content is damaged or binding fails.
// The check comes before the first object, so a content failure leaves nothing half built.
GameObject* BuildAppObject(App& app) {
    CheckEssentialContent(app);
    GameObject* root = nullptr;
    std::exception_ptr failure;
    {
        App::BuildScope scope(app, &app.persistentScene());
        root = GameObject::Create("App");
        root->AddComponent<Engine::UI::RectTransform>();
        auto* canvas = root->AddComponent<Engine::UI::Canvas>();
        canvas->set_sortingOrder(kAppCanvasOrder);
        root->AddComponent<Utils::CameraAutoInjector>();
        auto* installer = root->AddComponent<ProjectInstaller>();
        installer->_scenesConfig = Resources::Load<Configs::Common::ScenesConfig>(kScenesConfigPath);

        // Kept in a local because its console is attached only at the end, when the other children
        // exist.
        auto* debugging = GameObject::Create("DebuggingController", root->transform())
                              ->AddComponent<Debugging::DebuggingController>();
        debugging->_debuggingConfig = Resources::Load<Debugging::DebuggingConfig>(kDebuggingConfigPath);
        debugging->_buildInfo = Resources::Load<Tavo::Core::App::BuildInfo>(kBuildInfoPath);
        // Made before the windows, since the feedback window's file config is built from this
        // controller's user files.
        auto* saves =
            GameObject::Create("SavesController", root->transform())->AddComponent<Saves::SavesController>();
        GameObject::Create("AssetsController", root->transform())->AddComponent<Assets::AssetsController>();
        auto* settings = GameObject::Create("GlobalSettingsController", root->transform())
                             ->AddComponent<GlobalSettings::GlobalSettingsController>();
        settings->_internetConfig = Resources::Load<Configs::Common::InternetConfig>(kInternetConfigPath);
        // The shared windows draw over the scenes' UI and under the loading screen.
        auto* windows = UI::Windows::BuildWindowsController(root->transform());
        if (auto* feedback = windows->GetFeedbackWindow()) {
            feedback->_userFilesConfig = std::make_shared<Tavo::Storage::UserFilesConfig>(saves->UserFiles());
            feedback->_checkInternetConfig =
                Resources::Load<Tavo::Core::CheckInternetConfig>(kCheckInternetConfigPath);
            feedback->_feedbackConfig =
                Resources::Load<Tavo::Helpwell::FeedbackHelpwellConfig>(kFeedbackConfigPath);
        }
        UI::Windows::BuildParentalController(root->transform());
        GameObject::Create("TutorialsController", root->transform())
            ->AddComponent<Tutorials::TutorialsController>();
        auto* loadingObject = GameObject::Create("LoadingController", root->transform());
        // Stretched over the full canvas, because the loading screen built under it stretches to
        // its parent.
        loadingObject->AddComponent<Engine::UI::RectTransform>()->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0},
                                                                      {0, 0});
        auto* loading = loadingObject->AddComponent<Loading::LoadingController>();
        loading->_transitionScene = kTransitionScene;
        if (installer->_scenesConfig) loading->_menuFallback = installer->_scenesConfig->MenuSceneReference();
        BuildLoadingScreen(loadingObject->transform());
        Audio::TavoAudioController::Build(root->transform());
        GameObject::Create("MinigamesController", root->transform())
            ->AddComponent<Controllers::Minigames::MinigamesController>();
        auto* collections = GameObject::Create("CollectionsController", root->transform())
                                ->AddComponent<Controllers::Collections::CollectionsController>();
        collections->_collectiblesReceivingRules = {2, 3};
        // CheckEssentialContent has already required this path and the empty part's, so a start
        // with either unreadable ends before this point.
        collections->_collectiblesCollectionConfig =
            Resources::Load<Configs::Collectibles::CollectiblesCollectionConfig>(kCollectionPath);
        collections->_emptyCollectibleConfig =
            Resources::Load<Configs::Collectibles::EmptyCollectiblePartConfig>(kEmptyPartPath);
        GameObject::Create("AnalyticsController", root->transform())
            ->AddComponent<Analytics::AnalyticsController>();
        GameObject::Create("LocalizationController", root->transform())
            ->AddComponent<Localization::LocalizationController>();
        // Last, so it draws over the shared windows.
        debugging->_debugConsole = Debugging::DebugConsole::Build(root->transform());

        try {
            // Binding comes last, with the controllers above and their configs in place. An
            // exception is stored rather than let through, so the scope closes on the normal path
            // instead of during stack unwinding, and the error is rethrown after it. Exceptions
            // from the steps above are not caught and leave directly.
            installer->InstallBindings(app.container());
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (failure) std::rethrow_exception(failure);
    return root;
}

}  // namespace Pigmo::Controllers
