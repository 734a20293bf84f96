/*
 * Builds the collections scene in code: the camera, the canvas, a tappable section per collection,
 * the animals window with its cards, and the back button and title. Objects under the canvas root
 * are added from back to front, so the order of the calls decides what covers what. The scene
 * controller is given the sections' root, the window and whether a lone collection opens at once.
 * Cards are built blank, and AnimalsWindow::LoadAssets fills them later. Tap handlers on sections,
 * cards and the close button hold a Ref and test it before use.
 */
#include "shell/collections/scene/CollectionsScene.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "shell/collections/CollectionsController.h"
#include "shell/collections/scene/CollectionsSceneController.h"
#include "shell/loading/ScenesConfig.h"
#include "shell/ui/buttons/SceneButtonExtension.h"
#include "shell/ui/windows/WindowTemplate.h"
#include "shell/utils/Spinner.h"
#include "shell/utils/UiBuild.h"

namespace Pigmo::Collections {

using namespace Engine;
using namespace Pigmo::Utils::UiBuild;
namespace Win = Pigmo::UI::Windows;

namespace {

// A five-pointed star of `color` with soft edges (active and inactive stars are two sprites).
TexturePtr Star(int size, Color color) {
    auto t = Texture::Create(size, size, TextureFormat::RGBA32);
    t->set_filterMode(FilterMode::Bilinear);
    // The margin of one pixel leaves room for the soft edge. Size 150 gives c = 75, outer = 74 and
    // inner = 33.3.
    float c = size * 0.5f, outer = c - 1, inner = outer * 0.45f;
    const float pi = std::numbers::pi_v<float>;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // The added half measures from pixel centres, which keeps the star centred in the
            // texture.
            float dx = x + 0.5f - c, dy = y + 0.5f - c;
            float r = std::hypot(dx, dy);
            float a = std::atan2(dx, dy);  // 0 at the top point
            float sector = 2 * pi / 5;
            // Folds the angle into one sector centred on a point, so one formula draws all five.
            // Adding 2 * pi keeps the argument of fmod positive, since atan2 goes down to -pi. At
            // 72 degrees: 72 + 360 + 36 = 468, modulo 72 is 36, minus 36 is 0, which is the next
            // point.
            float f = std::fmod(a + 2 * pi + sector / 2, sector) - sector / 2;  // -sector/2..sector/2
            // The outline's radius at this angle: outer at a point (f = 0), inner in the notch
            // between two points. At size 150 it runs from 74 to 33.3, with 53.65 halfway.
            float edge = inner + (outer - inner) * (1 - std::abs(f) / (sector / 2));
            // Negative inside the outline and positive outside. Alpha falls from full at d = -0.5
            // to none at d = 0.5, and d = 0 gives 128.
            float d = r - edge;
            // The clamp comes before the cast because converting an out-of-range float to uint8_t
            // is undefined; the added 0.5 rounds to the nearest step.
            auto channel = [](float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
            t->SetPixel32(x, y,
                          {channel(color.r), channel(color.g), channel(color.b),
                           uint8_t(std::clamp(0.5f - d, 0.0f, 1.0f) * 255.0f + 0.5f)});
        }
    t->Apply();
    return t;
}

const Color kSky{0.62f, 0.85f, 1, 1};
const Color kStarOn{1, 0.8f, 0.2f, 1};
const Color kStarOff{0.78f, 0.8f, 0.88f, 1};
const Color kSilhouette{0.3f, 0.26f, 0.46f, 1};
constexpr int kSkeletonSortingOrder = 10;

Collections::Views::SectionView* AddSection(
    Transform* parent, Vector2 pos,
    const std::shared_ptr<Configs::Collectibles::CollectiblesCollectionConfig>& collection,
    const SpritePtr& starOn, const SpritePtr& starOff, int index) {
    auto* panel = AddImage("Section" + std::to_string(index + 1), parent, pos, {1300, 260},
                           Win::Palette::kPaper, SpriteOf(RoundedRect(1300, 260, 60)));
    auto* button = panel->gameObject()->AddComponent<Engine::UI::Button>();
    auto* view = panel->gameObject()->AddComponent<Collections::Views::SectionView>();
    view->collectiblesCollectionConfig = collection;
    view->_starActiveSprite = starOn;
    view->_starInactiveSprite = starOff;
    int stars = collection ? std::max(1, int(collection->CollectibleConfigs().size())) : 1;
    float step = 190;
    // Centres the row: 6 stars run from -475 to 475. Seven stars span 6 * 190 + 150 = 1290 and
    // still fit the panel's width of 1300; eight do not.
    float x0 = -step * float(stars - 1) / 2;
    for (int i = 0; i < stars; ++i) {
        auto* star = AddImage("Star" + std::to_string(i + 1), panel->transform(), {x0 + step * i, 0},
                              {150, 150}, Color(1, 1, 1, 1));
        // Lets a tap on a star reach the panel's button.
        star->raycastTarget = false;
        view->_starImages.emplace_back(star);
    }
    Ref<Collections::Views::SectionView> ref(view);
    button->onClick.AddListener([ref] {
        if (ref) ref->Select();
    });
    return view;
}

}  // namespace

void BuildCollectionsScene(
    Scene& scene,
    std::vector<std::shared_ptr<Configs::Collectibles::CollectiblesCollectionConfig>> collections,
    int cards) {
    // With no collections passed in, the controller's own one is used. Its config is a field of
    // the concrete class and not of the contract, hence the cast; if the cast or the config is
    // null, the scene is built without sections.
    if (collections.empty())
        // Bound under its service contract.
        if (auto* controller = dynamic_cast<Pigmo::Controllers::Collections::CollectionsController*>(
                scene.container().TryResolve<Pigmo::Controllers::Collections::CollectionsControllerBase>()))
            if (controller->_collectiblesCollectionConfig)
                collections.push_back(controller->_collectiblesCollectionConfig);

    auto* cam = GameObject::Create("Main Camera");
    cam->set_tag("MainCamera");
    cam->transform()->set_position({0, 0, -10});
    auto* camera = cam->AddComponent<Camera>();
    camera->set_orthographicSize(5.4f);
    camera->set_backgroundColor(kSky);

    // Drawn by the camera, so the cards' skeletons (scene renderers) can stand on the window.
    auto* canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<Engine::UI::RectTransform>();
    auto* canvas = canvasObject->AddComponent<Engine::UI::Canvas>();
    canvas->renderMode = Engine::UI::RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = camera;
    Transform* root = canvasObject->transform();
    AddImage("Grass", root, {0, -560}, {1920, 360}, Color(0.5f, 0.82f, 0.4f, 1))->raycastTarget = false;

    auto* controller =
        GameObject::Create("CollectionsScene")->AddComponent<Controllers::CollectionsSceneController>();
    auto* sections = AddRect("Sections", root, {0, 0}, {1920, 1080});
    controller->_sectionViewsRoot = sections;
    auto starOn = SpriteOf(Star(150, kStarOn)), starOff = SpriteOf(Star(150, kStarOff));
    float rowStep = 300;
    // Centres the rows: 3 collections sit at 300, 0 and -300. The size becomes an int before 1 is
    // taken off, because an unsigned 0 would wrap to a huge number.
    float y0 = rowStep * float(int(collections.size()) - 1) / 2;
    for (size_t i = 0; i < collections.size(); ++i) {
        AddSection(sections, {0, y0 - rowStep * float(i)}, collections[i], starOn, starOff, int(i));
    }

    // The animals window: a card grid of three columns.
    Win::WindowTemplateParts parts;
    // One row of cards when no collection needs a second.
    size_t most = 0;
    for (auto& c : collections) most = std::max(most, c ? c->CollectibleConfigs().size() : 0);
    // This 3 must agree with the column count below, as it sets both the window's height and the
    // first row's position.
    bool oneRow = most <= 3;
    auto* window = Win::BuildWindow<Windows::AnimalsWindow>("AnimalsWindow", root,
                                                            {1500, oneRow ? 520.0f : 900.0f}, &parts);
    controller->_animalsWindow = window;
    // A single collection has nothing to choose between: its animals are the first screen.
    controller->_openSingleCollection = collections.size() == 1;
    auto* close = Win::AddCloseButton(parts.frame);
    window->_closeButton = close;
    Ref<Windows::AnimalsWindow> windowRef(window);
    close->onClick.AddListener([windowRef] {
        if (windowRef) windowRef->Hide();
    });
    auto spinner = SpriteOf(Arc(120, 16, 270));
    int columns = 3;
    for (int i = 0; i < cards; ++i) {
        int row = i / columns, column = i % columns;
        // In the two-row layout i = 4 is row 1, column 1, so x = 0 and y = 190 - 400 = -210. In
        // the one-row layout cards from the fourth on sit at y = -400; LoadAssets turns them off,
        // since no collection then has more than three collectibles.
        Vector2 pos{-440.0f + 440 * column, (oneRow ? 0.0f : 190.0f) - 400 * row};
        auto* frame = AddImage("Card" + std::to_string(i + 1), parts.frame, pos, {380, 360},
                               Color(1, 1, 1, 1), SpriteOf(RoundedRect(380, 360, 50)));
        frame->gameObject()->AddComponent<Engine::UI::Button>();
        auto* card = frame->gameObject()->AddComponent<Windows::AnimalCardView>();
        // The animal: a skeleton drawn by the camera over the canvas, fitted into its area.
        auto* area = AddRect("SkeletonArea", frame->transform(), {0, 30}, {300, 240});
        card->_skeletonArea = area;
        // The area must be the direct parent, or FitSkeleton leaves the skeleton as it is.
        auto* skeletonObject = GameObject::Create("Skeleton", area);
        auto* animation = skeletonObject->AddComponent<SkeletonAnimation>();
        animation->startingAnimation = "menu";
        animation->set_sortingOrder(kSkeletonSortingOrder);
        auto* view = skeletonObject->AddComponent<Pigmo::Views::SkeletonRendererView>();
        view->skeletonAnimation = animation;
        view->fillColor = kSilhouette;
        card->_skeletonRendererView = view;
        // The same skeleton serves as the card's renderer, so SetLoading hides the animal while
        // the spinner shows.
        card->_meshRenderer = animation;
        auto* counter = AddImage("Counter", frame->transform(), {110, -130}, {150, 80}, Win::Palette::kButton,
                                 SpriteOf(RoundedRect(150, 80, 40)));
        // The counter here and the spinner below take no taps, so the whole card stays tappable.
        counter->raycastTarget = false;
        card->_counter = counter->gameObject();
        card->_counterLabel =
            AddLabel("Label", counter->transform(), {0, 0}, {150, 80}, "0/0", 48, Color(1, 1, 1, 1));
        auto* loading =
            AddImage("Loading", frame->transform(), {0, 20}, {120, 120}, Win::Palette::kInk, spinner);
        loading->raycastTarget = false;
        loading->gameObject()->AddComponent<Pigmo::Utils::Spinner>();
        card->_loadingIndicator = loading->gameObject();
        Ref<Windows::AnimalCardView> cardRef(card);
        frame->gameObject()->GetComponent<Engine::UI::Button>()->onClick.AddListener([cardRef] {
            if (cardRef) cardRef->LoadRewardsScene();
        });
    }
    // Back to the menu, upper left, and the title: over the animals window's shade, so they stay
    // readable and the way back open.
    auto* back = Win::AddIconButton("Back", root, {-840, 420}, {160, 160}, Win::Palette::kButton, "Back");
    // Without a bound scenes config the button is still drawn but gets no scene to load.
    if (auto* scenes = scene.container().TryResolve<Configs::Common::ScenesConfig>())
        back->gameObject()->AddComponent<Pigmo::UI::Buttons::SceneButtonExtension>()->_sceneReference =
            scenes->MenuSceneReference();
    // On a paper plate: readable on the sky and on the shade alike.
    auto* plate = AddImage("TitlePlate", root, {0, 425}, {760, 170}, Win::Palette::kPaper,
                           SpriteOf(RoundedRect(760, 170, 70)));
    plate->raycastTarget = false;
    Win::AddLocalizedLabel("Title", plate->transform(), {0, 0}, {700, 140}, "Menu/Collections", 100,
                           Win::Palette::kInk);
}

void RegisterCollectionsScene() {
    // Runs the builder with its defaults: an empty list, which falls back to the controller's
    // collection, and kAnimalCards cards.
    SceneRegistry::Register(kCollectionsScene, [](Scene& scene) { BuildCollectionsScene(scene); });
}

}  // namespace Pigmo::Collections
