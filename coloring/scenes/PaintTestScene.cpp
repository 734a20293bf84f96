/*
 * Builds a small painting scene and drives it from typed characters. The builder creates the
 * camera, the painter rig and its tools, then a driver component that receives the painter and the
 * level. The driver's Start opens the picture and starts the painter, and its Update turns each
 * character into a painter call. Loading and saving use the same folder, so a saved picture is
 * found again at the next start.
 */
#include "coloring/scenes/PaintTestScene.h"

#include <memory>
#include <string>

#include "coloring/painter/PainterRig.h"
#include "coloring/tools/PaintToolSet.h"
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

// World units along each side of the square picture; with a 2048-pixel canvas that is about 213
// pixels per unit.
constexpr float kPictureSize = 9.6f;

class PaintTestDriver : public Component {
public:
    PaintController* painter = nullptr;
    std::shared_ptr<ColoringLevelConfig> level;

    // Initialize, Load and Run go in this order, and a throw from one skips the rest, leaving
    // `_run` unassigned. The error is logged and the scene stays up.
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
            // Digits become zero-based tool indices, so '3' selects 2. The n key needs a current
            // tool with a palette and wraps by its size: of twelve colors, index 11 is followed by
            // 0.
            if (c >= '1' && c <= '5')
                painter->SetToolIndex(c - '1');
            else if (c == 'n' && painter->CurrentTool() && painter->CurrentTool()->colorCollection)
                painter->SetColorIndex((painter->ColorIndex() + 1) %
                                       int(painter->CurrentTool()->colorCollection->Colors().size()));
            else if (c == 'u')
                painter->Undo();
            else if (c == 'c')
                painter->Clear(false);
            else if (c == 's')
                _save = painter->Save(DataFolder());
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

    // The tools and the audio source are in place before the driver's Start calls Initialize.
    painter->_toolOptions = LoadToolSet(kFreeColoringTools);
    auto* loop = GameObject::Create("BrushSound", painter->transform());
    painter->_loopingAudioSource = loop->AddComponent<Tavo::Audio::TavoAudioSource>();

    auto* driver = GameObject::Create("PaintTest")->AddComponent<PaintTestDriver>();
    // These fields are filled after AddComponent returns, so the driver relies on Start running
    // later than this builder.
    driver->painter = painter;
    driver->level = std::make_shared<ColoringLevelConfig>();
    // The level object already exists here, so a failed load leaves it without a picture asset but
    // never null.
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
