/*
 * Builds the whole main menu in code: camera, sky, canvas, seasonal snow, section buttons, promo
 * window, music and settings. The file-local helpers each make one piece, and BuildMainMenu places
 * them and wires them together. Buttons for sections and collections appear only when their scenes
 * are registered, so scene registration must come before the menu is built. RegisterMainMenuScene
 * hands the builder to the registry under the menu's name.
 */
#include "shell/mainmenu/MainMenuScene.h"

#include <algorithm>
#include <cmath>

#include "components/timer/SimpleTimer.h"
#include "engine/assets/AssetSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Rendering.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "services/audio/AudioConfig.h"
#include "shell/controllers/audio/MusicPlayer.h"
#include "shell/debugging/DebugSceneLauncher.h"
#include "shell/loading/ScenesConfig.h"
#include "shell/mainmenu/CrossPromoWindow.h"
#include "shell/mainmenu/MainMenuSceneController.h"
#include "shell/mainmenu/SkyController.h"
#include "shell/mainmenu/SnowController.h"
#include "shell/sections/SectionScenes.h"
#include "shell/ui/buttons/SceneButtonExtension.h"
#include "shell/ui/tools/MonthActivator.h"
#include "shell/ui/windows/WindowTemplate.h"
#include "shell/ui/windows/settings/SettingsWindowTemplate.h"
#include "shell/utils/UiBuild.h"

namespace Pigmo::MainMenu {

namespace {
using namespace Engine;
using namespace Pigmo::Utils::UiBuild;
using Pigmo::UI::Windows::AddLocalizedLabel;
using Pigmo::UI::Windows::AddTextButton;
namespace Palette = Pigmo::UI::Windows::Palette;

constexpr const char* kCollectionsScene = "Scenes/Collections";

// Indexed by a section's place in kSections, so it needs a colour for each of the six; the first
// four also paint the promo splashes.
const Color kSectionColors[] = {{0.98f, 0.45f, 0.45f, 1}, {1, 0.68f, 0.25f, 1},   {0.6f, 0.45f, 0.92f, 1},
                                {0.3f, 0.75f, 0.45f, 1},  {0.25f, 0.7f, 0.9f, 1}, {0.95f, 0.5f, 0.75f, 1}};

// A fluffy cloud: overlapping discs in one white texture.
TexturePtr CloudTexture() {
    const int w = 256, h = 128;
    auto t = Texture::Create(w, h, TextureFormat::RGBA32);
    struct Puff {
        float x, y, r;
    } puffs[] = {{70, 50, 42}, {128, 64, 56}, {186, 52, 44}, {128, 40, 40}};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float a = 0;
            for (auto& p : puffs) {
                // The distance to the disc's rim, negative inside. Alpha goes from 1 at half a
                // pixel inside to 0 at half a pixel outside, which smooths the edge.
                float d = std::hypot(x + 0.5f - p.x, y + 0.5f - p.y) - p.r;
                // The largest value is kept instead of a sum, so overlapping discs merge without
                // seams.
                a = std::max(a, std::clamp(0.5f - d, 0.0f, 1.0f));
            }
            t->SetPixel32(x, y, {255, 255, 255, uint8_t(a * 255)});
        }
    t->Apply();
    return t;
}

// A gear: a toothed ring around a hole, white for tinting.
TexturePtr GearTexture(int size) {
    auto t = Texture::Create(size, size, TextureFormat::RGBA32);
    t->set_filterMode(FilterMode::Bilinear);
    // For size 120 the centre is 60, the tooth tips lie at radius 58, the gaps between them at
    // 45.24 and the hole at 19.72.
    const float c = size * 0.5f, outer = c - 2, body = outer * 0.78f, hole = outer * 0.34f;
    const int teeth = 8;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float dx = x + 0.5f - c, dy = y + 0.5f - c, r = std::hypot(dx, dy);
            // A tooth covers the middle 45% of each eighth of the turn.
            float turn = (std::atan2(dy, dx) / (2 * 3.14159265f) + 1) * teeth;
            // The turn runs from 4 to 12, and its fraction is the place within one eighth; this is
            // the distance from the middle of that eighth. At angle 0 the turn is 8 and the
            // distance 0.5, a gap; at 22.5 degrees it is 8.5 and 0, the middle of a tooth.
            float f = std::abs(turn - std::floor(turn) - 0.5f);
            float edge = f < 0.225f ? outer : body;
            // The first factor fades the gear out at its rim, the second at the hole. For size 120
            // a pixel at radius 50 is opaque on a tooth and clear in a gap.
            float a = std::clamp(edge - r + 0.5f, 0.0f, 1.0f) * std::clamp(r - hole + 0.5f, 0.0f, 1.0f);
            t->SetPixel32(x, y, {255, 255, 255, uint8_t(a * 255)});
        }
    t->Apply();
    return t;
}

