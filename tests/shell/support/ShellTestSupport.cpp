/*
 * Sets up and tears down the scene that shell UI tests run in, and turns a UI element into a
 * screen position that can be tapped. The constructor sizes the screen before it creates the
 * camera, canvas and audio recorder, then binds the recorder in the container. A tap goes from the
 * element's world corners to a centre point, then into the input queue as touches that the
 * following frames consume. The destructor undoes the audio binding and the static screen size.
 */
#include "tests/shell/support/ShellTestSupport.h"

#include <cmath>

#include "core/asyncs/Continuation.h"
#include "engine/input/InputEvent.h"
#include "engine/render/Camera.h"
#include "tests/common/TestInput.h"

namespace ShellTestSupport {

UiTest::UiTest() {
    // A small screen keeps every frame's composite cheap; the canvas scales to it.
    Engine::Screen::SetResolution(480, 270);
    auto* cam = Engine::GameObject::Create("Main Camera");
    cam->set_tag("MainCamera");
    cam->transform()->set_position({0, 0, -10});
    cam->AddComponent<Engine::Camera>()->set_orthographicSize(5.4f);
    canvas = Engine::GameObject::Create("Canvas")->AddComponent<Engine::UI::Canvas>();
    audio = Engine::GameObject::Create("Audio")->AddComponent<RecordingAudioController>();
    app.container().Bind<Pigmo::Controllers::Audio::AudioControllerBase>(audio);
    app.container().Bind<Pigmo::Minigames::Components::ISoundPlayer, Pigmo::Controllers::Audio::AudioControllerBase>(audio);
}

UiTest::~UiTest() {
    app.container().Unbind<Pigmo::Controllers::Audio::AudioControllerBase>();
    Engine::Screen::SetResolution(Engine::Screen::DefaultWidth, Engine::Screen::DefaultHeight);
}

// Rounds up to whole frames: 0.51 s is 30.6, so 31 frames. The small subtraction keeps float error
// just above a whole number from adding a frame.
void UiTest::Seconds(float seconds) { Frames(int(std::ceil(seconds * 60 - 1e-3f))); }

Engine::Vector2 UiTest::ScreenPoint(const Engine::Component* element) { return UiTestPoint(element); }

Engine::Vector2 UiTestPoint(const Engine::Component* element) {
    Engine::UI::Canvas::ForceUpdateCanvases();
    // The element must sit on a RectTransform; the cast result is used unchecked.
    auto* rt = dynamic_cast<Engine::UI::RectTransform*>(element->transform());
    Engine::Vector3 corners[4];
    rt->GetWorldCorners(corners);
    // Corners 0 and 2 are diagonal opposites, so their average is the centre.
    Engine::Vector3 centre = (corners[0] + corners[2]) * 0.5f;
    // The overlay canvas works in screen pixels, origin at the lower left.
    return {centre.x, centre.y};
}

void UiTest::Tap(const Engine::Component* element) {
    auto point = ScreenPoint(element);
    TestSupport::PushTouch(Engine::InputEventType::PointerDown, point);
    // The press gets a frame of its own before the release is queued.
    Frames(1);
    TestSupport::PushTouch(Engine::InputEventType::PointerUp, point);
    Frames(2);
}

}  // namespace ShellTestSupport
