#pragma once
// Shell fixtures: a small screen with one overlay canvas (1920 x 1080 reference units), a recording audio
// controller bound in the app container, taps through the input queue, and stepping by seconds.

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "shell/controllers/audio/AudioControllerBase.h"
#include "tests/common/TestApp.h"

namespace ShellTestSupport {

// Records what it is asked to play.
class RecordingAudioController : public Pigmo::Controllers::Audio::AudioControllerBase {
public:
    std::vector<std::string> played;
    void Play(const Pigmo::Controllers::Audio::AudioConfigPtr& config) override {
        played.push_back(config ? config->name() : "<none>");
    }
    std::shared_ptr<Tavo::Core::Asyncs::AsyncState> PlayAsync(
        const Pigmo::Controllers::Audio::AudioConfigPtr& config) override {
        Play(config);
        return Tavo::Core::Asyncs::AsyncState::Empty();
    }
    void Stop(const Pigmo::Controllers::Audio::AudioConfigPtr&) override {}
    void StopAsync() override {}
    void StopAsync(const Pigmo::Controllers::Audio::AudioConfigPtr&) override {}
    void Clear() override {}
    void EnableSounds(bool) override {}
};

// The screen point at the centre of a UI element.
Engine::Vector2 UiTestPoint(const Engine::Component* element);

class UiTest : public TestSupport::AppTest {
protected:
    UiTest();
    ~UiTest() override;

    // Runs frames of 1/60 s for about `seconds`.
    void Seconds(float seconds);
    // A tap (down, then up one frame later) at the centre of a UI element, then one more frame.
    void Tap(const Engine::Component* element);
    static Engine::Vector2 ScreenPoint(const Engine::Component* element);

    Engine::UI::Canvas* canvas = nullptr;
    RecordingAudioController* audio = nullptr;
};

}  // namespace ShellTestSupport
