// Animated coloring: a stamp stroke into the 2048 x 2048 page through the animated painter's real
// path (the pool moved by the tool controller, the paint camera drawing the stamps inside the
// rectangular mask) beside the free-coloring painter's stamp kernel drawing the same dabs (the
// same 64 px soft brush, colour and page, no clip on either side: a mask over the whole page
// here), in dabs per second and their ratio; and a mesh character wearing its painted page,
// playing "idle" at 1920 x 1080 on one core, in ms a frame (target 2 ms).

#include <cmath>
#include <filesystem>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "animated/paint/AnimatedPainterRig.h"
#include "coloring/painter/PaintShaders.h"
#include "engine/app/App.h"
#include "engine/image/ImageCodec.h"
#include "engine/platform/Files.h"
#include "engine/render/PaintWearingKernel.h"
#include "engine/render/RenderPass.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonJson.h"

namespace {

using namespace Engine;
using namespace Pigmo::Minigames::AnimatedColoring;

constexpr int kPage = 2048;
constexpr int kBrush = 64;
constexpr int kStampsPerFrame = 8;

TexturePtr SoftBrush(int size) {
    auto t = Texture::Create(size, size, TextureFormat::Alpha8, "Brush");
    float r = size * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float a = std::clamp((1.0f - std::hypot(x + 0.5f - r, y + 0.5f - r) / r) / 0.35f, 0.0f, 1.0f);
            t->row(y)[x] = uint8_t(a * 255);
        }
    return t;
}

// The dab centres, in page pixels, of one frame of a wave across the page.
float WaveX(int i) { return 200.0f + float(i % 1600); }
float WaveY(int i) { return 1024.0f + 400.0f * std::sin(float(i) * 0.01f); }

