/*
 * Registers one scene for each picture and runs them as an endless slide show. Building a scene
 * loads the picture's fill map, paints its regions from a fixed palette and draws the outline on
 * top. A component in the scene counts the time and then loads the next picture's scene, whose
 * builder starts the same steps with the next index. Registration and loading both take the
 * address from SceneFor, so the two always agree.
 */
#include "app/DemoGallery.h"

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "coloring/fillmap/TextureRLEAsset.h"
#include "engine/app/App.h"
#include "engine/app/Time.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "shell/loading/SceneControllerBase.h"

namespace Pigmo::App {

namespace {
using namespace Engine;
using Pigmo::Minigames::Coloring::TextureRLEAsset;

// Each name is used three times: in the scene address, as the fill map's file name and in the
// printed line. The first entry is the exception for the address, as it is registered under
// kDemoFirstScene.
const std::array<const char*, 12> kPictures{"Fish",   "House", "Cat",       "Rocket", "Turtle", "Boat",
                                            "Flower", "Car",   "Butterfly", "Duck",   "Tree",   "Snail"};
constexpr float kSecondsPerPicture = 2.5f;

const std::array<Color32, 10> kPalette{{{255, 99, 99, 255},
                                        {255, 178, 64, 255},
                                        {255, 228, 77, 255},
                                        {126, 217, 87, 255},
                                        {64, 196, 222, 255},
                                        {92, 130, 255, 255},
                                        {178, 110, 230, 255},
                                        {255, 140, 200, 255},
                                        {170, 120, 80, 255},
                                        {160, 230, 210, 255}}};

std::string SceneFor(size_t index) {
    return index == 0 ? std::string(kDemoFirstScene) : std::string("Scenes/Demo/") + kPictures[index];
}

// Region ids (255 downward) to palette colors; pixels outside every region stay paper white.
TexturePtr FilledRegions(const Texture& colorMap) {
    auto out = Texture::Create(colorMap.width(), colorMap.height(), TextureFormat::RGBA32, "Filled");
    const uint8_t* ids = colorMap.data();
    uint8_t* px = out->data();
    size_t n = size_t(colorMap.width()) * size_t(colorMap.height());
    for (size_t i = 0; i < n; ++i) {
        uint8_t id = ids[i];
        // Id 255 takes color 0, 254 color 1, and 245 wraps round to color 0 again, so more than
        // ten regions share colors. Id 0 marks pixels outside the regions and must be tested
        // first, or it would get a palette color too.
        Color32 c = id == 0 ? Color32{255, 255, 255, 255} : kPalette[size_t(255 - id) % kPalette.size()];
        px[i * 4 + 0] = c.r;
        px[i * 4 + 1] = c.g;
        px[i * 4 + 2] = c.b;
        px[i * 4 + 3] = 255;
    }
    // Comes after the loop because the pixels are written straight into the texture's memory.
    out->Apply();
    return out;
}

// The showcase needs nothing from the loading controller but a controller to initialise.
class ShowcaseSceneController : public Pigmo::Controllers::Scenes::SceneControllerBase {
public:
    void Initialize() override {}
};

class DemoGallery : public Component {
public:
    size_t index = 0;

    void Start() override {
        std::printf("pigmo: showing %s\n", kPictures[index]);
        // Flushed so that the line shows at once even when the output goes to a pipe or a file.
        std::fflush(stdout);
    }
    void Update() override {
        _elapsed += Time::deltaTime();
        // The flag keeps later updates from asking for the load again while this scene is still
        // running.
        if (_elapsed < kSecondsPerPicture || _leaving) return;
        _leaving = true;
        // The remainder leads from the last picture, index 11, back to index 0.
        Engine::App::Current().LoadScene(SceneFor((index + 1) % kPictures.size()));
    }

private:
    float _elapsed = 0;
    bool _leaving = false;
};

void BuildPicture(size_t index) {
    auto* cam = GameObject::Create("Main Camera");
    cam->set_tag("MainCamera");
    cam->transform()->set_position({0, 0, -10});
    auto* camera = cam->AddComponent<Camera>();
    camera->set_orthographicSize(5.4f);
    camera->set_backgroundColor(Color(0.98f, 0.95f, 0.88f, 1));

    auto* gallery = GameObject::Create("Gallery");
    // The index is set after the component is added, so only Start and later calls may rely on it.
    gallery->AddComponent<DemoGallery>()->index = index;
    gallery->AddComponent<ShowcaseSceneController>();

    auto path = Platform::ContentPath() / "coloring" / "fillmaps" / (std::string(kPictures[index]) + ".json");
    // The camera and the gallery component already exist here, so a picture that fails to load
    // leaves an empty page and the show still moves on.
    try {
        TextureRLEAsset asset = TextureRLEAsset::Load(path);
        auto [outline, colorMap] = asset.CreateColoringTextures();
        // The camera sees 10.8 units in height, twice its size of 5.4. A picture 960 pixels high
        // gets 100 pixels per unit and so stands 9.6 units tall, whatever its resolution.
        float ppu = float(asset.Height()) / 9.6f;  // the picture fills most of the screen's height
        auto* fill = GameObject::Create("Regions")->AddComponent<SpriteRenderer>();
        fill->set_sprite(Sprite::Create(FilledRegions(*colorMap), ppu));
        // Below the outline's order of 1, so the ink covers the edges of the regions.
        fill->set_sortingOrder(0);
        auto* ink = GameObject::Create("Outline")->AddComponent<SpriteRenderer>();
        ink->set_sprite(Sprite::Create(outline, ppu));
        ink->set_sharedMaterial(Material::Create("Sprites/AlphaTint"));
        ink->set_color(Color(0.12f, 0.1f, 0.14f, 1));
        ink->set_sortingOrder(1);
    } catch (const std::exception& e) {
        Log::Error(std::string("[Demo] ") + kPictures[index] + ": " + e.what() + "; showing an empty page");
    }
}
}  // namespace

void RegisterDemoGallery() {
    // The index is captured by copy, since the builder runs after this loop variable is gone.
    for (size_t i = 0; i < kPictures.size(); ++i)
        SceneRegistry::Register(SceneFor(i), [i](Scene&) { BuildPicture(i); });
}

}  // namespace Pigmo::App
