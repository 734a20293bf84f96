// UI text: laying out and rasterising a two-line Cyrillic label (what a changed label costs once,
// with its glyphs already cached) against a frame that draws the same still label from its
// cached raster (what it costs in each composite).

#include <benchmark/benchmark.h>

#include "engine/app/App.h"
#include "engine/render/Rendering.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace {

struct LabelScene {
    Engine::App app;
    Engine::UI::Text* text = nullptr;
    LabelScene() {
        Engine::Screen::SetResolution(1280, 720);
        Engine::Rendering::Of(app).set_forceEveryFrame(true);
        auto* canvas = Engine::GameObject::Create("Canvas")->AddComponent<Engine::UI::Canvas>();
        auto* g = Engine::GameObject::Create("Label", canvas->transform());
        auto* rt = g->AddComponent<Engine::UI::RectTransform>();
        rt->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {900, 200});
        text = g->AddComponent<Engine::UI::Text>();
        text->set_fontSize(60);
        text->set_alignment(Engine::UI::TextAnchor::MiddleCenter);
        text->set_text("Раскрась картинку и собери всех зверей");
    }
};

void BM_TextRelayout(benchmark::State& state) {
    LabelScene s;
    s.app.RunFrame(1.0f / 60);
    if (!Engine::UI::Font::Default()) {
        state.SkipWithError("no default font");
        return;
    }
    int i = 0;
    for (auto _ : state) {
        // Alternate two equally long texts so every frame lays out and rasterises again.
        s.text->set_text((++i & 1) ? "Раскрась картинку и собери всех зверей"
                                   : "Раскрась картинку и собери всех птиц!");
        s.app.RunFrame(1.0f / 60);
    }
    state.counters["rasters"] = double(s.text->rasterCount());
}
BENCHMARK(BM_TextRelayout)->Unit(benchmark::kMicrosecond);

void BM_TextStillFrame(benchmark::State& state) {
    LabelScene s;
    s.app.RunFrame(1.0f / 60);
    int before = s.text->rasterCount();
    for (auto _ : state) s.app.RunFrame(1.0f / 60);
    state.counters["rasters"] = double(s.text->rasterCount() - before);
}
BENCHMARK(BM_TextStillFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
