/*
 * Builds a small scene with an orthographic camera, a music player given the "audio/MusicMenu"
 * config, and a component that paces the frames and later switches the sounds off. Registration
 * hands the builder to the scene registry under kAudioCheckScene. The switch goes through the
 * audio controller from the container, not through the music player, so it takes the same route as
 * a change of the sound setting.
 */
#include "app/AudioCheckScene.h"

#include <chrono>
#include <thread>

#include "engine/assets/AssetSystem.h"
#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "services/audio/AudioConfig.h"
#include "shell/controllers/audio/AudioControllerBase.h"
#include "shell/controllers/audio/MusicPlayer.h"

namespace Pigmo::App {

namespace {
using namespace Engine;

// Flips the sound switch off after `_muteAfter` seconds of real time and keeps frames at real
// time, so the written mix shows the switch at a known moment.
class MuteAfter final : public Component {
public:
    float _muteAfter = 1;

    void Inject(DiContainer& container) override {
        // May come back empty; Update tests it before use, and the log line is written either way.
        _audio = container.TryResolve<Pigmo::Controllers::Audio::AudioControllerBase>();
    }
    void Start() override { _start = _last = std::chrono::steady_clock::now(); }
    void Update() override {
        // Tops a short frame up to 16 ms: after 5 ms of work it sleeps 11, while a frame that
        // already took 20 does not sleep. The clock is read again afterwards so the sleep counts
        // towards the mute time.
        auto now = std::chrono::steady_clock::now();
        auto frame = std::chrono::milliseconds(16);
        if (now - _last < frame) std::this_thread::sleep_for(frame - (now - _last));
        _last = std::chrono::steady_clock::now();
        if (_muted || std::chrono::duration<float>(_last - _start).count() < _muteAfter) return;
        _muted = true;
        if (auto* audio = _audio.get()) audio->EnableSounds(false);
        Log::Info("[AudioCheck] sounds off");
    }

private:
    Ref<Pigmo::Controllers::Audio::AudioControllerBase> _audio;
    std::chrono::steady_clock::time_point _start, _last;
    bool _muted = false;
};

void BuildAudioCheck(Scene&) {
    auto* cam = GameObject::Create("Main Camera");
    cam->set_tag("MainCamera");
    cam->transform()->set_position({0, 0, -10});
    cam->AddComponent<Camera>()->set_orthographicSize(5.4f);
    auto* music = GameObject::Create("Music")->AddComponent<Pigmo::Controllers::Audio::MusicPlayer>();
    music->_music = Resources::Load<Tavo::Audio::AudioConfig>("audio/MusicMenu");
    GameObject::Create("Switch")->AddComponent<MuteAfter>();
}

}  // namespace

void RegisterAudioCheckScene() { SceneRegistry::Register(kAudioCheckScene, BuildAudioCheck); }

}  // namespace Pigmo::App
