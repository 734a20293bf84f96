// Sprite compositing: a full 1920 x 1080 alpha-blended sprite against a memcpy of the same
// frame (both in pixels per second), a bilinear rotated sprite for the slow path, a bilinear
// sprite drawn smaller, and one frame of 8 full-screen layers through a camera.

#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/app/App.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

namespace {

constexpr int W = 1920, H = 1080;

Engine::TexturePtr HalfTransparentFrame(Engine::FilterMode filter) {
    auto t = Engine::Texture::Create(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            t->SetPixel32(x, y, {uint8_t(x), uint8_t(y), uint8_t(x ^ y), uint8_t(64 + (x + y) % 128)});
    t->set_filterMode(filter);
    return t;
}

struct Scene {
    Engine::App app;
    Engine::Camera* camera;
    Engine::RenderTexturePtr target = Engine::RenderTexture::Create(W, H);
    explicit Scene(int layers, Engine::FilterMode filter, float rotation = 0, float pixelsPerUnit = 100) {
        auto* g = Engine::GameObject::Create("Camera");
        g->transform()->set_position({0, 0, -10});
        camera = g->AddComponent<Engine::Camera>();
        camera->set_orthographicSize(H / 200.0f);
        camera->set_targetTexture(target);
        camera->set_enabled(false);
        auto tex = HalfTransparentFrame(filter);
        for (int i = 0; i < layers; ++i) {
            auto* s = Engine::GameObject::Create("Layer");
            s->transform()->set_localEulerAngles({0, 0, rotation});
            auto* r = s->AddComponent<Engine::SpriteRenderer>();
            r->set_sprite(Engine::Sprite::Create(tex, pixelsPerUnit));
            r->set_sortingOrder(i);
        }
    }
};

void BM_MemcpyFrame(benchmark::State& state) {
    std::vector<uint8_t> a(size_t(W) * H * 4, 1), b(a.size());
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), a.size());
        benchmark::ClobberMemory();
    }
    state.counters["pixels/s"] =
        benchmark::Counter(double(W) * H, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_MemcpyFrame)->Unit(benchmark::kMillisecond);

// One full-frame sprite, point sampled and unscaled, blended over the target (no clear).
void BM_BlendFullFrameSprite(benchmark::State& state) {
    Scene s(1, Engine::FilterMode::Point);
    s.camera->set_clearFlags(Engine::CameraClearFlags::Nothing);
    for (auto _ : state) s.camera->Render();
    state.counters["pixels/s"] =
        benchmark::Counter(double(W) * H, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_BlendFullFrameSprite)->Unit(benchmark::kMillisecond);

// The general path: bilinear, slightly rotated.
void BM_BlendFullFrameSpriteBilinearRotated(benchmark::State& state) {
    Scene s(1, Engine::FilterMode::Bilinear, 1);
    s.camera->set_clearFlags(Engine::CameraClearFlags::Nothing);
    for (auto _ : state) s.camera->Render();
    state.counters["pixels/s"] =
        benchmark::Counter(double(W) * H, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_BlendFullFrameSpriteBilinearRotated)->Unit(benchmark::kMillisecond);

// A level sprite drawn at two thirds of its size, bilinear: the menus' buttons on a 1280 x 720
// screen. Pixels per second of the screen.
void BM_BlendSpriteBilinearShrunk(benchmark::State& state) {
    Scene s(1, Engine::FilterMode::Bilinear, 0, 150);
    s.camera->set_clearFlags(Engine::CameraClearFlags::Nothing);
    for (auto _ : state) s.camera->Render();
    state.counters["pixels/s"] =
        benchmark::Counter(double(W) * H * 4 / 9, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_BlendSpriteBilinearShrunk)->Unit(benchmark::kMillisecond);

// Clear plus 8 full-screen layers: the time of one composited frame.
void BM_CompositeEightLayers(benchmark::State& state) {
    Scene s(8, Engine::FilterMode::Point);
    for (auto _ : state) s.camera->Render();
    state.counters["pixels/s"] =
        benchmark::Counter(8.0 * W * H, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_CompositeEightLayers)->Unit(benchmark::kMillisecond);

}  // namespace