// The round grey button with the gear on it.
Engine::UI::Button* GearButton(Transform* root, Vector2 pos) {
    auto* image = AddImage("SettingsButton", root, pos, {170, 170}, Palette::kFrameEdge, SpriteOf(Disc(170)));
    auto* button = image->gameObject()->AddComponent<Engine::UI::Button>();
    button->targetGraphic = image;
    // The gear takes no touches, so they reach the round image that the button uses.
    AddImage("Gear", image->transform(), {0, 0}, {120, 120}, Color(1, 1, 1, 1), SpriteOf(GearTexture(120)))
        ->raycastTarget = false;
    return button;
}

void BuildSky() {
    // The clouds drift every frame: on the moving-sprites layer each frame redraws only the sky
    // they cover.
    auto* sky = GameObject::Create("Sky");
    sky->set_layer(Rendering::kMovingSpritesLayer);
    sky->AddComponent<SkyController>();
    // One sprite is shared by all the clouds, so the texture is painted once.
    auto cloud = Sprite::Create(CloudTexture(), 100);
    const Vector3 places[] = {{-8, 3.6f, 0}, {-2, 4.3f, 0}, {5, 3.4f, 0},
                              {11, 4.1f, 0}, {17, 3.2f, 0}, {-14, 4.4f, 0}};
    // The count must match the entries in `places`.
    for (int i = 0; i < 6; ++i) {
        auto* c = GameObject::Create("Cloud" + std::to_string(i + 1), sky->transform());
        c->set_layer(Rendering::kMovingSpritesLayer);
        c->transform()->set_localPosition(places[i]);
        // Scales repeat as 0.8, 0.95 and 1.1, so neighbours differ in size.
        float s = 0.8f + 0.15f * float(i % 3);
        c->transform()->set_localScale({s, s, 1});
        auto* r = c->AddComponent<SpriteRenderer>();
        r->set_sprite(cloud);
        r->set_color(Color(1, 1, 1, 0.95f));
    }
}

// Snow from December to February.
void BuildSeasons(Transform* root) {
    // Falling flakes move every frame: like the clouds, few sprites on the moving-sprites layer.
    auto* snow = GameObject::Create("Snow");
    snow->set_layer(Rendering::kMovingSpritesLayer);
    auto* controller = snow->AddComponent<SnowController>();
    auto flake = Sprite::Create(Disc(32), 100);
    const int flakes = 22;
    for (int i = 0; i < flakes; ++i) {
        auto* f = GameObject::Create("Flake" + std::to_string(i + 1), snow->transform());
        f->set_layer(Rendering::kMovingSpritesLayer);
        // Spread evenly across, scattered in height, some nearer (larger) than others.
        float x = -controller->_size.x / 2 + controller->_size.x * (float(i) + 0.5f) / float(flakes);
        // Stepping by 7 modulo 22 gives each flake its own height, because the two numbers share
        // no factor: flakes 0 to 4 take steps 0, 7, 14, 21 and 6. With 21 flakes only three
        // heights would remain.
        float y = controller->_size.y * (float((i * 7) % flakes) / float(flakes) - 0.5f);
        f->transform()->set_localPosition({x, y, 0});
        float s = 0.4f + 0.2f * float(i % 3);
        f->transform()->set_localScale({s, s, 1});
        auto* r = f->AddComponent<SpriteRenderer>();
        r->set_sprite(flake);
        r->set_color(Color(1, 1, 1, 0.9f));
    }
    auto* seasons = GameObject::Create("Seasons", root);
    // The range runs over the end of the year, covering months 12, 1 and 2.
    seasons->AddComponent<Pigmo::Tools::MonthActivator>()->_monthTargets.push_back({12, 2, snow});
}

