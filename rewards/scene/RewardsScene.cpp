/*
 * Builds the rewards scene in code: cameras, picture, board, drag surface, timer, canvas and
 * buttons. Positions, sizes and colours are read from RewardsScene.json with a fallback at each
 * read, so an absent file or key gives the built-in layout. BuildRewardsScene creates the objects
 * first, shares two materials between the board and the capture camera, and ends by handing the
 * parts to RewardsSceneController. RegisterRewardsScene has to run before the scene is opened by
 * name, as it registers both the builder and the audio asset type.
 */
#include "rewards/scene/RewardsScene.h"

#include <exception>
#include <string>

#include <nlohmann/json.hpp>

#include "components/help/HelpHandController.h"
#include "components/help/HelpHandTemplate.h"
#include "components/input/Collider2D_DragAndDrop.h"
#include "components/timer/SimpleTimer.h"
#include "engine/assets/AssetSystem.h"
#include "engine/assets/ConfigReader.h"
#include "engine/core/Log.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/platform/Files.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "rewards/RewardsAudioConfig.h"
#include "rewards/RewardsSceneController.h"
#include "rewards/TextureCameraController.h"
#include "rewards/VisualController.h"
#include "rewards/jigsaw/LayoutController.h"
#include "rewards/scene/JigsawTemplates.h"
#include "shell/collections/CollectionsController.h"
#include "shell/collections/CollectionsControllerBase.h"
#include "shell/tutorials/TutorialBase.h"
#include "shell/tutorials/TutorialConfig.h"
#include "shell/ui/windows/WindowTemplate.h"
#include "shell/utils/UiBuild.h"

