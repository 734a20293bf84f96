/*
 * Builds the menu scene in code, starts the app on it and turns taps, typing and screenshots into
 * short helpers for the window tests. The constructor puts the screen, platform, URL opener, audio
 * backend and language in place before the app object and scene exist, then looks up the windows
 * and controllers that tests use. Input helpers push events into the queue and run frames so that
 * the app handles them. The destructor undoes the opener and the resolution.
 */
#include "tests/shell/ui/windows/GrownUpWindowsFixture.h"

#include "engine/assets/AssetSystem.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "shell/ui/windows/WindowTemplate.h"
#include "shell/ui/windows/parental/ParentalWindow.h"
#include "shell/ui/windows/rateus/RateUsWindowTemplate.h"
#include "shell/ui/windows/settings/SettingsWindowTemplate.h"
#include "shell/utils/UiBuild.h"
#include "tests/shell/support/ShellTestSupport.h"

namespace GrownUpWindows {

using namespace Engine;
using namespace Pigmo::Utils::UiBuild;

namespace {
void BuildScene(Scene&) {
    auto* cam = GameObject::Create("Main Camera");
    cam->set_tag("MainCamera");
    cam->transform()->set_position({0, 0, -10});
    auto* camera = cam->AddComponent<Camera>();
    camera->set_orthographicSize(5.4f);
    camera->set_backgroundColor(Color(0.55f, 0.82f, 1, 1));
    auto* canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<Engine::UI::RectTransform>();
    canvasObject->AddComponent<Engine::UI::Canvas>();
    Transform* root = canvasObject->transform();
    AddImage("Grass", root, {0, -430}, {1920, 220}, Color(0.5f, 0.82f, 0.4f, 1));
    auto* gear = Pigmo::UI::Windows::AddTextButton("Gear", root, {820, 410}, {150, 150},
                                                   Color(0.45f, 0.5f, 0.6f, 1), "⚙", 90);
    auto* music = GameObject::Create("Music")->AddComponent<Pigmo::Controllers::Audio::MusicPlayer>();
    music->_music = Resources::Load<Tavo::Audio::AudioConfig>("audio/MusicMenu");
    // The settings window takes the music player, so the player is made first; the gear's listener
    // in turn captures the finished window.
    auto* settings = Pigmo::UI::Windows::Settings::BuildSettingsWindow(root, music);
    gear->onClick.AddListener([settings] { settings->TryShowSettingsWindow(); });
    Pigmo::UI::Windows::RateUs::BuildRateUsWindow(root);
}
}  // namespace

GrownUpWindowsTest::GrownUpWindowsTest() {
    bool writing = std::getenv("PIGMO_SCREENSHOT_DIR") != nullptr;
    // Both sizes are 16:9, so the layout keeps its proportions; the larger one is used only when
    // frames are written to disk.
    Screen::SetResolution(writing ? 960 : 480, writing ? 540 : 270);
    Random::InitState(5);
    Platform::SetCurrentPlatform(RuntimePlatform::LinuxPlayer);
    Platform::SetUrlOpenerForTests([this](const std::string& url) { opened.push_back(url); });
    // The audio system takes ownership, and the raw pointer is kept to read the recorded calls.
    // Setting the backend before the scene loads means the menu music's first start is recorded
    // too.
    auto b = std::make_unique<NullAudioBackend>();
    backend = b.get();
    AudioSystem::Current().SetBackend(std::move(b));
    Localization::LocalizationManager::Of(app).LoadFrom(Platform::ContentPath() / "localization");
    Localization::LocalizationManager::Of(app).SetCurrentLanguage("English");
    Pigmo::Controllers::BuildAppObject(app);
    RegisterScene(kScene, BuildScene);
    app.LoadScene(kScene);
    Frames(3);
    // The argument true includes inactive objects, which matters because windows such as the
    // settings start out hidden.
    settings = app.FindObjectOfType<Pigmo::UI::Windows::Settings::SettingsWindow>(true);
    rateUs = app.FindObjectOfType<Pigmo::UI::Windows::RateUs::RateUsWindow>(true);
    feedback = app.FindObjectOfType<Pigmo::UI::Windows::FeedbackWindow>(true);
    saves = app.FindObjectOfType<Pigmo::Controllers::Saves::SavesController>(true);
    audio = app.FindObjectOfType<Pigmo::Controllers::Audio::TavoAudioController>(true);
    windows = app.FindObjectOfType<Pigmo::Controllers::Windows::WindowsController>(true);
}

GrownUpWindowsTest::~GrownUpWindowsTest() {
    // The opener captured this fixture, so it has to be dropped before the fixture is gone.
    Platform::SetUrlOpenerForTests({});
    Screen::SetResolution(Screen::DefaultWidth, Screen::DefaultHeight);
}

// Draws the screen afresh and returns the image in every case; the PNG is written only when the
// directory variable is set.
Image GrownUpWindowsTest::Shot(const std::string& name) {
    Rendering::Of(app).CompositeScreen(true);
    auto image = Screenshot::CaptureScreen();
    if (const char* dir = std::getenv("PIGMO_SCREENSHOT_DIR"))
        Screenshot::WritePng(image, std::filesystem::path(dir) / (name + ".png"));
    return image;
}

// Press and release fall in separate frames at the same point, computed once before the press. A
// tap takes three frames in all, so callers add more only for what follows it.
void GrownUpWindowsTest::Tap(const Component* c) {
    auto p = ShellTestSupport::UiTestPoint(c);
    TestSupport::PushTouch(InputEventType::PointerDown, p);
    Frames(1);
    TestSupport::PushTouch(InputEventType::PointerUp, p);
    Frames(2);
}

// The tap gives the field focus first; the whole string then arrives as a single text event.
void GrownUpWindowsTest::Type(Engine::UI::InputField* field, const std::string& text) {
    Tap(field);
    InputEvent e;
    e.type = InputEventType::Text;
    e.text = text;
    InputQueue::Main().Push(e);
    Frames(2);
}

// A failed ASSERT leaves only this helper, and the calling test carries on. The gate is answered
// by label: for 3 and 4 it taps the button reading 7.
void GrownUpWindowsTest::OpenSettings() {
    Tap(Find<Engine::UI::Button>("Gear"));
    Frames(20);
    auto* gate = app.FindObjectOfType<Pigmo::UI::Windows::Parental::ParentalWindow>(true);
    ASSERT_TRUE(gate && gate->IsShowed());
    std::string sum = std::to_string(gate->firstNumber() + gate->secondNumber());
    for (auto& b : gate->buttons())
        if (b->gameObject()->GetComponentInChildren<Engine::UI::Text>(true)->text() == sum) {
            Tap(b.get());
            break;
        }
    Frames(40);
    ASSERT_TRUE(settings->IsShowed());
}

// Joins the recorded calls with commas and empties the list, so each result covers only what
// happened since the previous call.
std::string GrownUpWindowsTest::Calls() {
    std::string s;
    for (auto& c : backend->calls) s += (s.empty() ? "" : ",") + c;
    backend->calls.clear();
    return s;
}

}  // namespace GrownUpWindows
