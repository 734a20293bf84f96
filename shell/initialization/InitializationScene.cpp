/*
 * Builds the start scene in code and registers the builder under the scene's name. The builder
 * makes a camera and a canvas with two full-size layers, background and splash, then fills the
 * controller's fields with them, the pages and the continue button. The drawing helpers paint each
 * page from discs, rounded rectangles and arcs. Creation order matters, because later siblings
 * draw over earlier ones.
 */
#include "shell/initialization/InitializationScene.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "shell/initialization/InitializationSceneController.h"
#include "shell/ui/windows/WindowTemplate.h"
#include "shell/utils/UiBuild.h"

namespace Pigmo::Initialization {

namespace {
using namespace Engine;
using namespace Pigmo::Utils::UiBuild;
using Pigmo::UI::Windows::AddLocalizedLabel;
using Pigmo::UI::Windows::AddTextButton;
namespace Palette = Pigmo::UI::Windows::Palette;

const Color kSky{0.62f, 0.84f, 1, 1};
const Color kPaintColors[] = {{0.98f, 0.39f, 0.39f, 1}, {1, 0.7f, 0.25f, 1},      {1, 0.89f, 0.3f, 1},
                              {0.49f, 0.85f, 0.34f, 1}, {0.25f, 0.77f, 0.87f, 1}, {0.6f, 0.43f, 0.9f, 1}};

// The size is the diameter, used for the rectangle and, cut to an int, for the sprite. Raycasts
// are off so that decoration does not take a tap meant for the button.
void Disc(const std::string& name, Transform* parent, Vector2 pos, float size, Color color) {
    AddImage(name, parent, pos, {size, size}, color, SpriteOf(Pigmo::Utils::UiBuild::Disc(int(size))))
        ->raycastTarget = false;
}

// A sun with a face: the first page's hello.
void DrawSun(Transform* page) {
    for (int i = 0; i < 12; ++i) {
        // Rays stand 30 degrees apart, clockwise from the top: i = 0 gives (0, 370) and i = 3
        // gives (250, 120). At 250 from the centre, a ray of radius 35 starts 15 units outside the
        // sun's radius of 200.
        float a = float(i) * 3.14159265f / 6;
        Disc("Ray" + std::to_string(i), page, {std::sin(a) * 250, 120 + std::cos(a) * 250}, 70,
             {1, 0.78f, 0.2f, 1});
    }
    Disc("Sun", page, {0, 120}, 400, {1, 0.88f, 0.3f, 1});
    Disc("EyeLeft", page, {-70, 170}, 50, Palette::kInk);
    Disc("EyeRight", page, {70, 170}, 50, Palette::kInk);
    Disc("CheekLeft", page, {-120, 80}, 60, {1, 0.6f, 0.55f, 1});
    Disc("CheekRight", page, {120, 80}, 60, {1, 0.6f, 0.55f, 1});
    // The smile: the lower half of a ring.
    auto* smile =
        AddImage("Smile", page, {0, 80}, {180, 180}, Palette::kInk, SpriteOf(Arc(180, 20, 180, false)));
    smile->raycastTarget = false;
    smile->transform()->set_localEulerAngles({0, 0, -90});
}

// A palette of paints and a brush: how to color.
void DrawPalette(Transform* page) {
    AddImage("Palette", page, {-80, 110}, {720, 440}, {0.93f, 0.8f, 0.62f, 1},
             SpriteOf(RoundedRect(720, 440, 200)))
        ->raycastTarget = false;
    for (int i = 0; i < 6; ++i) {
        // The angle runs from -1.1 to 1.1 radians, so the six paints form an arch symmetric about
        // x = -80: the first lands near (-303, 128), the last near (143, 128).
        float a = -1.1f + float(i) * 0.44f;
        Disc("Paint" + std::to_string(i), page, {-80 + std::sin(a) * 250, 60 + std::cos(a) * 150}, 110,
             kPaintColors[i]);
    }
    auto* brush = AddImage("Brush", page, {300, 130}, {60, 420}, {0.65f, 0.42f, 0.25f, 1},
                           SpriteOf(RoundedRect(60, 420, 30)));
    brush->raycastTarget = false;
    brush->transform()->set_localEulerAngles({0, 0, -30});
    // The tip is a child of the brush, so it shares the 30 degree tilt. Its centre at 220 lies
    // just past the brush's end at 210, and the two overlap by 45 units.
    auto* tip = AddImage("Tip", brush->transform(), {0, 220}, {70, 110}, kPaintColors[0],
                         SpriteOf(RoundedRect(70, 110, 35)));
    tip->raycastTarget = false;
}

// Animal friends to collect: a cat's face and stars.
void DrawFriends(Transform* page) {
    const Color fur{1, 0.74f, 0.45f, 1};
    AddImage("EarLeft", page, {-130, 280}, {120, 160}, fur, SpriteOf(RoundedRect(120, 160, 50)))
        ->raycastTarget = false;
    AddImage("EarRight", page, {130, 280}, {120, 160}, fur, SpriteOf(RoundedRect(120, 160, 50)))
        ->raycastTarget = false;
    Disc("Head", page, {0, 120}, 400, fur);
    Disc("EyeLeft", page, {-75, 160}, 55, Palette::kInk);
    Disc("EyeRight", page, {75, 160}, 55, Palette::kInk);
    Disc("Nose", page, {0, 90}, 45, {0.95f, 0.45f, 0.55f, 1});
    // x goes from -560 to 560 in steps of 280 and y alternates between -120 and -80, giving a
    // zigzag row under the face.
    for (int i = 0; i < 5; ++i)
        Disc("Star" + std::to_string(i), page, {-560 + 280.0f * i, -120 + (i % 2) * 40.0f}, 60,
             kPaintColors[i]);
}

void BuildInitialization(Scene&) {
    auto* cam = GameObject::Create("Main Camera");
    cam->set_tag("MainCamera");
    cam->transform()->set_position({0, 0, -10});
    auto* camera = cam->AddComponent<Camera>();
    camera->set_orthographicSize(5.4f);
    camera->set_backgroundColor(kSky);

    auto* canvas = GameObject::Create("Canvas")->AddComponent<Engine::UI::Canvas>();
    Transform* root = canvas->transform();

    auto* background = AddStretched("Background", root);
    background->gameObject()->AddComponent<Engine::UI::Image>()->set_color({1, 0.96f, 0.86f, 1});
    // The dots leave the middle free: the inner ones end 495 from the centre, while the continue
    // button reaches only to 260.
    const float dotX[] = {-860, -700, -540, 540, 700, 860};
    for (int i = 0; i < 6; ++i)
        Disc("Dot" + std::to_string(i), background, {dotX[i], -460}, 90, kPaintColors[i]);

    auto* splash = AddStretched("Splash", root);
    splash->gameObject()->AddComponent<Engine::UI::Image>()->set_color(kSky);
    for (int i = 0; i < 6; ++i)
        Disc("Blob" + std::to_string(i), splash, {-300 + 120.0f * i, 120}, 110, kPaintColors[i]);
    AddLocalizedLabel("Title", splash, {0, -60}, {1200, 200}, "Menu/Title", 150, Palette::kInk);

    auto* controller = GameObject::Create("Initialization")
                           ->AddComponent<Initialization::Controllers::InitializationSceneController>();
    controller->_splashScreenObject = splash->gameObject();
    controller->_backgroundObject = background->gameObject();
    controller->_sceneReference = AssetRef(kMainMenuScene);

    void (*drawings[])(Transform*) = {DrawSun, DrawPalette, DrawFriends};
    // The pages enter the controller's list in this order, which is the order they are shown in.
    // Adding one takes a drawing in the array, a higher count here and a text under the next
    // Intro/Page key.
    for (int i = 0; i < 3; ++i) {
        auto* page = AddRect("Page" + std::to_string(i + 1), background, {0, 0}, {1920, 1080});
        drawings[i](page);
        AddLocalizedLabel("Text", page, {0, -250}, {1600, 160}, "Intro/Page" + std::to_string(i + 1), 80,
                          Palette::kInk);
        controller->_pageRectTransforms.emplace_back(page);
    }
    // Made after the pages so that it lies above them.
    controller->_continueButton =
        AddTextButton("Continue", background, {0, -400}, {520, 150}, Palette::kAccept, "", 64);
    Pigmo::UI::Windows::LocalizeLabel(
        controller->_continueButton->gameObject()->GetComponentInChildren<Engine::UI::Text>(true),
        "Common/Continue");
}
}  // namespace

void RegisterInitializationScene() { SceneRegistry::Register(kInitializationScene, BuildInitialization); }

}  // namespace Pigmo::Initialization
