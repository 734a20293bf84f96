// The live canvas on its way to the window: the upload of a 256 x 256 changed rectangle beside the
// whole-frame present, and a painting frame at 1280 x 720 that recomposites only what its stroke
// paints beside one that recomposites the whole screen. Without a display SDL's dummy video
// driver stands in (its window surface is memory, as a real one is on the CPU path).

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "coloring/painter/PainterRig.h"
#include "engine/app/App.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/render/Camera.h"
#include "engine/render/Rendering.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/sdl/SdlWindowHost.h"

namespace {

using namespace Engine;
using namespace Pigmo::Minigames::Coloring;

constexpr int kW = 1280, kH = 720;

std::unique_ptr<SdlWindowHost> OpenWindow() {
    const char* d = std::getenv("DISPLAY");
    if (!d || !*d) setenv("SDL_VIDEODRIVER", "dummy", 0);
    try {
        return std::make_unique<SdlWindowHost>("bench", kW, kH);
    } catch (const std::exception&) {
        return nullptr;
    }
}

// arg 0: the changed rectangle alone; arg 1: the whole frame (rows compared, the changed band sent).
void BM_CanvasUpload(benchmark::State& state) {
    App app;
    App::BuildScope scope(app);
    auto window = OpenWindow();
    if (!window) {
        state.SkipWithError("no window can be opened");
        return;
    }
    auto frame = Texture::Create(kW, kH);
    frame->Fill({200, 220, 240, 255});
    window->Present(*frame);
    const RectInt rect{512, 232, 256, 256};
    uint8_t v = 0;
    for (auto _ : state) {
        ++v;
        for (int y = rect.y; y < rect.yMax(); ++y) frame->row(y)[size_t(rect.x) * 4] = v;  // each row changes
        if (state.range(0) == 0)
            window->PresentRect(*frame, rect);
        else
            window->Present(*frame);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * rect.width * rect.height * 4);
    if (state.range(0) == 0) state.counters["target_ms"] = 1;
}
BENCHMARK(BM_CanvasUpload)->Arg(0)->Arg(1)->ArgName("whole")->Unit(benchmark::kMicrosecond);

// The House at 2048 x 2048 filling most of a 1280 x 720 screen, one stroke going round in its sky. arg 1
// recomposites the whole screen every frame, as the compositor did before.
void BM_PaintFrameComposite(benchmark::State& state) {
    App app;
    auto scope = std::make_unique<App::BuildScope>(app);
    Screen::SetResolution(kW, kH);
    auto* camGo = GameObject::Create("Main Camera");
    camGo->set_tag("MainCamera");
    camGo->transform()->set_position({0, 0, -10});
    auto* camera = camGo->AddComponent<Camera>();
    camera->set_orthographicSize(5.4f);
    PainterRigOptions o;
    o.paintSize = {9.6f, 9.6f};
    o.textureSize = {2048, 2048};
    o.previewTextureSize = {512, 512};
    PaintController* painter = BuildPainterRig(camera, o);
    auto colors = std::make_shared<ColorCollection>();
    colors->_colors = {{1, 0.3f, 0.3f, 1}};
    ToolOptions brush;
    brush._move = true;
    brush._repeatCount = 8;
    auto disc = Texture::Create(128, 128, TextureFormat::Alpha8, "Brush");
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            disc->row(y)[x] = (x - 64) * (x - 64) + (y - 64) * (y - 64) < 60 * 60 ? 255 : 0;
    brush._brushSprite = Sprite::Create(disc, 200);
    brush.colorCollection = colors;
    painter->_toolOptions = {brush};
    auto level = std::make_shared<ColoringLevelConfig>();
    level->_textureRLEAsset = std::make_shared<TextureRLEAsset>(TextureRLEAsset::Load(
        std::filesystem::path(PIGMO_BENCH_DATA_DIR) / "content/coloring/fillmaps/House.json"));
    painter->Initialize(level);
    painter->Load("");
    auto run = painter->Run();
    scope.reset();  // the scene wakes
    auto& rendering = Rendering::Of(app);
    rendering.set_forceEveryFrame(state.range(0) == 1);
    app.RunFrame(1.0f / 60);

    // One long stroke circling inside the sky, a step of 0.06 units a frame.
    auto touch = [&](InputEventType type, float angle) {
        Vector3 w{-1.5f + 2.2f * std::cos(angle), 3.2f + 0.9f * std::sin(angle), 0};
        Vector3 sp = camera->WorldToScreenPoint(w);
        InputEvent e;
        e.type = type;
        e.device = PointerDevice::Touch;
        e.position = {sp.x, sp.y};
        InputQueue::Main().Push(e);
    };
    touch(InputEventType::PointerDown, 0);
    app.RunFrame(1.0f / 60);
    app.RunFrame(1.0f / 60);
    float angle = 0;
    uint64_t partial0 = rendering.partialCompositeCount(), all0 = rendering.compositeCount();
    for (auto _ : state) {
        angle += 0.04f;
        touch(InputEventType::PointerMove, angle);
        app.RunFrame(1.0f / 60);
    }
    state.counters["partial_composites"] = double(rendering.partialCompositeCount() - partial0);
    state.counters["composites"] = double(rendering.compositeCount() - all0);
}
BENCHMARK(BM_PaintFrameComposite)->Arg(0)->Arg(1)->ArgName("whole")->Unit(benchmark::kMillisecond);

}  // namespace