void BM_AnimatedStampDab(benchmark::State& state) {
    App app;
    PaintControllerAnimated* painter = nullptr;
    {
        App::BuildScope scope(app);
        Screen::SetResolution(192, 108);
        auto* camGo = GameObject::Create("Main Camera");
        auto* camera = camGo->AddComponent<Camera>();
        AnimatedPainterRigOptions o;
        o.drawArea = {10, 10};
        o.stampPool = kStampsPerFrame;
        painter = BuildAnimatedPainterRig(camera, o);
        auto palette = std::make_shared<PaletteConfig>();
        palette->Colors = {{Color(0.3f, 0.6f, 1, 1), nullptr}};
        auto brush = std::make_shared<PaintToolConfig>();
        brush->_palette = palette;
        brush->_move = true;
        brush->_repeatCount = kStampsPerFrame;
        brush->_repeatDist = 0.001f;
        brush->_minDist = 0;
        brush->_brushSprite = Sprite::Create(SoftBrush(kBrush), float(kPage) / 10.0f);  // 64 page px
        painter->_paintToolConfigs = {brush, brush, brush, brush, brush, brush};
        painter->Initialize({kPage, kPage}, 1);
        painter->SetPaintOffset({0.5f, 0.5f});
        painter->SetPaintSize({1, 1});
        painter->SetPaintScale(1);
    }
    app.RunFrame(1.0f / 60);
    PaintToolController* tools = painter->_paintToolController;
    Camera* paintCamera = painter->_paintCamera;
    // Page pixels to paint points: the view is 10 units for 2048 px, centred.
    auto point = [](float px, float py) { return Vector2{px / kPage * 10 - 5, py / kPage * 10 - 5}; };
    tools->SetPaintScale(1);
    tools->SetPaintOffset({0, 0});
    tools->BeginPaint(painter->_paintToolConfigs[0].get(), 1, point(WaveX(0), WaveY(0)));
    int i = 0;
    int64_t dabs = 0;
    for (auto _ : state) {
        i += kStampsPerFrame;
        tools->Paint(point(WaveX(i), WaveY(i)));
        paintCamera->Render();
        dabs += kStampsPerFrame;
    }
    tools->EndPaint();
    state.SetItemsProcessed(dabs);
    state.counters["dabs/s"] = benchmark::Counter(double(dabs), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AnimatedStampDab)->Name("BM_AnimatedStampDab/64")->Unit(benchmark::kMicrosecond)->UseRealTime();

// The same dabs through the free-coloring painter's stamp kernel, drawn straight into the page.
void BM_FreePainterStampDab(benchmark::State& state) {
    Pigmo::Minigames::Coloring::RegisterPaintShaders();
    auto canvas = RenderTexture::Create(kPage, kPage, 0, "Canvas");
    canvas->Fill({255, 255, 255, 0});
    auto stamp = Material::Create("Paint/Stamp");
    MaterialPropertyBlock block;
    block.SetTexture("_MainTex", SoftBrush(kBrush));
    RenderPass pass(*canvas, nullptr, Matrix4x4::identity());
    int i = 0;
    int64_t dabs = 0;
    for (auto _ : state) {
        for (int k = 0; k < kStampsPerFrame; ++k, ++i) {
            float cx = WaveX(i), cy = WaveY(i), h = kBrush * 0.5f;
            RasterVertex v[4] = {{{cx - h, cy - h}, {0, 0}, Color(0.3f, 0.6f, 1, 1)},
                                 {{cx + h, cy - h}, {1, 0}, Color(0.3f, 0.6f, 1, 1)},
                                 {{cx + h, cy + h}, {1, 1}, Color(0.3f, 0.6f, 1, 1)},
                                 {{cx - h, cy + h}, {0, 1}, Color(0.3f, 0.6f, 1, 1)}};
            DrawState st;
            st.material = stamp.get();
            st.block = &block;
            pass.DrawConvex(v, 4, st);
        }
        dabs += kStampsPerFrame;
    }
    benchmark::DoNotOptimize(canvas->data());
    state.SetItemsProcessed(dabs);
    state.counters["dabs/s"] = benchmark::Counter(double(dabs), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FreePainterStampDab)->Name("BM_FreePainterStampDab/64")->Unit(benchmark::kMicrosecond)->UseRealTime();

std::shared_ptr<SkeletonDataAsset> LoadCharacter(const std::string& name) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(PIGMO_BENCH_DATA_DIR) / "content/animated/characters";
    auto pageBytes = Files::ReadAllBytes(dir / (name + "_page.png"));
    auto page = Texture::FromImage(ImageCodec::DecodePng(pageBytes.data(), pageBytes.size()), name + "_page");
    page->set_filterMode(FilterMode::Bilinear);
    auto atlas = SkeletonJson::ReadAtlas(nlohmann::json::parse(Files::ReadAllText(dir / (name + "_atlas.json"))),
                                         [page](const nlohmann::json&) { return page; });
    auto asset = std::make_shared<SkeletonDataAsset>();
    asset->data = SkeletonJson::ReadSkeleton(nlohmann::json::parse(Files::ReadAllText(dir / (name + ".json"))),
                                             [atlas](const nlohmann::json&) { return atlas; });
    return asset;
}

// The bear alive at the scene's scale, wearing a painted page, one frame: its animation step, its
// mesh and the screen camera's draw at 1920 x 1080.
void BM_AliveCharacterFrame(benchmark::State& state) {
    App app;
    Camera* camera = nullptr;
    SkeletonAnimation* skeleton = nullptr;
    {
        App::BuildScope scope(app);
        Screen::SetResolution(1920, 1080);
        auto* camGo = GameObject::Create("Main Camera");
        camGo->transform()->set_position({0, 0, -10});
        camera = camGo->AddComponent<Camera>();
        camera->set_orthographicSize(5.4f);
        auto data = LoadCharacter("Bear");
        auto* go = GameObject::Create("Skeleton");
        go->transform()->set_localPosition({0, -3.6f, 0});
        go->transform()->set_localScale({2.6f, 2.6f, 2.6f});
        skeleton = go->AddComponent<SkeletonAnimation>();
        skeleton->skeletonDataAsset = data;
        skeleton->startingAnimation = "idle";
        skeleton->Initialize(true);
        const auto& pageTexture = data->PrimaryMaterial()->mainTexture();
        auto paint = RenderTexture::Create(pageTexture->width(), pageTexture->height(), 0, "PaintTexture");
        for (int y = 0; y < paint->height(); ++y)
            for (int x = 0; x < paint->width(); ++x)
                paint->SetPixel32(x, y, Color32{uint8_t(x), uint8_t(y), 180, 255});
        auto wearing = Material::Create(std::string(PaintWearingKernel::Name));
        wearing->set_mainTexture(paint);
        wearing->SetTexture(PaintWearingKernel::kAlphaTex, pageTexture);
        skeleton->CustomMaterialOverride().Add(data->PrimaryMaterial(), wearing);
    }
    for (auto _ : state) {
        skeleton->Update(1.0f / 60);
        skeleton->RebuildMeshNow();
        camera->Render();
    }
    benchmark::DoNotOptimize(camera->activeTarget().data());
    state.counters["target_ms"] = 2;
}
BENCHMARK(BM_AliveCharacterFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
