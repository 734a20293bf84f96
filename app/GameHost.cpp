#include "app/GameHost.h"

#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>

#include <unistd.h>

#include "app/Autoplay.h"
#include "app/GameContent.h"
#include "coloring/fillmap/ColoringAssetTypes.h"
#include "components/help/HelpHandTemplate.h"
#include "core/app/BuildInfo.h"
#include "core/reachability/InternetReachability.h"
#include "engine/app/App.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/LateAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Files.h"
#include "engine/platform/FolderLock.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Rendering.h"
#include "engine/render/Screen.h"
#include "engine/render/Screenshot.h"
#include "engine/sdl/SdlAudioBackend.h"
#include "engine/sdl/SdlWindowHost.h"
#include "engine/skeleton/SkeletonJson.h"
#include "engine/ui/Canvas.h"
#include "services/analytics/mobilestats/MobileStatsAdapter.h"
#include "services/audio/AudioAssets.h"
#include "services/feedback/FeedbackHelpwellConfig.h"
#include "shell/installer/AppObject.h"
#include "shell/saves/PictureSaves.h"
#include "shell/utils/UiBuild.h"

namespace Pigmo::App {

namespace {
// The first-run scene once it exists; until then the loading controller brings up the menu from
// the transition scene.
constexpr const char* kFirstScene = "Scenes/Initialization";
constexpr int kStillFramesBeforeIdle = 30;
constexpr float kIdleFrameSeconds = 0.1f;
constexpr const char* kFirstVisitAutoplay = "autoplay/FirstVisit.txt";
// How long the pictures' last writes may hold the end of a run.
constexpr std::chrono::milliseconds kQuitSaveLimit{5000};

void RegisterScenes() { Pigmo::App::RegisterGameContent(); }

// A start-up that cannot go on still shows why, instead of a blank window.
void ShowStartupError(Engine::App& app, const std::string& message) {
    app.LoadScene("Scenes/StartupError", [message](Engine::Scene&) {
        auto* cam = Engine::GameObject::Create("Main Camera");
        cam->set_tag("MainCamera");
        cam->transform()->set_position({0, 0, -10});
        auto* camera = cam->AddComponent<Engine::Camera>();
        camera->set_orthographicSize(5.4f);
        camera->set_backgroundColor(Engine::Color(0.3f, 0.3f, 0.36f, 1));
        auto* canvas = Engine::GameObject::Create("Canvas")->AddComponent<Engine::UI::Canvas>();
        auto* label = Pigmo::Utils::UiBuild::AddLabel("Message", canvas->transform(), {0, 0}, {1700, 600},
                                                      "The game cannot start:\n" + message, 44,
                                                      Engine::Color(1, 1, 1, 1));
        label->set_horizontalOverflow(Engine::UI::HorizontalWrapMode::Wrap);
    });
}

// SIGINT and SIGTERM end the run after the frame in progress, headless or in a window.
volatile std::sig_atomic_t g_stopRequested = 0;
extern "C" void RequestStop(int) { g_stopRequested = 1; }
void InstallStopHandlers() {
    struct sigaction sa {};
    sa.sa_handler = RequestStop;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
}

// Text from outside (a script's line, a path) with control bytes and non-ASCII escaped as \xNN, so
// an error about a binary file never writes raw bytes to the terminal. Newlines stay.
std::string Printable(const std::string& text) {
    std::string out;
    for (unsigned char ch : text) {
        if ((ch >= 0x20 && ch < 0x7f) || ch == '\n') {
            out += char(ch);
        } else {
            static const char* hex = "0123456789abcdef";
            out += "\\x";
            out += hex[ch >> 4];
            out += hex[ch & 15];
        }
    }
    return out;
}

// What the command line names is checked before anything opens; false after printing why.
bool CheckArguments(const CommandLine& cmd) {
    if ((cmd.sceneGiven || !cmd.scene.empty()) && !Engine::SceneRegistry::Contains(cmd.scene)) {
        std::string known;
        for (auto& a : Engine::SceneRegistry::Addresses()) known += "  " + a + "\n";
        std::fprintf(stderr, "pigmo: no scene is registered at '%s'; the known scenes are:\n%s",
                     Printable(cmd.scene).c_str(), known.c_str());
        return false;
    }
    if (!cmd.screenshotDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(cmd.screenshotDir, ec);
        if (ec || !std::filesystem::is_directory(cmd.screenshotDir, ec) ||
            ::access(cmd.screenshotDir.c_str(), W_OK) != 0) {
            std::fprintf(stderr, "pigmo: cannot write screenshots to '%s'\n",
                         Printable(cmd.screenshotDir).c_str());
            return false;
        }
    }
    return true;
}

// Where the autoplay's screenshots go unless --screenshot-dir names a folder.
std::filesystem::path DefaultAutoplayShots() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    auto home = Engine::Platform::HomeFolder();
    std::filesystem::path base = cache && *cache ? cache : home ? *home / ".cache" : ".";
    return base / "pigmo" / "autoplay";
}

bool DisplayAvailable() {
    const char* d = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (d && *d) || (w && *w);
}

// Writes "NNN-<name>.png" screenshots into a folder, numbered in the order taken.
class ScreenshotWriter {
public:
    explicit ScreenshotWriter(std::filesystem::path dir) : _dir(std::move(dir)) {}
    void Take(std::string name) {
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '-' && ch != '_') ch = '_';
        char prefix[16];
        std::snprintf(prefix, sizeof prefix, "%03d-", ++_count);
        auto path = _dir / (prefix + name + ".png");
        try {
            Engine::Screenshot::WritePng(Engine::Screenshot::CaptureScreen(), path);
            Engine::Log::Info("[Host] screenshot " + path.string());
        } catch (const std::exception& e) {
            Engine::Log::Error(std::string("[Host] screenshot ") + path.string() + " failed: " + e.what());
            ++_failures;
        }
    }
    int failures() const { return _failures; }

private:
    int _failures = 0;
    std::filesystem::path _dir;
    int _count = 0;
};
// With PIGMO_TIMINGS set, a window run prints what a user feels: milliseconds from launch
// (PIGMO_LAUNCH_NS, the launcher's CLOCK_REALTIME, else the start of main) to the first frame and
// to the first screen past the splash, and from each finger move to the frame that shows it.
class TimingTrace {
public:
    TimingTrace(Engine::App& app, Engine::SdlWindowHost& window) {
        const char* launch = std::getenv("PIGMO_LAUNCH_NS");
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        double nowMs = double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
        double launchMs = launch && *launch ? double(std::strtoll(launch, nullptr, 10)) / 1e6 : nowMs;
        _startOffset = nowMs - launchMs;
        _start = std::chrono::steady_clock::now();
        app.sceneLoaded.Subscribe([this](Engine::Scene& s) {
            if (s.name() != "Scenes/Initialization" && s.name() != Pigmo::Controllers::kTransitionScene)
                _usableScene = true;
        });
        window.onPresented = [this](double inputMs) {
            if (!_firstShown) Print("first-frame", Since()), _firstShown = true;
            if (_usableScene && !_usableShown) Print("usable", Since()), _usableShown = true;
            if (inputMs >= 0) Print("ink", inputMs);
        };
    }

private:
    double Since() const {
        return _startOffset +
               std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - _start).count();
    }
    static void Print(const char* what, double ms) {
        std::printf("pigmo: timing %s %.1f ms\n", what, ms);
        std::fflush(stdout);
    }
    double _startOffset = 0;
    std::chrono::steady_clock::time_point _start;
    bool _firstShown = false, _usableScene = false, _usableShown = false;
};
}  // namespace