namespace Pigmo::Minigames::Rewards {

using namespace Engine;
using namespace Pigmo::Utils::UiBuild;
namespace Win = Pigmo::UI::Windows;
using Json = nlohmann::json;

namespace {

// The border equals the corner radius, so the slice lines fall just where the rounded corners end;
// 128 - 2 x 40 = 48 pixels in the middle are left to stretch.
constexpr int kFrameTexture = 128, kFrameBorder = 40;

// On failure the empty object makes each later lookup miss, which selects the defaults written at
// the call sites.
Json ReadLayout() {
    try {
        return Json::parse(
            Files::ReadAllText((Platform::ContentPath() / "rewards" / "RewardsScene.json").string()));
    } catch (const std::exception& e) {
        Log::Error(std::string("[RewardsScene] RewardsScene.json: ") + e.what() + "; built with defaults");
        return Json::object();
    }
}

// The fallback covers an absent key or a wrong length; entries such as strings make the get call
// throw instead. The contains test must come first, since indexing a const json by an absent key
// is undefined.
Vector2 V2(const Json& j, const char* key, Vector2 fallback) {
    if (!j.contains(key) || !j[key].is_array() || j[key].size() != 2) return fallback;
    return {j[key][0].get<float>(), j[key][1].get<float>()};
}
// For a value already in hand, such as one entry of the tray list.
Vector2 V2(const Json& j, Vector2 fallback) {
    if (!j.is_array() || j.size() != 2) return fallback;
    return {j[0].get<float>(), j[1].get<float>()};
}
Color C4(const Json& j, const char* key, Color fallback) {
    if (!j.contains(key) || !j[key].is_array() || j[key].size() != 4) return fallback;
    return {j[key][0].get<float>(), j[key][1].get<float>(), j[key][2].get<float>(), j[key][3].get<float>()};
}
// Returns a reference, so the empty object is static and the json passed in must outlive the
// result. A section that is not an object counts as absent.
const Json& Section(const Json& j, const char* key) {
    static const Json empty = Json::object();
    return j.contains(key) && j[key].is_object() ? j[key] : empty;
}

// A rounded frame line, nine-sliced so its corners keep their size on any board.
SpritePtr FrameSprite(float thickness) {
    // The line is the outer rounded rectangle minus an inner one inset by the thickness. With 10
    // the inner is 108 x 108 with radius 40 - 10 = 30, which keeps the curves concentric.
    auto outer = RoundedRect(kFrameTexture, kFrameTexture, kFrameBorder);
    auto t = Texture::Create(kFrameTexture, kFrameTexture, TextureFormat::RGBA32);
    t->set_filterMode(FilterMode::Bilinear);
    int inset = int(thickness);
    auto inner =
        RoundedRect(kFrameTexture - 2 * inset, kFrameTexture - 2 * inset, std::max(1, kFrameBorder - inset));
    for (int y = 0; y < kFrameTexture; ++y)
        for (int x = 0; x < kFrameTexture; ++x) {
            Color32 o = outer->GetPixel32(x, y);
            int ix = x - inset, iy = y - inset;
            // The bounds test keeps the read inside the smaller picture: with an inset of 10, x =
            // 5 gives ix = -5 and so no hole.
            uint8_t hole = ix >= 0 && iy >= 0 && ix < inner->width() && iy < inner->height()
                               ? inner->GetPixel32(ix, iy).a
                               : 0;
            // Multiplying by the inverse of the hole keeps the soft pixels of both rims: 255 with
            // a hole of 128 gives 127. The pixels are white so that the renderer's colour sets the
            // tint.
            t->SetPixel32(x, y, {255, 255, 255, uint8_t(o.a * (255 - hole) / 255)});
        }
    t->Apply();
    auto sprite = Sprite::Create(t, 100);
    sprite->set_border({kFrameBorder, kFrameBorder, kFrameBorder, kFrameBorder});
    return sprite;
}

SpriteRenderer* AddFrame(const char* name, Transform* parent, Color color, float thickness, int order) {
    auto* g = GameObject::Create(name, parent);
    auto* r = g->AddComponent<SpriteRenderer>();
    r->set_sprite(FrameSprite(thickness));
    r->set_drawMode(SpriteDrawMode::Sliced);
    r->set_color(color);
    r->set_sortingOrder(order);
    return r;
}

Engine::UI::Button* AddRoundButton(const std::string& name, Transform* parent, Vector2 pos, float size,
                                   Color color, const std::string& label, int fontSize, bool hiddenScale) {
    auto* b = Win::AddTextButton(name, parent, pos, {size, size}, color, label, fontSize);
    if (auto* image = b->gameObject()->GetComponent<Engine::UI::Image>())
        image->set_sprite(SpriteOf(Disc(int(size))));
    // Scale 0 hides the button while its object stays active.
    if (hiddenScale) b->transform()->set_localScale({0, 0, 1});
    return b;
}

}  // namespace

void BuildRewardsScene(Scene& scene,
                       std::shared_ptr<Configs::Collectibles::CollectiblesCollectionConfig> collection) {
    const Json layout = ReadLayout();
    const Json& cam = Section(layout, "camera");
    const Json& board = Section(layout, "board");
    const Json& picture = Section(layout, "picture");
    // A null collection is looked up in the scene's container. If nothing is registered there, or
    // the service is of another type, the cast gives null and the collection stays null.
    if (!collection)
        if (auto* service = dynamic_cast<Pigmo::Controllers::Collections::CollectionsController*>(
                scene.container().TryResolve<Pigmo::Controllers::Collections::CollectionsControllerBase>()))
            collection = service->_collectiblesCollectionConfig;

    auto* camObject = GameObject::Create("Main Camera");
    camObject->set_tag("MainCamera");
    Vector2 camAt = V2(cam, "position", {5, 0.8f});
    // At z = -10 the camera stands in front of the drag surface at -1, the tray slots at 0 and the
    // white circle at 2.
    camObject->transform()->set_position({camAt.x, camAt.y, -10});
    auto* camera = camObject->AddComponent<Camera>();
    camera->set_orthographicSize(cam.value("orthographicSize", 10.0f));
    camera->set_backgroundColor(C4(cam, "background", {0.62f, 0.85f, 1, 1}));

    auto art = LoadJigsawArt();
    Vector2 boardSize = V2(board, "size", {20, 14});

    // The picture and the board share the world origin: the picture is captured far to the side,
    // then waits under the board for the reveal.
    auto* pictureObject = GameObject::Create("Picture");
    auto* visual = pictureObject->AddComponent<VisualController>();
    visual->_spriteRoot = GameObject::Create("Sprites", pictureObject->transform())->transform();
    auto* skeletonObject = GameObject::Create("Skeleton", pictureObject->transform());
    Vector2 skeletonAt = V2(picture, "skeletonPosition", {0, -6});
    skeletonObject->transform()->set_localPosition({skeletonAt.x, skeletonAt.y, 0});
    float skeletonScale = picture.value("skeletonScale", 1.0f);
    skeletonObject->transform()->set_localScale({skeletonScale, skeletonScale, 1});
    auto* skeleton = skeletonObject->AddComponent<SkeletonAnimation>();
    // -30 - 10 = -40 puts the skeleton behind the frames and the back quad.
    skeleton->set_sortingOrder(kFrameOrder - 10);
    visual->_skeletonRoot = skeletonObject->transform();
    visual->fillColor = C4(picture, "silhouette", {0.3f, 0.26f, 0.46f, 1});
    // The picture starts hidden, and nothing in this function turns it on again.
    pictureObject->SetActive(false);

    auto* layoutObject = GameObject::Create("Board");
    auto* board2 = layoutObject->AddComponent<LayoutController>();
    board2->_maxPhysicalSize = boardSize;
    board2->_dropsRoot = GameObject::Create("Drops", layoutObject->transform())->transform();
    board2->_dragsRoot = GameObject::Create("Drags", layoutObject->transform())->transform();
    auto* tray = GameObject::Create("Tray", layoutObject->transform());
    board2->_containerRoot = tray->transform();
    int traySlot = 0;
    if (layout.contains("tray") && layout["tray"].is_array())
        for (const auto& p : layout["tray"]) {
            // A malformed entry still makes a slot, at the origin, so the numbers follow the list:
            // the first entry is TraySlot1. Positions are in world space, not relative to the
            // board.
            Vector2 at = V2(p, {0, 0});
            GameObject::Create("TraySlot" + std::to_string(++traySlot), tray->transform())
                ->transform()
                ->set_position({at.x, at.y, 0});
        }
    board2->_puzzlePartMeshes = art->meshes;
    board2->_puzzlePartEdgeSprites = art->edges;
    board2->_puzzlePartOutlineSprites = art->outlines;
    board2->_puzzlePartHintSprites = art->hints;
    board2->_dragPartTemplate = PieceTemplate(art);
    board2->_dropPartTemplate = SlotTemplate(art);
    board2->_sharedMaterial = Material::Create("Sprites/Default");
    auto* back = GameObject::Create("Back", layoutObject->transform());
    board2->_backMeshFilter = back->AddComponent<MeshFilter>();
    auto* backRenderer = back->AddComponent<MeshRenderer>();
    auto backMaterial = Material::Create("Sprites/Default");
    backRenderer->set_sharedMaterial(backMaterial);
    backRenderer->set_sortingOrder(kBackOrder);
    // Frame1 at -29 lies over Frame2 at -30, and both stay behind the back quad at -20.
    board2->_frame1SpriteRenderer =
        AddFrame("Frame1", layoutObject->transform(), C4(board, "frame1", {1, 1, 1, 1}), 10, kFrameOrder + 1);
    board2->_frame2SpriteRenderer = AddFrame("Frame2", layoutObject->transform(),
                                             C4(board, "frame2", {0.99f, 0.72f, 0.3f, 1}), 14, kFrameOrder);

    const Json& circle = Section(layout, "whiteCircle");
    auto* whiteCircle = GameObject::Create("WhiteCircle");
    Vector2 circleAt = V2(circle, "position", {13.6f, 5.6f});
    whiteCircle->transform()->set_position({circleAt.x, circleAt.y, 2});
    float circleSize = circle.value("size", 6.5f);
    whiteCircle->transform()->set_localScale({circleSize, circleSize, 1});
    auto* circleRenderer = whiteCircle->AddComponent<SpriteRenderer>();
    circleRenderer->set_sprite(Sprite::Create(Disc(256), 256));
    circleRenderer->set_color({1, 1, 1, 0.75f});
    // -10 - 1 = -11 lies over the back quad and under the slot pictures.
    circleRenderer->set_sortingOrder(kSlotOrder - 1);
    whiteCircle->SetActive(false);

    // The capture camera and the origin share x and y, so a picture placed at the origin is
    // centred in the capture. Keep the spot far from the board: the default x = 300 is 295 units
    // from the main camera's default.
    Vector2 captureAt = V2(layout, "captureOrigin", {300, 0});
    auto* captureOrigin = GameObject::Create("CaptureOrigin");
    captureOrigin->transform()->set_position({captureAt.x, captureAt.y, 0});
    auto* captureObject = GameObject::Create("CaptureCamera");
    captureObject->transform()->set_position({captureAt.x, captureAt.y, -10});
    auto* captureCamera = captureObject->AddComponent<Camera>();
    // Paper behind the animal, so a picture without a background still makes whole pieces.
    captureCamera->set_backgroundColor(C4(picture, "paper", {1, 0.97f, 0.9f, 1}));
    // Starts disabled so that it does not draw along with the main camera.
    captureCamera->set_enabled(false);
    auto* capture = captureObject->AddComponent<TextureCameraController>();
    Vector2 textureSize = V2(layout, "textureSize", {2048, 2048});
    capture->_textureSize = {int(textureSize.x), int(textureSize.y)};
    // These are the materials already given to the back quad and the board. A fresh material here
    // would break the link between the capture and what the board shows.
    capture->_materials1 = {backMaterial};
    capture->_materials2 = {board2->_sharedMaterial};

    auto* surfaceObject = GameObject::Create("DragSurface");
    surfaceObject->set_layer(kSurfaceLayer);
    // In front of the pieces and slots, so the event system's first hit is the surface.
    surfaceObject->transform()->set_position({camAt.x, camAt.y, -1});
    surfaceObject->AddComponent<BoxCollider2D>()->set_size({80, 40});
    auto* surface = surfaceObject->AddComponent<Components::Collider2D_DragAndDrop>();
    // Bits 9 and 10, so 512 + 1024 = 1536. The surface's own layer 8 is not in the mask, so a cast
    // with it looks for pieces and slots and passes over the surface.
    surface->_raycastMask = (1u << kPieceLayer) | (1u << kSlotLayer);

    auto* timer = GameObject::Create("FinishTimer")->AddComponent<Components::SimpleTimer>();
    // The default serves only when the key is absent; a value of the wrong type, such as a string,
    // throws.
    timer->_timeout = layout.value("finishTimeout", 5.0f);
    auto* hand = Components::CreateHelpHand();

    auto* canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<Engine::UI::RectTransform>();
    canvasObject->AddComponent<Engine::UI::Canvas>();
    Transform* root = canvasObject->transform();
    const Json& title = Section(layout, "title");
    Vector2 titleSize = V2(title, "size", {900, 130});
    auto* titlePanel = AddImage("Title", root, {0, 0}, titleSize, Win::Palette::kPaper,
                                SpriteOf(RoundedRect(int(titleSize.x), int(titleSize.y), 60)));
    titlePanel->raycastTarget = false;
    auto* titleRect = dynamic_cast<Engine::UI::RectTransform*>(titlePanel->transform());
    // Anchored at the top, over the board: it slides down into view when the animal is whole.
    float anchorX = title.value("anchorX", 0.5f);
    // Anchor and pivot both sit at the top edge. With the default (0, 220) the panel's top is 220
    // above the canvas and its bottom 220 - 130 = 90 above, so it starts out of sight.
    titleRect->Set({anchorX, 1}, {anchorX, 1}, {0.5f, 1}, V2(title, "hidden", {0, 220}), titleSize);
    auto* titleText = AddLabel("Text", titlePanel->transform(), {0, 0}, titleSize, "",
                               title.value("fontSize", 80), Win::Palette::kInk);

    // The one round button that starts visible; the other three begin at scale 0.
    auto* menu = AddRoundButton("MenuButton", root, V2(layout, "menuButton", {-850, 430}), 150,
                                Win::Palette::kButton, "", 90, false);
    AddIcon("Icon", menu->transform(), {0, 0}, {108, 108}, "Back");
    auto* next = AddRoundButton("ContinueButton", root, V2(layout, "continueButton", {790, -410}), 190,
                                Win::Palette::kAccept, "", 110, true);
    // Onward: the back arrow turned to point ahead.
    AddIcon("Icon", next->transform(), {0, 0}, {136, 136}, "Back")->transform()->set_localScale({-1, 1, 1});
    // By default the nine button at x = 810 and the continue button at x = 790 share a height and
    // overlap, so the two should not be shown together.
    auto* four = AddRoundButton("FourPartsButton", root, V2(layout, "fourButton", {600, -410}), 170,
                                Win::Palette::kFrameEdge, "4", 90, true);
    auto* nine = AddRoundButton("NinePartsButton", root, V2(layout, "nineButton", {810, -410}), 170,
                                Win::Palette::kClose, "9", 90, true);

    auto* controllerObject = GameObject::Create("RewardsScene");
    auto* tutorial = controllerObject->AddComponent<Pigmo::Tutorials::Tutorial>();
    // Without TutorialConfig in the registry the tutorial component gets no config from here;
    // otherwise it gets one with just the id filled in.
    if (ConfigRegistry::Contains("TutorialConfig")) {
        auto config = std::make_shared<Pigmo::Configs::Tutorials::TutorialConfig>();
        config->_id = layout.value("tutorial", std::string("RewardsScene"));
        tutorial->tutorialConfig = config;
    }
    // Comes after the rest because it takes pointers to the objects made above; a new part must
    // exist before this block to be wired in.
    auto* controller = controllerObject->AddComponent<RewardsSceneController>();
    controller->_helpHandController = hand;
    controller->_titleLabel = titleRect;
    controller->_titleText = titleText;
    // Relies on RegisterAssetType having run, which RegisterRewardsScene does.
    controller->_audioConfig = Resources::Load<RewardsAudioConfig>("rewards/RewardsAudio");
    controller->_layoutController = board2;
    controller->_textureCameraController = capture;
    controller->_dragAndDropController = surface;
    controller->_visualController = visual;
    controller->_captureOrigin = captureOrigin->transform();
    controller->_whiteCircle = whiteCircle;
    controller->_4PartsButton = four;
    controller->_9PartsButton = nine;
    controller->_continueButton = next;
    controller->_menuButton = menu;
    controller->_finishTimer = timer;
    // The last use of the parameter, so it is moved; it can still be null here.
    controller->_collectiblesCollectionConfig = std::move(collection);
}

// The asset type goes in before the scene, ahead of a build that loads the audio config. The
// registered builder passes the scene alone and leaves the collection to its default argument.
void RegisterRewardsScene() {
    RewardsAudioConfig::RegisterAssetType();
    SceneRegistry::Register(kRewardsScene, [](Scene& scene) { BuildRewardsScene(scene); });
}

}  // namespace Pigmo::Minigames::Rewards