// The index is the section's place in kSections, not its place on the screen, so its name and
// colour stay the same when other sections are absent. Index 2 makes "Section3" with the third
// colour.
Engine::UI::Button* SectionButton(Transform* parent, int index, Vector2 pos,
                                  const Sections::SectionEntry& entry) {
    auto* image = AddImage(std::string("Section") + std::to_string(index + 1), parent, pos, {460, 300},
                           kSectionColors[index], SpriteOf(RoundedRect(460, 300, 60)));
    auto* button = image->gameObject()->AddComponent<Engine::UI::Button>();
    button->targetGraphic = image;
    // What the section is, in a picture: a child who cannot read the label still knows it.
    AddIcon("Picture", image->transform(), {0, 42}, {190, 190}, entry.icon);
    AddLocalizedLabel("Label", image->transform(), {0, -98}, {440, 80}, entry.term, 48, Color(1, 1, 1, 1));
    auto* scene = image->gameObject()->AddComponent<Pigmo::UI::Buttons::SceneButtonExtension>();
    scene->_sceneReference = AssetRef(entry.scene);
    return button;
}

CrossPromoWindow* BuildCrossPromo(Transform* root) {
    Pigmo::UI::Windows::WindowTemplateParts parts;
    auto* window =
        Pigmo::UI::Windows::BuildWindow<CrossPromoWindow>("CrossPromoWindow", root, {1100, 760}, &parts);
    // The timer must sit on the window's own object, because CrossPromoWindow::Awake looks for it
    // there and not among the children. Its timeout sets how long the close button stays away.
    auto* timer = window->gameObject()->AddComponent<Pigmo::Minigames::Components::SimpleTimer>();
    timer->_timeout = 3;
    // The advertised app: a bright icon of paint splashes.
    auto* icon = AddImage("AppIcon", parts.frame, {0, 110}, {340, 340}, {0.45f, 0.75f, 0.98f, 1},
                          SpriteOf(RoundedRect(340, 340, 80)));
    icon->raycastTarget = false;
    // The remainder picks the column and the whole-number division the row: splashes 0 to 3 land
    // at (-70, -70), (70, -70), (-70, 70) and (70, 70).
    for (int k = 0; k < 4; ++k)
        AddImage("Splash" + std::to_string(k), icon->transform(),
                 {-70 + 140.0f * (k % 2), -70 + 140.0f * (k / 2)}, {110, 110}, kSectionColors[k],
                 SpriteOf(Disc(110)))
            ->raycastTarget = false;
    window->_downloadButton =
        AddTextButton("Download", parts.frame, {0, -230}, {460, 140}, Palette::kAccept, "", 58);
    Pigmo::UI::Windows::LocalizeLabel(
        window->_downloadButton->gameObject()->GetComponentInChildren<Engine::UI::Text>(true),
        "CrossPromo/Download");
    window->_closeButton = Pigmo::UI::Windows::AddCloseButton(parts.frame);
    window->_closeButton->onClick.AddListener([window] { window->Hide(); });
    window->_androidUrl = "https://play.example.org/store/apps/details?id=org.example.pigmo.friends";
    window->_iosUrl = "https://apps.example.org/app/pigmo-friends/id0000000000";
    return window;
}

