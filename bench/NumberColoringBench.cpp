// Coloring by numbers on a 2048 x 2048 canvas of a grid picture of 40 regions, 20 of each of two
// colors: moving the highlight when a color is chosen (one call takes the pattern off the 20
// regions of the old color, an instant fill each, and puts it on the 20 of the new one), and the
// frame in which a finger comes down on an open region of the chosen color and fills it.

#include <memory>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "coloring/maker/FillMapMaker.h"
#include "coloring/maker/LineArt.h"
#include "coloring/numbercoloring/PaintControllerNumber.h"
#include "coloring/painter/PainterRig.h"
#include "engine/app/App.h"
#include "engine/input/InputEvent.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace {

using namespace Pigmo::Minigames::Coloring;
using namespace Pigmo::Minigames::NumberColoring;
using namespace Engine;

// An even number of cells lets the two colors split equally: 8 x 5 = 40 regions, 20 of each.
constexpr int kSide = 2048, kColumns = 8, kRows = 5;
// Side of the square canvas in world units. The camera's half height of 5.4 shows 10.8 units, so
// the canvas fits with 0.6 to spare above and below.
constexpr float kPaint = 9.6f;

// Diagonal bands, 8 texels wide along either axis. Their period of 16 divides the 32 texel side,
// so the texture repeats without a seam. Both bands are white and differ only in alpha, 255
// against 90.
TexturePtr Stripes() {
    auto t = Texture::Create(32, 32, TextureFormat::RGBA32, "Stripes");
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            t->SetPixel32(x, y, ((x + y) / 8) % 2 ? Color32{255, 255, 255, 255} : Color32{255, 255, 255, 90});
    return t;
}

// The scene is built in the constructor in dependency order: camera, painter rigged to it, tools,
// level, then Initialize and Load. The tools and the level must be in place before Initialize.
struct NumberApp {
    App app;
    PaintControllerNumber* painter = nullptr;
    NumberApp() {
        App::BuildScope scope(app);
        Screen::SetResolution(192, 108);
        auto* camGo = GameObject::Create("Main Camera");
        camGo->set_tag("MainCamera");
        camGo->transform()->set_position({0, 0, -10});
        auto* camera = camGo->AddComponent<Camera>();
        camera->set_orthographicSize(5.4f);
        painter = GameObject::Create("Painter")->AddComponent<PaintControllerNumber>();
        PainterRigOptions o;
        o.paintSize = {kPaint, kPaint};
        o.textureSize = {kSide, kSide};
        o.previewTextureSize = {512, 512};
        RigPainter(painter, camera, o);

        // A grid of rectangles in the 100 x 100 design space, one region each.
        nlohmann::json art = {{"strokeWidth", 0.6}, {"shapes", nlohmann::json::array()}};
        // Cells are 12 wide and 19.2 high, which leaves a margin of 2 on each side of the design
        // space.
        const float cw = 96.0f / kColumns, ch = 96.0f / kRows;
        auto numbers = std::make_shared<NumbersTemplateAsset>();
        numbers->_colorCollection = std::make_shared<ColorCollection>();
        numbers->_colorCollection->_colors = {{1, 0.4f, 0.3f, 1}, {0.3f, 0.6f, 1, 1}};
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c) {
                float x0 = 2 + cw * float(c), y0 = 2 + ch * float(r);
                art["shapes"].push_back({{"rect", {x0, y0, x0 + cw, y0 + ch, 0}}});
                NumberMarker m;
                m.name = "Number" + std::to_string(r * kColumns + c);
                // Takes the cell's center from design space, where y grows downward from a corner,
                // to units centered on the canvas with y upward. The first cell's center (8, 11.6)
                // becomes (-4.032, 3.6864).
                m.x = (x0 + cw / 2) / 100 * kPaint - kPaint / 2;
                m.y = kPaint / 2 - (y0 + ch / 2) / 100 * kPaint;
                // With 8 columns the parity depends on the column alone, so colors alternate by
                // column: 4 columns of 5 cells for each.
                m.colorIndex = (r * kColumns + c) % 2;
                numbers->_markers.push_back(m);
            }
        // 4 pixels at 4 / 9.6 pixels per unit make a sprite 9.6 units wide, so one stamp spans the
        // whole canvas.
        auto fill = Sprite::Create(Texture::FromPixels(4, 4, std::vector<Color32>(16, {255, 255, 255, 255})),
                                   4 / kPaint);
        ToolOptions paint, unhighlight, highlight;
        // Settings common to the three tools; the lines after the loop change only what sets two
        // of them apart.
        for (ToolOptions* t : {&paint, &unhighlight, &highlight}) {
            t->_type = PaintTool::Fill;
            t->_once = true;
            t->_tile = true;
            t->_size = {kPaint, kPaint};
            t->_brushSprite = fill;
        }
        unhighlight._erase = true;
        highlight._type = PaintTool::Pattern;
        highlight.patternCollection = std::make_shared<TextureCollection>();
        highlight.patternCollection->_textures = {Stripes()};
        highlight._patternScale = {12, 12};
        painter->_toolOptions = {paint, unhighlight, highlight};
        auto level = std::make_shared<NumberColoringLevelConfig>();
        level->_textureRLEAsset = std::make_shared<TextureRLEAsset>(MakeFillMap(RenderLineArt(art, kSide), "Grid"));
        level->_numbersTemplateAsset = numbers;
        painter->Initialize(level);
        painter->Load("/nonexistent-number-bench");
        // One frame before any timing, so first-frame work stays out of the measurements.
        app.RunFrame(1.0f / 60);
    }
};