int RunGame(const CommandLine& cmd) {
    if (!cmd.dataDir.empty()) Engine::Platform::SetPersistentDataPath(cmd.dataDir);
    if (!cmd.contentDir.empty()) Engine::Platform::SetContentPath(cmd.contentDir);
    RegisterScenes();
    Engine::SkeletonJson::RegisterAssetTypes();
    if (!CheckArguments(cmd)) return 2;
    // A bad script stops the run before it starts: a test driving it must not pass by accident.
    std::unique_ptr<Engine::ScriptedInput> script;
    if (!cmd.inputScript.empty()) {
        try {
            script = std::make_unique<Engine::ScriptedInput>(Engine::ScriptedInput::Load(cmd.inputScript));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "pigmo: %s\n", Printable(e.what()).c_str());
            return 2;
        }
    }
    bool headless = cmd.headless || !DisplayAvailable();
    // Headless with nothing else to play, the game plays a child's first visit.
    std::unique_ptr<Autoplay> autoplay;
    std::string autoplayPath = cmd.autoplay;
    if (autoplayPath.empty() && headless && !cmd.sceneGiven && cmd.scene.empty() && cmd.inputScript.empty())
        autoplayPath = (Engine::Platform::ContentPath() / kFirstVisitAutoplay).string();
    std::string screenshotDir = cmd.screenshotDir;
    if (!autoplayPath.empty()) {
        try {
            autoplay = std::make_unique<Autoplay>(Autoplay::Load(autoplayPath));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "pigmo: %s\n", Printable(e.what()).c_str());
            return 2;
        }
        if (screenshotDir.empty()) {
            screenshotDir = DefaultAutoplayShots().string();
            std::error_code ec;
            std::filesystem::create_directories(screenshotDir, ec);
        }
        std::printf("pigmo: autoplay %s, screenshots in %s\n", autoplayPath.c_str(), screenshotDir.c_str());
        std::fflush(stdout);
    }
    // One game per data folder: a second one would overwrite the first's records with its own.
    // Held until the process ends; nothing in the folder is touched before it is held.
    Engine::FolderLock dataLock;
    std::string lockError;
    const auto dataFolder = Engine::Platform::PersistentDataPath();
    switch (dataLock.Acquire(dataFolder, lockError)) {
        case Engine::FolderLock::Result::Held:
            break;
        case Engine::FolderLock::Result::HeldElsewhere:
            std::fprintf(stderr, "pigmo: the game is already running with the data folder %s\n",
                         Printable(dataFolder.string()).c_str());
            return 3;
        case Engine::FolderLock::Result::Unavailable:
            // A read-only folder still plays; its saves fail and say so.
            Engine::Log::Warning("[Host] " + lockError + "; running without the data folder's lock");
            break;
    }
    // Temporary files of writes cut short by a kill (this game's own) are cleared away.
    for (const auto& folder : {Engine::Platform::PersistentDataPath(), std::filesystem::path(screenshotDir)})
        if (!folder.empty())
            if (size_t n = Engine::Files::RemoveStaleTemporaries(folder))
                Engine::Log::Info("[Host] removed " + std::to_string(n) + " stale temporary files in " +
                                  folder.string());
    InstallStopHandlers();
    Tavo::Audio::RegisterAudioAssetTypes();
    Tavo::Analytics::MobileStats::RegisterAnalyticsAssetTypes();
    Tavo::Helpwell::FeedbackHelpwellConfig::RegisterAssetTypes();
    Tavo::Core::CheckInternetConfig::RegisterAssetTypes();
    Tavo::Core::App::BuildInfo::RegisterAssetTypes();
    Pigmo::Minigames::Coloring::RegisterColoringAssetTypes();
    Pigmo::Minigames::Components::RegisterHelpHandTemplate();
    Engine::App app;
    Engine::Screen::SetResolution(cmd.width, cmd.height);
    auto& rendering = Engine::Rendering::Of(app);

    std::unique_ptr<Engine::SdlWindowHost> window;
    if (!headless) {
        try {
            window = std::make_unique<Engine::SdlWindowHost>("pigmo", cmd.width, cmd.height);
            rendering.set_presenter(window.get());
        } catch (const std::exception& e) {
            Engine::Log::Warning(std::string("[Host] ") + e.what() + "; running headless");
            headless = true;
        }
    }

    if (!window) rendering.set_screenOnDemand(true);
    std::unique_ptr<TimingTrace> timings;
    if (window && std::getenv("PIGMO_TIMINGS")) timings = std::make_unique<TimingTrace>(app, *window);

    // Sound through SDL when a device opens (SDL_AUDIODRIVER chooses the driver); silent otherwise.
    // A window's device opens beside the first frames, which do not wait for it (music may start
    // a moment late); a headless run opens it at once, so its sound is the same every run.
    auto soundReport = [](bool on) { Engine::Log::Info(on ? "[Host] sound on" : "[Host] sound off"); };
    struct AudioOpenWait {
        // Before the window closes SDL's video: an open still running is waited for first.
        ~AudioOpenWait() {
            if (auto* late =
                    dynamic_cast<Engine::LateAudioBackend*>(&Engine::AudioSystem::Current().backend()))
                late->WaitForOpen();
        }
    };
    std::optional<AudioOpenWait> audioOpenWait;
    if (window) {
        Engine::AudioSystem::Current().SetBackend(Engine::SdlAudioBackend::OpenLater(soundReport));
        audioOpenWait.emplace();
    } else if (auto audio = Engine::SdlAudioBackend::Open()) {
        Engine::AudioSystem::Current().SetBackend(std::move(audio));
        soundReport(true);
    } else {
        soundReport(false);
    }

    std::unique_ptr<ScreenshotWriter> shots;
    std::string pendingShot;
    if (!screenshotDir.empty()) {
        shots = std::make_unique<ScreenshotWriter>(screenshotDir);
        // The autoplay takes its own screenshots, one a step.
        if (!autoplay) app.sceneLoaded.Subscribe([&](Engine::Scene& s) { pendingShot = s.name(); });
    }
    Autoplay::Hooks autoplayHooks;
    if (autoplay) {
        app.sceneLoaded.Subscribe([](Engine::Scene& s) {
            std::printf("pigmo: scene %s\n", s.name().c_str());
            std::fflush(stdout);
        });
        autoplayHooks.shot = [&](const std::string& name) { pendingShot = name; };
        autoplayHooks.say = [](const std::string& text) {
            std::printf("pigmo: %s\n", text.c_str());
            std::fflush(stdout);
        };
    }

    double scriptTime = 0;

    // The game: the app-wide object, then the first scene, before the first frame. A scene named
    // on the command line opens instead (the picture showcase and the engine's test scenes).
    int frames = cmd.frames.value_or(headless && !autoplay ? 600 : -1);
    bool started = true;
    try {
        Pigmo::Controllers::BuildAppObject(app);
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("[Host] ") + e.what());
        std::fprintf(stderr, "pigmo: the game cannot start: %s\n", Printable(e.what()).c_str());
        ShowStartupError(app, e.what());
        started = false;
        // Nothing to play: a window shows why until it is closed; headless, a few frames show it
        // (the exit screenshot) and the run ends.
        autoplay.reset();
        if (headless && !cmd.frames) frames = 3;
    }
    if (started) {
        if (cmd.sceneGiven || !cmd.scene.empty())
            app.LoadScene(cmd.scene);
        else if (Engine::SceneRegistry::Contains(kFirstScene))
            app.LoadScene(kFirstScene);
        else
            app.LoadScene(Pigmo::Controllers::kTransitionScene);
    }

    const float fixedDt = 1.0f / 60.0f;
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    int ran = 0;
    uint64_t lastComposites = 0;
    int stillFrames = 0;
    for (; frames < 0 || ran < frames; ++ran) {
        float dt = fixedDt;
        bool closing = false;
        auto& settings = Engine::Application::Of(app);
        if (window) {
            // Input that came with the close request still gets its frame.
            closing = !window->PumpEvents() || g_stopRequested;
            settings.set_isFocused(window->focused());
            window->SetScreenSaverEnabled(settings.sleepTimeout() != Engine::SleepTimeout::NeverSleep);
            // A hidden or minimised window draws nothing until it shows again.
            rendering.set_screenOnDemand(!window->visible());
            if (!settings.ShouldRun() && !closing) {
                // In the background without permission to run: wait for focus, stepping nothing.
                window->WaitForEvents(100);
                last = Clock::now();
                --ran;
                continue;
            }
            auto now = Clock::now();
            dt = std::min(0.1f, std::chrono::duration<float>(now - last).count());
            last = now;
        }
        if (!window && g_stopRequested) closing = true;
        if (script) {
            script->Feed(scriptTime, Engine::InputQueue::Main(), Engine::Screen::width(),
                         Engine::Screen::height());
            scriptTime += dt;
        }
        if (autoplay) {
            autoplay->Step(scriptTime, app, Engine::InputQueue::Main(), Engine::Screen::width(),
                           Engine::Screen::height(), autoplayHooks);
            // The last step's screenshot still gets its frame.
            if (autoplay->failed() || (autoplay->finished() && pendingShot.empty())) break;
            if (!script) scriptTime += dt;
            // Headless frames run far faster than real time; a wait gives the workers theirs.
            if (!window && autoplay->waiting()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        app.RunFrame(dt);
        // The frame after a scene change shows the new scene.
        if (shots && !pendingShot.empty()) {
            shots->Take(pendingShot);
            pendingShot.clear();
        }
        if (closing) {
            ++ran;
            break;
        }
        if (window) {
            // A screen that stayed still for a while steps at 10 frames a second: logic runs on
            // measured time, and input still wakes the loop at once.
            uint64_t composites = rendering.compositeCount();
            stillFrames = composites == lastComposites ? stillFrames + 1 : 0;
            lastComposites = composites;
            float budget = stillFrames >= kStillFramesBeforeIdle || !window->visible()
                               ? kIdleFrameSeconds
                               : settings.FrameBudget();
            auto spent = std::chrono::duration<float>(Clock::now() - last).count();
            int rest = int((budget - spent) * 1000.0f);
            if (rest > 0) window->WaitForEvents(rest);
        }
    }
    // However the run ends (the window closed, a signal, the frames ran out), the open level saves
    // as its menu's exit does, and every picture not yet on disk is written before the app goes.
    Engine::Log::Guarded(nullptr, [&] { Engine::Application::Of(app).Quit(); });
    if (!Pigmo::Controllers::Saves::PictureSaves::Of(app).Flush(kQuitSaveLimit))
        std::fprintf(stderr, "pigmo: some pictures could not be saved (see the log)\n");
    if (shots && !autoplay) shots->Take("exit");
    std::printf("pigmo: ran %d frames%s\n", ran, window ? " in a window" : " headless");
    if (shots && shots->failures() > 0) {
        std::fprintf(stderr, "pigmo: %d screenshots could not be written\n", shots->failures());
        return 1;
    }
    if (autoplay && autoplay->failed()) {
        std::fprintf(stderr, "pigmo: %s\n", autoplay->error().c_str());
        return 1;
    }
    if (autoplay && autoplay->finished()) std::printf("pigmo: autoplay finished\n");
    return started ? 0 : 1;
}

}  // namespace Pigmo::App
