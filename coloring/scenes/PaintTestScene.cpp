#include "coloring/scenes/PaintTestScene.h"

#include <cmath>
#include <memory>
#include <string>

#include "coloring/painter/PainterRig.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace Pigmo::Minigames::Coloring {

namespace {
using namespace Engine;

constexpr float kPictureSize = 9.6f;

// A round brush whose edge fades over its outer `soft` fraction.
TexturePtr SoftDisc(int size, float soft) {
    auto t = Texture::Create(size, size, TextureFormat::Alpha8, "SoftBrush");
    float r = size * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float d = std::hypot(x + 0.5f - r, y + 0.5f - r) / r;
            float a = std::clamp((1.0f - d) / soft, 0.0f, 1.0f);
            t->row(y)[x] = uint8_t(std::nearbyint(a * a * (3 - 2 * a) * 255));
        }
    return t;
}

TexturePtr Stripes() {
    auto t = Texture::Create(64, 64, TextureFormat::RGBA32, "Stripes");
    t->set_wrapMode(TextureWrapMode::Repeat);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            bool on = ((x + y) / 8) % 2 == 0;
            t->SetPixel32(x, y, on ? Color32{255, 120, 170, 255} : Color32{255, 230, 120, 255});
        }
    return t;
}

TexturePtr Sparkles() {
    auto t = Texture::Create(64, 64, TextureFormat::RGBA32, "Glitter");
    t->set_wrapMode(TextureWrapMode::Repeat);
    RandomGenerator random;
    random.Seed(7);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            int v = random.Range(0, 100);
            Color32 c = v < 8 ? Color32{255, 255, 255, 255} : v < 30 ? Color32{255, 215, 90, 220} : Color32{190, 140, 255, 150};
            t->SetPixel32(x, y, c);
        }
    return t;
}

class PaintTestDriver : public Component {
public:
    PaintController* painter = nullptr;
    std::shared_ptr<ColoringLevelConfig> level;

    void Start() override {
        try {
            painter->Initialize(level);
            painter->Load(DataFolder());
            _run = painter->Run();
        } catch (const std::exception& e) {
            Log::Error(std::string("[PaintTest] the picture cannot be opened: ") + e.what(), this);
        }
    }
    void Update() override {
        for (char c : Input::Current().inputString()) {
            if (c >= '1' && c <= '5') painter->SetToolIndex(c - '1');
            else if (c == 'n' && painter->CurrentTool() && painter->CurrentTool()->colorCollection)
                painter->SetColorIndex((painter->ColorIndex() + 1) % int(painter->CurrentTool()->colorCollection->Colors().size()));
            else if (c == 'u') painter->Undo();
            else if (c == 'c') painter->Clear(false);
            else if (c == 's') _save = painter->Save(DataFolder());
        }
    }

private:
    static std::string DataFolder() { return (Platform::PersistentDataPath() / "PaintTest").string(); }
    Tavo::Core::Asyncs::Promise<> _run, _save;
};

void BuildPaintTest(Scene&) {
    auto* camGo = GameObject::Create("Main Camera");
    camGo->set_tag("MainCamera");
    camGo->transform()->set_position({0, 0, -10});
    auto* camera = camGo->AddComponent<Camera>();
    camera->set_orthographicSize(5.4f);
    camera->set_backgroundColor(Color(0.98f, 0.97f, 0.94f, 1));

    PainterRigOptions o;
    o.paintSize = {kPictureSize, kPictureSize};
    o.textureSize = {2048, 2048};
    o.previewTextureSize = {512, 512};
    PaintController* painter = BuildPainterRig(camera, o);

    auto colors = std::make_shared<ColorCollection>();
    colors->_colors = {{0.96f, 0.33f, 0.33f, 1}, {1.0f, 0.7f, 0.25f, 1}, {1.0f, 0.89f, 0.3f, 1}, {0.49f, 0.85f, 0.34f, 1},
                       {0.25f, 0.77f, 0.87f, 1}, {0.36f, 0.51f, 1.0f, 1}, {0.7f, 0.43f, 0.9f, 1}, {1.0f, 0.55f, 0.78f, 1}};
    auto patterns = std::make_shared<TextureCollection>();
    patterns->_textures = {Stripes()};
    auto glitters = std::make_shared<TextureCollection>();
    glitters->_textures = {Sparkles()};
    SpritePtr soft = Sprite::Create(SoftDisc(128, 0.35f), 200);  // 0.64 units across
    SpritePtr solid = Sprite::Create(Texture::FromPixels(4, 4, std::vector<Color32>(16, Color32{255, 255, 255, 255})),
                                     4 / kPictureSize);

    ToolOptions brush;
    brush.name = "Brush";
    brush._type = PaintTool::Brush;
    brush._move = true;
    brush._repeatCount = 8;
    brush._brushSprite = soft;
    brush.colorCollection = colors;
    ToolOptions pattern = brush;
    pattern.name = "Pattern";
    pattern._type = PaintTool::Pattern;
    pattern.colorCollection = nullptr;
    pattern.patternCollection = patterns;
    pattern._patternScale = {6, 6};
    ToolOptions glitter = pattern;
    glitter.name = "Glitter";
    glitter.patternCollection = glitters;
    glitter._patternScale = {10, 10};
    ToolOptions fill;
    fill.name = "Fill";
    fill._type = PaintTool::Fill;
    fill._once = true;
    fill._tile = true;
    fill._size = o.paintSize;
    fill._brushSprite = solid;
    fill.colorCollection = colors;
    fill._colorIndex = 4;
    ToolOptions eraser = brush;
    eraser.name = "Eraser";
    eraser._type = PaintTool::Eraser;
    eraser._erase = true;
    eraser._scale = {1.5f, 1.5f};
    painter->_toolOptions = {brush, pattern, glitter, fill, eraser};

    auto* driver = GameObject::Create("PaintTest")->AddComponent<PaintTestDriver>();
    driver->painter = painter;
    driver->level = std::make_shared<ColoringLevelConfig>();
    try {
        driver->level->_textureRLEAsset = std::make_shared<TextureRLEAsset>(
            TextureRLEAsset::Load(Platform::ContentPath() / "coloring" / "fillmaps" / "House.json"));
    } catch (const std::exception& e) {
        Log::Error(std::string("[PaintTest] House: ") + e.what() + "; nothing to paint");
    }
}

}  // namespace

void RegisterPaintTestScene() { SceneRegistry::Register(PaintTestSceneAddress, BuildPaintTest); }

}  // namespace Pigmo::Minigames::Coloring
