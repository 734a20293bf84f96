#include "rewards/RewardWindowTemplate.h"

#include <string>

#include "engine/animation/AnimatorControllerAsset.h"
#include "engine/assets/AssetSystem.h"
#include "engine/assets/ConfigReader.h"
#include "engine/core/Log.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "rewards/RewardArt.h"
#include "shell/minigames/MinigamesSceneInstaller.h"
#include "shell/ui/animations/Pulsation.h"
#include "shell/ui/windows/WindowTemplate.h"
#include "shell/utils/UiBuild.h"

namespace Pigmo::Minigames::Rewards {

namespace {

using namespace Engine;
namespace B = Utils::UiBuild;
using Pigmo::Controllers::Collections::CollectibleType;
using Pigmo::Rewards::Scripts::Controllers::MasksController;
using Pigmo::Rewards::Scripts::Views::MaskView;
using Pigmo::Rewards::Scripts::Views::RewardPartView;

constexpr Vector2 kFrameSize{1100, 820};
constexpr int kRewardCanvasOrder = 900;  // over the scene's own canvases, under the app's (1000)
// The part picture: a square of 4 x 4 world units around the part view, the animal's feet
// standing on its lower part.
constexpr float kPictureUnits = 4;
constexpr float kAnimalFeetY = -1.7f;
constexpr float kAnimalScale = 1.2f;
const Color kGold{1, 0.78f, 0.22f, 1};
const Color kGreen{0.36f, 0.78f, 0.36f, 1};
const Color kWrap{0.95f, 0.42f, 0.55f, 1};
const Color kWrapDark{0.86f, 0.3f, 0.45f, 1};

AnimatorControllerPtr StateAnimator() {
    if (!ConfigRegistry::Contains("AnimatorController")) AnimatorControllerAsset::RegisterAssetType();
    auto asset = Resources::Load<AnimatorControllerAsset>("rewards/animators/RewardsState");
    if (!asset)
        Log::Error("[Rewards] the reward window's animator (rewards/animators/RewardsState) is missing");
    return asset ? asset->controller : nullptr;
}

Engine::UI::Image* Picture(const std::string& name, Transform* parent, Vector2 pos, Vector2 size, Color color,
                           TexturePtr tex) {
    auto* image = B::AddImage(name, parent, pos, size, color, tex ? B::SpriteOf(std::move(tex)) : nullptr);
    image->raycastTarget = false;
    return image;
}

// Pictures are drawn at about half the size they show at and stretched: their edges stay soft
// and building the window with every minigame scene stays cheap.

// A green button with a white arrow.
Engine::UI::Button* ArrowButton(const std::string& name, Transform* parent, Vector2 pos) {
    auto* image =
        B::AddImage(name, parent, pos, {300, 140}, kGreen, B::SpriteOf(B::RoundedRect(150, 70, 30)));
    auto* button = image->gameObject()->AddComponent<Engine::UI::Button>();
    button->targetGraphic = image;
    Picture("Arrow", image->transform(), {6, 0}, {110, 110}, Color::white(), Art::Arrow(64));
    return button;
}

void SetLayer(GameObject* go, int layer) {
    go->set_layer(layer);
    for (int i = 0; i < go->transform()->childCount(); ++i)
        SetLayer(go->transform()->GetChild(i)->gameObject(), layer);
}

// One mask set: `cols` x `rows` rounded cells over the picture, in reading order, each a mask
// named Mask_<k> and its outline Frame_<k>.
void MaskSet(const char* name, Transform* parent, CollectibleType type, int cols, int rows) {
    auto* go = GameObject::Create(name, parent);
    go->AddComponent<MaskView>()->_collectibleType = type;
    float cw = kPictureUnits / float(cols), ch = kPictureUnits / float(rows);
    auto mask = Art::CellSprite(cw, ch, 4, 26, false);
    auto outline = Art::CellSprite(cw, ch, 4, 26, true);
    auto centre = [&](int k) {
        int c = k % cols, r = k / cols;
        return Vector3{-kPictureUnits / 2 + (float(c) + 0.5f) * cw,
                       kPictureUnits / 2 - (float(r) + 0.5f) * ch, 0};
    };
    for (int k = 0; k < cols * rows; ++k) {
        auto* m = GameObject::Create("Mask_" + std::to_string(k), go->transform());
        m->transform()->set_localPosition(centre(k));
        m->AddComponent<SpriteMask>()->set_sprite(mask);
    }
    for (int k = 0; k < cols * rows; ++k) {
        auto* f = GameObject::Create("Frame_" + std::to_string(k), go->transform());
        f->transform()->set_localPosition(centre(k));
        auto* r = f->AddComponent<SpriteRenderer>();
        r->set_sprite(outline);
        r->set_color({1, 1, 1, 0.95f});
        r->set_sortingOrder(10);
    }
    go->SetActive(false);
}

RewardPartView* BuildPartView(Camera*& previewCamera) {
    auto* go = GameObject::Create("RewardPartView");
    auto* view = go->AddComponent<RewardPartView>();
    auto* group = go->AddComponent<SortingGroup>();
    group->set_sortingOrder(100);
    group->set_enabled(false);
    view->_sortingGroup = group;
    auto* content = GameObject::Create("Content", go->transform());
    auto* back = GameObject::Create("Background", content->transform())->AddComponent<SpriteRenderer>();
    back->set_maskInteraction(SpriteMaskInteraction::VisibleInsideMask);
    view->_backgroundSpriteRenderer = back;
    auto* animalGo = GameObject::Create("Animal", content->transform());
    animalGo->transform()->set_localPosition({0, kAnimalFeetY, 0});
    animalGo->transform()->set_localScale({kAnimalScale, kAnimalScale, 1});
    auto* animal = animalGo->AddComponent<SkeletonAnimation>();
    animal->startingAnimation = "idle";
    animal->set_maskInteraction(SpriteMaskInteraction::VisibleInsideMask);
    animal->set_sortingOrder(1);
    view->_mainRenderer = animal;
    auto* masks = GameObject::Create("Masks", content->transform());
    view->_masksController = masks->AddComponent<MasksController>();
    BuildMaskSets(masks->transform());
    content->SetActive(false);  // until a part is shown
    SetLayer(go, kRewardPreviewLayer);

    auto* camGo = GameObject::Create("RewardPreviewCamera");
    camGo->transform()->set_position({0, 0, -10});
    camGo->set_layer(kRewardPreviewLayer);
    previewCamera = camGo->AddComponent<Camera>();
    previewCamera->set_orthographicSize(kPictureUnits / 2);
    previewCamera->set_cullingMask(1u << kRewardPreviewLayer);
    previewCamera->set_backgroundColor(Color(1, 1, 1, 0));
    return view;
}

void BuildGift(Transform* parent) {
    auto* gift = B::AddRect("Gift", parent, {0, 0}, {470, 470});
    auto* wrap = B::AddRect("Wrap", gift->transform(), {0, 0}, {470, 470});
    Picture("Box", wrap->transform(), {0, -70}, {330, 250}, kWrap, B::RoundedRect(165, 125, 16));
    Picture("Lid", wrap->transform(), {0, 75}, {380, 90}, kWrapDark, B::RoundedRect(190, 45, 14));
    Picture("RibbonV", wrap->transform(), {0, -30}, {62, 330}, kGold, B::RoundedRect(31, 165, 6));
    Picture("BowL", wrap->transform(), {-58, 150}, {120, 90}, kGold, B::Disc(120));
    Picture("BowR", wrap->transform(), {58, 150}, {120, 90}, kGold, B::Disc(120));
    Picture("Knot", wrap->transform(), {0, 140}, {56, 56}, Color(0.95f, 0.64f, 0.12f, 1), B::Disc(56));
    auto* pulse = wrap->gameObject()->AddComponent<Animations::Pulsation>();
    pulse->animateOnStart = true;
    pulse->scaling = 0.06f;
    pulse->interval = 1.2f;
    pulse->target = wrap->transform();
}

void BuildEmpty(Transform* parent, RewardButton* button) {
    auto* empty =
        Picture("Empty", parent, {0, 0}, {410, 410}, Color(0.84f, 0.93f, 1, 1), B::RoundedRect(205, 205, 38));
    Transform* t = empty->transform();
    auto* star = Picture("Star", t, {0, 10}, {300, 300}, kGold, Art::Star(150));
    auto* heart = Picture("Heart", t, {0, 0}, {300, 300}, Color(1, 0.45f, 0.6f, 1), Art::Heart(150));
    auto* balloon = Picture("Balloon", t, {0, 40}, {220, 260}, Color(0.4f, 0.62f, 1, 1), B::Disc(220));
    Picture("String", balloon->transform(), {0, -170}, {8, 110}, Color(0.5f, 0.5f, 0.6f, 1), nullptr);
    empty->gameObject()->SetActive(false);
    button->_emptyView = empty->gameObject();
    button->_emptyObjects = {Ref<GameObject>(star->gameObject()), Ref<GameObject>(heart->gameObject()),
                             Ref<GameObject>(balloon->gameObject())};
}

}  // namespace

void BuildMaskSets(Transform* parent) {
    MaskSet("Default", parent, CollectibleType::Default, 3, 3);
    MaskSet("FourParts", parent, CollectibleType::FourParts, 2, 2);
    MaskSet("SixParts", parent, CollectibleType::SixParts, 3, 2);
    MaskSet("EightParts", parent, CollectibleType::EightParts, 4, 2);
}

RewardWindowParts AddRewardWindow(RewardsController* controller, Camera* mainCamera) {
    auto* canvas = GameObject::Create("RewardCanvas")->AddComponent<Engine::UI::Canvas>();
    canvas->set_sortingOrder(kRewardCanvasOrder);
    return BuildRewardWindow(canvas->transform(), controller, mainCamera);
}

RewardsController* InstallMinigameRewards(Engine::Scene& scene, GameObject* scenarioObject, MinigameMenuButton* menu,
                                          Camera* mainCamera,
                                          Tutorials::Minigames::MinigameTutorialController* tutorialController) {
    auto* rewards = GameObject::Create("Rewards")->AddComponent<RewardsController>();
    rewards->_menuButton = menu;
    AddRewardWindow(rewards, mainCamera);
    auto* installer = scenarioObject->AddComponent<MinigamesSceneInstaller>();
    installer->_rewardsController = rewards;
    installer->_tutorialController = tutorialController;
    installer->InstallBindings(scene.container());
    return rewards;
}

RewardWindowParts BuildRewardWindow(Transform* canvas, RewardsController* controller, Camera* mainCamera) {
    RewardWindowParts parts;
    Pigmo::UI::Windows::WindowTemplateParts tree;
    parts.window = Pigmo::UI::Windows::BuildWindow<Pigmo::UI::Windows::Window>("RewardWindow", canvas,
                                                                               kFrameSize, &tree);
    Transform* frame = tree.frame->transform();
    auto* states = B::AddStretched("States", frame);
    Ref<RewardsController> owner(controller);

    // The received part.
    auto* rewardsGo = B::AddStretched("RewardsState", states->transform())->gameObject();
    rewardsGo->AddComponent<Animator>()->set_runtimeAnimatorController(StateAnimator());
    auto* rewardsState = rewardsGo->AddComponent<States::RewardsState>();
    auto* root = B::AddStretched("Root", rewardsGo->transform());
    rewardsState->root = root->gameObject();
    Pigmo::UI::Windows::AddLocalizedLabel("Title", root, {0, 322}, {900, 110}, "Rewards/Surprise", 64,
                                          Pigmo::UI::Windows::Palette::kInk);
    auto* rays =
        Picture("Rays", root, {0, 45}, {700, 700}, Color(1, 0.93f, 0.55f, 0.8f), Art::Star(256, 0.62f));
    rays->gameObject()->SetActive(false);
    // The picture stands a little higher than the window's middle: the animal's name goes under it.
    auto* buttonImage = B::AddImage("RewardButton", root, {0, 45}, {440, 440}, kGold,
                                    B::SpriteOf(B::RoundedRect(220, 220, 42)));
    auto* rewardButton = buttonImage->gameObject()->AddComponent<RewardButton>();
    auto* tap = buttonImage->gameObject()->AddComponent<Engine::UI::Button>();
    tap->targetGraphic = buttonImage;
    Ref<States::RewardsState> stateRef(rewardsState);
    tap->onClick.AddListener([stateRef] {
        if (stateRef) stateRef->PlayShowingAnimation(0);
    });
    Picture("Back", buttonImage->transform(), {0, 0}, {414, 414}, Color::white(),
            B::RoundedRect(207, 207, 34));
    // What the gift hides until it is opened.
    auto* shown = B::AddRect("Content", buttonImage->transform(), {0, 0}, {410, 410});
    rewardButton->_nameLabel = B::AddLabel("Name", shown->transform(), {0, -258}, {900, 66}, "", 56,
                                           Pigmo::UI::Windows::Palette::kInk);
    auto* picture = B::AddRect("Picture", shown->transform(), {0, 0}, {410, 410})
                        ->gameObject()
                        ->AddComponent<Engine::UI::RawImage>();
    picture->raycastTarget = false;
    BuildEmpty(shown->transform(), rewardButton);
    shown->gameObject()->SetActive(false);
    BuildGift(buttonImage->transform());
    rewardsState->_rewardButton = rewardButton;
    auto* next = ArrowButton("Continue", root, {0, -315});
    next->gameObject()->SetActive(false);
    next->onClick.AddListener([owner] {
        if (owner) owner->LoadRewardsScene();
    });
    root->gameObject()->SetActive(false);

    // Every part of every collectible received.
    auto* overGo = B::AddStretched("RewardsOverState", states->transform())->gameObject();
    auto* overState = overGo->AddComponent<States::RewardsOverState>();
    auto* overRoot = B::AddStretched("Root", overGo->transform());
    overState->root = overRoot->gameObject();
    Picture("Star", overRoot, {0, 70}, {400, 400}, kGold, Art::Star(200));
    Pigmo::UI::Windows::AddLocalizedLabel("Title", overRoot, {0, -175}, {950, 100}, "Rewards/AllCollected",
                                          56, Pigmo::UI::Windows::Palette::kInk);
    auto* ok = ArrowButton("Ok", overRoot, {0, -308});
    ok->onClick.AddListener([owner] {
        if (owner) owner->LaunchNextScene();
    });
    overRoot->gameObject()->SetActive(false);

    auto* close = Pigmo::UI::Windows::AddCloseButton(tree.frame);
    close->onClick.AddListener([owner] {
        if (owner) owner->LaunchNextScene();
    });

    Camera* previewCamera = nullptr;
    RewardPartView* partView = BuildPartView(previewCamera);
    rewardButton->_rewardPartView = partView;
    auto* preview = previewCamera->gameObject()->AddComponent<RewardPreview>();
    preview->_camera = previewCamera;
    preview->_picture = picture;
    preview->_partView = partView;
    if (mainCamera) mainCamera->set_cullingMask(mainCamera->cullingMask() & ~(1u << kRewardPreviewLayer));

    if (controller) {
        controller->_window = parts.window;
        controller->_statesRoot = states->transform();
    }
    parts.rewardsState = rewardsState;
    parts.rewardsOverState = overState;
    parts.rewardButton = rewardButton;
    parts.partView = partView;
    parts.preview = preview;
    parts.gift = tap;
    parts.continueButton = next;
    parts.closeButton = close;
    parts.okButton = ok;
    return parts;
}

}  // namespace Pigmo::Minigames::Rewards
