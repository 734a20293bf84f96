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
#include "tests/common/RecordingAudio.h"
#include "tests/common/TestApp.h"

namespace ShellTestSupport {

using RecordingAudioController = TestSupport::RecordingAudioController;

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