void BM_SetColorIndex(benchmark::State& state) {
    NumberApp p;
    App::BuildScope scope(p.app);
    // The reported count of 20 is a constant, so a grid that split otherwise must stop the run
    // here.
    if (p.painter->GetNumbersController()->GetMaskValues(0).size() != 20 ||
        p.painter->GetNumbersController()->GetMaskValues(1).size() != 20) {
        state.SkipWithError("the grid does not have 20 regions of each color");
        return;
    }
    // Flips between 1 and 0, so consecutive calls never ask for the same color. No frame runs in
    // the loop: only the call itself is timed.
    int next = 1;
    for (auto _ : state) {
        p.painter->SetColorIndex(next);
        next ^= 1;
    }
    state.counters["regions_per_color"] = 20;
    state.counters["target_ms"] = 10;
}
BENCHMARK(BM_SetColorIndex)->Name("BM_SetColorIndex/20regions")->Unit(benchmark::kMillisecond);

void BM_TapFill(benchmark::State& state) {
    NumberApp p;
    App::BuildScope scope(p.app);
    // Held in a local so that the promise lives through all the frames below.
    auto run = p.painter->Run();
    Transform* marker = p.painter->GetNumbersController()->GetNumberTransforms(0).front();
    // The tap lands on the center of the first color 0 cell, well away from the outlines.
    Vector3 screen = Camera::main()->WorldToScreenPoint(marker->position());
    auto push = [&](InputEventType type) {
        InputEvent e;
        e.type = type;
        e.device = PointerDevice::Touch;
        e.position = {screen.x, screen.y};
        InputQueue::Main().Push(e);
    };
    for (auto _ : state) {
        push(InputEventType::PointerDown);
        p.app.RunFrame(1.0f / 60);  // the region is filled in this frame
        // The release and the frame after it are untimed; they end this touch before the next one
        // goes down.
        state.PauseTiming();
        push(InputEventType::PointerUp);
        p.app.RunFrame(1.0f / 60);
        p.app.RunFrame(1.0f / 60);
        state.ResumeTiming();
    }
    // Looks the region up from the marker's position through the canvas UV and mask value, so a
    // tap that missed is reported as an error, not as a fast time.
    if (!p.painter->GetNumbersController()->GetNumberController(
            p.painter->GetMaskValue(p.painter->GetUVPos({marker->localPosition().x, marker->localPosition().y})))
             ->Filled())
        state.SkipWithError("the tap did not fill its region");
    state.counters["frame_budget_ms"] = 1000.0 / 60;
}
BENCHMARK(BM_TapFill)->Name("BM_TapFill/2048")->Unit(benchmark::kMillisecond);

}  // namespace