void BuildMainMenu(Scene& scene) {
    auto* cam = GameObject::Create("Main Camera");
    cam->set_tag("MainCamera");
    cam->transform()->set_position({0, 0, -10});
    auto* camera = cam->AddComponent<Camera>();
    camera->set_orthographicSize(5.4f);
    camera->set_backgroundColor(Color(0.62f, 0.84f, 1, 1));
    BuildSky();

    auto* canvas = GameObject::Create("Canvas")->AddComponent<Engine::UI::Canvas>();
    Transform* root = canvas->transform();
    AddImage("Hill", root, {0, -640}, {2600, 700}, {0.55f, 0.85f, 0.45f, 1}, SpriteOf(Disc(512)))
        ->raycastTarget = false;
    BuildSeasons(root);
    AddLocalizedLabel("Title", root, {0, 400}, {1000, 170}, "Menu/Title", 140, Palette::kInk);

    // Holds indices into kSections rather than entries, so SectionButton can still pick the
    // matching colour and name. Leaving out unregistered scenes avoids buttons that lead nowhere.
    std::vector<int> playable;
    for (int i = 0; i < 6; ++i)
        if (SceneRegistry::Contains(Sections::kSections[i].scene)) playable.push_back(i);
    int columns = std::min(3, int(playable.size()));
    for (size_t k = 0; k < playable.size(); ++k) {
        int row = int(k) / 3, col = int(k) % 3;
        // The number of buttons in this row, used to centre it. With five sections the first row
        // has three, at x -520, 0 and 520, and the second has two, at -260 and 260.
        int inRow = std::min(columns, int(playable.size()) - row * 3);
        float x = (float(col) - float(inRow - 1) / 2) * 520;
        // Up to three buttons form a single row at -20; with more, the rows start at 110 and go
        // down by 330, so the second is at -220.
        SectionButton(root, playable[k], {x, playable.size() > 3 ? 110 - 330.0f * row : -20},
                      Sections::kSections[playable[k]]);
    }

    if (SceneRegistry::Contains(kCollectionsScene)) {
        auto* collections =
            AddTextButton("Collections", root, {-720, -420}, {380, 140}, Palette::kFrameEdge, "", 46);
        auto* label = collections->gameObject()->GetComponentInChildren<Engine::UI::Text>(true);
        Pigmo::UI::Windows::LocalizeLabel(label, "Menu/Collections");
        // The animals a child collects, shown as one of them; the label moves aside for it.
        AddIcon("Icon", collections->transform(), {-120, 0}, {118, 118}, "Collections");
        // Position and size can be set only on a RectTransform; with any other transform the label
        // stays where AddTextButton put it.
        if (auto* rt = dynamic_cast<Engine::UI::RectTransform*>(label->transform())) {
            rt->set_anchoredPosition({60, 0});
            rt->set_sizeDelta({250, 140});
        }
        collections->gameObject()->AddComponent<Pigmo::UI::Buttons::SceneButtonExtension>()->_sceneReference =
            AssetRef(kCollectionsScene);
    }

    auto* promoImage = AddImage("CrossPromoButton", root, {-800, 400}, {180, 180}, {0.45f, 0.75f, 0.98f, 1},
                                SpriteOf(RoundedRect(180, 180, 50)));
    // The same two by two pattern and colours as the icon in the promo window, here 38 either side
    // of the centre.
    for (int k = 0; k < 4; ++k)
        AddImage("Splash" + std::to_string(k), promoImage->transform(),
                 {-38 + 76.0f * (k % 2), -38 + 76.0f * (k / 2)}, {60, 60}, kSectionColors[k],
                 SpriteOf(Disc(60)))
            ->raycastTarget = false;
    auto* promoButton = promoImage->gameObject()->AddComponent<Engine::UI::Button>();
    promoButton->targetGraphic = promoImage;

    auto* music = GameObject::Create("Music")->AddComponent<Pigmo::Controllers::Audio::MusicPlayer>();
    // Without a registered AudioConfig type the load is skipped and the player gets no track from
    // here.
    if (ConfigRegistry::Contains("AudioConfig"))
        music->_music = Resources::Load<Tavo::Audio::AudioConfig>("audio/MusicMenu");

    // Debug builds only: the way to the debugging scene, lower right.
    auto* debug =
        AddTextButton("DebugSceneButton", root, {800, -420}, {240, 120}, Palette::kFrameEdge, "Debug", 48);
    auto* launcher = debug->gameObject()->AddComponent<Pigmo::Debugging::DebugSceneLauncher>();
    // The configuration comes from the container that ProjectInstaller fills. If it cannot be
    // resolved, the launcher keeps its default reference and the menu is still built.
    if (auto* scenes = scene.container().TryResolve<Pigmo::Configs::Common::ScenesConfig>())
        launcher->_sceneReference = scenes->DebuggingSceneReference();

    // The two fields are set after AddComponent returns, so code of the controller that runs
    // during that call cannot rely on them.
    auto* controller = GameObject::Create("MainMenu")->AddComponent<MainMenuSceneController>();
    controller->_zuboCrossPromoButton = promoButton;
    controller->_zuboCrossPromoWindow = BuildCrossPromo(root);

    // The grown-ups' settings, upper right, behind the parental gate.
    auto* gear = GearButton(root, {800, 400});
    // The settings window is handed the music player, so the player has to be created before this.
    auto* settings = Pigmo::UI::Windows::Settings::BuildSettingsWindow(root, music);
    // The click handler keeps a Ref instead of the raw pointer, so a click after the window is
    // destroyed does nothing.
    Ref<Pigmo::UI::Windows::Settings::SettingsWindow> settingsRef(settings);
    gear->onClick.AddListener([settingsRef] {
        if (auto* s = settingsRef.get()) s->TryShowSettingsWindow();
    });
}
}  // namespace

// Only stores the function; nothing is built until the registry's user opens the scene by this
// name.
void RegisterMainMenuScene() { SceneRegistry::Register(kMainMenuScene, BuildMainMenu); }

}  // namespace Pigmo::MainMenu
