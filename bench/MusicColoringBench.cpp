// Music coloring: the time from a child's tap on the picture to the first sample of the color's
// instrument reaching the audio device's callback, through the whole game path (touch, stroke
// start, the painter's instrument choice, the game's sound service, the audio source and the
// SDL mixer) on SDL's timer-driven "dummy" device as the game opens it (44.1 kHz, 1024-frame
// chunks, so a chunk every 23.2 ms). The callback is watched with the mixer's post-mix hook. The
// figures printed are milliseconds from the tap to the first chunk holding a non-silent sample;
// goal: under 20 ms on average.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>
#include <benchmark/benchmark.h>

#include "coloring/musiccoloring/PaintControllerMusic.h"
#include "coloring/painter/PainterRig.h"
#include "engine/app/App.h"
#include "engine/assets/AssetSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/InputEvent.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/sdl/SdlAudioBackend.h"
#include "services/audio/AudioAssets.h"
#include "services/audio/AudioConfig.h"
#include "shell/configs/common/AudioConfigCollection.h"
#include "shell/controllers/audio/TavoAudioController.h"

namespace {

using namespace Engine;
using namespace Pigmo::Minigames;
using Clock = std::chrono::steady_clock;

std::atomic<int64_t> g_firstSound{0};  // steady-clock ticks of the first non-silent chunk

void PostMix(void*, Uint8* stream, int len) {
    if (g_firstSound.load(std::memory_order_relaxed) != 0) return;
    auto* s = reinterpret_cast<const int16_t*>(stream);
    for (int i = 0; i < len / 2; ++i)
        if (s[i] != 0) {
            g_firstSound.store(Clock::now().time_since_epoch().count(), std::memory_order_relaxed);
            return;
        }
}

void Touch(InputEventType type, Vector2 world) {
    InputEvent e;
    e.type = type;
    e.device = PointerDevice::Touch;
    e.position = {96 + world.x * 10, 54 + world.y * 10};
    InputQueue::Main().Push(e);
}

void BM_MusicTapToFirstSample(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    App app;
    std::optional<App::BuildScope> scope(std::in_place, app);
    auto device = SdlAudioBackend::Open();
    if (!device) {
        state.SkipWithError("no audio device");
        return;
    }
    Mix_SetPostMix(PostMix, nullptr);
    AudioSystem::Current().SetBackend(std::move(device));
    Screen::SetResolution(192, 108);
    Tavo::Audio::RegisterAudioAssetTypes();
    Pigmo::Configs::Common::AudioConfigCollection::Register();
    auto* audioRoot = GameObject::Create("Audio");
    auto* audio = Pigmo::Controllers::Audio::TavoAudioController::Build(audioRoot->transform());
    app.container().Bind<Pigmo::Controllers::Audio::AudioControllerBase>(audio);

    auto* camGo = GameObject::Create("Main Camera");
    camGo->set_tag("MainCamera");
    camGo->transform()->set_position({0, 0, -10});
    auto* camera = camGo->AddComponent<Camera>();
    camera->set_orthographicSize(5.4f);
    auto* painter = GameObject::Create("Painter")->AddComponent<MusicColoring::PaintControllerMusic>();
    Coloring::PainterRigOptions o;
    o.paintSize = {16, 8};
    o.textureSize = {256, 128};
    o.previewTextureSize = {64, 32};
    Coloring::RigPainter(painter, camera, o);
    auto colors = std::make_shared<Coloring::ColorCollection>();
    colors->_colors.assign(8, Color{1, 0.3f, 0.3f, 1});
    Coloring::ToolOptions brush;
    brush._move = true;
    brush._brushSprite =
        Sprite::Create(Texture::FromPixels(8, 8, std::vector<Color32>(64, Color32{255, 255, 255, 255})), 8);
    brush.colorCollection = colors;
    painter->_toolOptions = {brush};
    auto level = std::make_shared<MusicColoring::MusicColoringLevelConfig>();
    level->_textureRLEAsset = std::make_shared<Coloring::TextureRLEAsset>(Coloring::TextureRLEAsset::Load(
        std::filesystem::path(PIGMO_BENCH_DATA_DIR) / "content/coloring/fillmaps/Fish.json"));
    level->_instrumentSoundsCollection =
        Resources::Load<Pigmo::Configs::Common::AudioConfigCollection>("coloring/music/Instruments");
    scope.reset();
    painter->Initialize(level);
    painter->Load("");
    auto run = painter->Run();
    app.RunFrame(1.0f / 60);
    // The first touch after the level opens only wakes the input; it is not a child's tap.
    Touch(InputEventType::PointerDown, {-4, 0});
    app.RunFrame(1.0f / 60);
    Touch(InputEventType::PointerUp, {-4, 0});
    app.RunFrame(1.0f / 60);

    std::vector<double> all;
    double total = 0, worst = 0;
    int64_t n = 0, color = 0;
    for (auto _ : state) {
        state.PauseTiming();
        painter->SetColorIndex(int(++color % 8));  // a new color: its first stroke plays
        audio->StopAsync();
        app.RunFrame(1.0f / 60);
        SDL_Delay(30);  // the cut instrument's last chunk has gone
        g_firstSound.store(0);
        state.ResumeTiming();
        auto tap = Clock::now();
        Touch(InputEventType::PointerDown, {-4, 0});
        app.RunFrame(1.0f / 60);
        while (g_firstSound.load() == 0 && Clock::now() - tap < std::chrono::milliseconds(500)) SDL_Delay(0);
        state.PauseTiming();
        double ms = std::chrono::duration<double, std::milli>(
                        Clock::time_point(Clock::duration(g_firstSound.load())) - tap)
                        .count();
        if (g_firstSound.load() == 0) ms = 500;
        all.push_back(ms);
        total += ms;
        worst = std::max(worst, ms);
        ++n;
        Touch(InputEventType::PointerUp, {-4, 0});
        app.RunFrame(1.0f / 60);
        state.ResumeTiming();
    }
    state.counters["tap_to_first_sample_ms_mean"] = n ? total / double(n) : 0;
    state.counters["tap_to_first_sample_ms_worst"] = worst;
    std::sort(all.begin(), all.end());
    const double median = all.empty() ? 0 : all[all.size() / 2];
    state.counters["tap_to_first_sample_ms_median"] = median;
    std::printf(
        "music coloring: tap to the instrument's first sample in the audio callback: mean %.1f ms, "
        "median %.1f ms, worst %.1f ms over %lld taps (goal under 20 ms)\n",
        n ? total / double(n) : 0.0, median, worst, static_cast<long long>(n));
    Mix_SetPostMix(nullptr, nullptr);
    painter->FinishRun();
    AudioSystem::Current().SetBackend(std::make_unique<NullAudioBackend>());
}
BENCHMARK(BM_MusicTapToFirstSample)->Iterations(40)->Unit(benchmark::kMillisecond);

}  // namespace
