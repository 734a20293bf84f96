/*
 * Runs one coloring session from loading the character to the closing fireworks. Initialize
 * connects character, painter and buttons and brings back a saved picture; RunAsync then steps
 * through the character, one click at a time. _clickSource ties the two halves together: it exists
 * while the loop waits for a click, so clicks during a running step are dropped. The painter is
 * switched off during a step and on again when the new step can be drawn on. The picture is saved
 * on leaving early or on finishing.
 */
#include "animated/scenario/AnimatedColoringScenario.h"

#include <filesystem>
#include <system_error>

#include "core/asyncs/AsyncState.h"
#include "core/asyncs/Timeline.h"
#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"
#include "engine/image/ImageCodec.h"
#include "engine/platform/Files.h"
#include "engine/platform/Platform.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "shell/tutorials/MinigameTutorialController.h"

namespace Pigmo::Minigames::AnimatedColoring {

namespace Asyncs = Tavo::Core::Asyncs;
namespace fs = std::filesystem;
using Engine::Log;

namespace {
constexpr const char* kTag = "[AnimatedColoring] ";

// A name that stays one file inside the folder.
bool IsFileName(const std::string& name) {
    // Both kinds of slash are refused on every platform. Dots inside a name are fine: "a..b"
    // passes, ".." does not.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos;
}
}  // namespace

std::string AnimatedColoringScenario::GetDataPath() {
    // Plain text joining adds no separator, so DataDir has to bring its own.
    return Engine::Platform::PersistentDataPath().string() + std::string(DataDir);
}

std::string AnimatedColoringScenario::GetDataPathOld() {
    return Engine::Platform::PersistentDataPath().string() + std::string(DataDirOld);
}

// An empty result means the template name cannot be a file name; callers must test for it. Levels
// that use the same template share one picture.
std::string AnimatedColoringScenario::GetFilePath() const {
    if (!IsFileName(_templateName)) return {};
    return GetDataPath() + "/" + _templateName + ".png";
}

void AnimatedColoringScenario::Inject(Engine::DiContainer& container) {
    ScenarioManager::Inject(container);
    // Audio is optional: the pointer may stay empty, and the ending then runs without sound.
    _audioController = container.TryResolve<Controllers::Audio::AudioControllerBase>();
}

// The order matters: RunAsync steps the character at once, so Initialize must have created it. If
// Initialize throws, neither the tutorial nor the routine starts.
void AnimatedColoringScenario::StartScenario() {
    ScenarioManager::StartScenario();
    Initialize();
    auto* tutorial = tutorialController.get();
    if (tutorial && !tutorial->IsTutorialCompleted()) {
        // Remembers that this session started the tutorial, which FinishTutorial needs to know
        // later.
        _tutorial = true;
        tutorial->StartTutorial();
    }
    _routine = RunAsync();
}

// Runs at each start: deletes the old data folder if there is one and makes the present one.
// Failures are logged and do not stop the level.
void AnimatedColoringScenario::RemoveOldFolder() {
    // Never near the file system's root: the base folder must be a real, absolute one.
    fs::path base = Engine::Platform::PersistentDataPath();
    if (base.empty() || !base.is_absolute()) {
        Log::Error(std::string(kTag) + "the data folder '" + base.string() + "' is not absolute; nothing removed",
                   this);
        return;
    }
    std::error_code ec;
    fs::path old = GetDataPathOld();
    // The status is taken without following links, so a link standing in the folder's place is not
    // treated as a directory and stays.
    bool exists = fs::is_directory(fs::symlink_status(old, ec));
    // Looking up a missing folder can leave an error here, which would otherwise be reported as a
    // failed removal.
    ec.clear();
    if (exists) fs::remove_all(old, ec);
    if (ec) Log::Warning(std::string(kTag) + "could not remove " + old.string() + ": " + ec.message(), this);
    fs::create_directories(GetDataPath(), ec);
    if (ec) Log::Warning(std::string(kTag) + "could not make " + GetDataPath() + ": " + ec.message(), this);
}

// Works in a fixed order, as each part needs the one before: level, character, atlas page,
// painter, saved picture, buttons. A missing level, template, draw controller, painter or page
// throws SkeletonDrawSetupError.
void AnimatedColoringScenario::Initialize() {
    RemoveOldFolder();
    if (_progressButton) _progressButton->onClick.AddListener([this] { FinishButtonClick(); });
    _level = std::dynamic_pointer_cast<AnimatedColoringLevelConfig>(GetCurrentLevelConfig());
    if (!_level || !_level->SkeletonDrawTemplate)
        throw SkeletonDrawSetupError("AnimatedColoringScenario: the level has no character template");
    _templateName = _level->SkeletonDrawTemplate->name();
    Engine::Transform* parent = _contentRootTransform ? _contentRootTransform.get() : transform();
    Engine::GameObject* character = _level->SkeletonDrawTemplate->Instantiate(parent);
    if (character) {
        character->transform()->set_localPosition({0, 0, 0});
        _skeletonDrawController = character->GetComponent<SkeletonDrawController>();
    }
    SkeletonDrawController* c = _skeletonDrawController.get();
    if (!c)
        throw SkeletonDrawSetupError("AnimatedColoringScenario: template " + _templateName +
                                     " has no SkeletonDrawController");
    if (!_paintController) throw SkeletonDrawSetupError("AnimatedColoringScenario: no painter");
    c->Initialize(_paintController->DrawArea(), _paintController);
    const Engine::TexturePtr& page = c->OriginalTexture();
    if (!page) throw SkeletonDrawSetupError("AnimatedColoringScenario: " + _templateName + " has no atlas page");
    // The character has to be initialized first, because its page gives the size: a page of
    // 1024x512 makes a painting of 1024x512.
    _paintController->Initialize({page->width(), page->height()}, c->ToolScale());
    // The paint texture is there once the painter is initialized, so the character's material gets
    // it here and not earlier.
    c->AlternativeMaterialInstance()->set_mainTexture(_paintController->PaintTexture());
    if (_uiController) {
        _enterFinal = c->OnEnterFinal.Subscribe([this] {
            if (_uiController) _uiController->Hide();
        });
        _leaveFinal = c->OnLeaveFinal.Subscribe([this] {
            if (_uiController) _uiController->Show();
        });
    }
    _paintController->SetPaintScale(c->PaintScale());
    _paintController->SetPaintOffset(c->PaintOffset());
    _paintController->SetPaintSize(c->PaintSize());
    // Keeps the very object subscribed to, so OnDestroy unsubscribes from that one even if
    // _paintController has changed or the painter is gone.
    _subscribedPainter = _paintController;
    _paintEndConnection = _paintController->OnPaintEnd.Subscribe([this] { PaintEnd(); });
    // Start blank; RestorePicture then copies a saved picture over it if there is one.
    _paintController->Clear();
    RestorePicture();
    if (_uiController) _uiController->Initialize(tutorialController.get());
    if (_backwardButton) _backwardButton->onClick.AddListener([this] { BackwardButtonClick(); });
    if (_forwardButton) _forwardButton->onClick.AddListener([this] { ForwardButtonClick(); });
    _subscribedMenuButton = _minigameMenuButton;
    if (_minigameMenuButton)
        _exitConnection = _minigameMenuButton->OnExitMainMenu.Subscribe([this] {
            // Once the ending has begun RunAsync does the saving, so leaving then does not save
            // again.
            if (!_finished) SavePicture();
        });
    UpdateButtons();
}

// Without a saved file the painting stays blank. A picture that cannot be read, decoded or fitted
// is moved aside and the level still opens.
void AnimatedColoringScenario::RestorePicture() {
    std::string path = GetFilePath();
    if (path.empty() || !Engine::Files::Exists(path)) return;
    const Engine::Texture& target = *_paintController->PaintTexture();
    try {
        auto bytes = Engine::Files::ReadAllBytes(path);
        // The page's pixel count goes along, for 1024x512 that is 524288. Both sides are widened
        // before multiplying, so the product cannot overflow an int.
        Engine::Image image = Engine::ImageCodec::DecodePng(bytes.data(), bytes.size(),
                                                            size_t(target.width()) * size_t(target.height()));
        // The pixel count alone does not settle the shape: 512x1024 has as many pixels as 1024x512
        // but would not match the page.
        if (image.width != target.width() || image.height != target.height())
            throw std::runtime_error("the picture is " + std::to_string(image.width) + "x" +
                                     std::to_string(image.height) + ", the page " + std::to_string(target.width()) +
                                     "x" + std::to_string(target.height()));
        // Copied before the groups are marked visited, so a failure up to here leaves them
        // unvisited.
        _paintController->CopyFrom(Engine::Texture::FromImage(image, _templateName));
        // The groups keep what was painted when the walk reaches them again.
        for (auto& g : _skeletonDrawController->_skeletonDrawGroups) g.visited = true;
    } catch (const std::exception& e) {
        std::error_code ec;
        // "Cat.png" becomes "Cat.png.damaged", which keeps the next save from overwriting it.
        fs::path aside = path + ".damaged";
        fs::rename(path, aside, ec);
        Log::Warning(std::string(kTag) + path + ": " + e.what() + "; kept aside as " + aside.filename().string() +
                         ", the level opens blank",
                     this);
        _paintController->Clear();
    }
}

// Reports failure by its result and the log, not by an exception, because it is called from the
// exit event and from the ending, and both go on regardless.
bool AnimatedColoringScenario::SavePicture() {
    std::string path = GetFilePath();
    if (path.empty()) {
        Log::Error(std::string(kTag) + "the template name '" + _templateName + "' cannot name a picture; not saved",
                   this);
        return false;
    }
    try {
        _paintController->Save(path);
        return true;
    } catch (const std::exception& e) {
        Log::Error(std::string(kTag) + "could not save " + path + ": " + e.what(), this);
        return false;
    }
}

void AnimatedColoringScenario::EnablePainter(bool on) {
    if (_paintController) _paintController->set_enabled(on);
}

Asyncs::Promise<> AnimatedColoringScenario::RunAsync() {
    // The first step comes without a click.
    co_await Forward();
    while (true) {
        // A completion source can be completed once, so each wait gets a new one.
        _clickSource = Asyncs::PromiseCompletionSource<int32_t>::Create();
        int32_t code = co_await _clickSource->promise();
        // Cleared before the step runs; this is what makes the click handlers ignore clicks until
        // the loop waits again.
        _clickSource.reset();
        if (code == ForwardCode)
            co_await Forward();
        else if (code == BackwardCode)
            co_await Backward();
        else if (code == FinishCode)
            break;
    }
    // Set before saving and the effects, so that leaving during the ending does not trigger the
    // exit handler's save.
    _finished = true;
    if (_backwardButton) _backwardButton->gameObject()->SetActive(false);
    if (_forwardButton) _forwardButton->gameObject()->SetActive(false);
    SavePicture();  // a failure is logged; the child still gets the ending
    for (Engine::GameObject* effect : _finalEffects) {
        if (!effect) continue;
        effect->SetActive(true);
        if (auto* audio = _audioController.get(); audio && _audioConfig && _audioConfig->FireworkSound())
            audio->Play(_audioConfig->FireworkSound());
        // Each effect gets its own pause, so three effects take three gaps before the finish
        // sound. Empty entries are skipped without a pause.
        co_await Asyncs::Timeline::Delay(kFireworkGapSeconds);
    }
    // The scenario ends after the finish sound has played out, or at once if there is no audio, no
    // sound or nothing to wait for.
    if (auto* audio = _audioController.get(); audio && _audioConfig && _audioConfig->FinishSound())
        if (auto state = audio->PlayAsync(_audioConfig->FinishSound())) co_await state;
    FinishScenario();
}

// Hides the buttons and stops the painter, waits for the character's step, then rebuilds both from
// the state the character has reached.
Asyncs::Promise<> AnimatedColoringScenario::Forward() {
    SkeletonDrawController* c = _skeletonDrawController.get();
    if (!c) co_return;
    if (_backwardButton) _backwardButton->gameObject()->SetActive(false);
    if (_forwardButton) _forwardButton->gameObject()->SetActive(false);
    EnablePainter(false);
    co_await c->Forward();
    if (_progressButton) _progressButton->SetProgress(c->GetProgress());
    UpdateButtons();
    // At the end the bar is set to full whatever GetProgress says, and its button is enabled;
    // clicking it sends FinishCode, which ends the loop.
    if (c->Finished() && _progressButton) {
        _progressButton->SetProgress(1);
        _progressButton->EnableButton();
    }
    EnablePainter(c->IsDrawable());
}

Asyncs::Promise<> AnimatedColoringScenario::Backward() {
    SkeletonDrawController* c = _skeletonDrawController.get();
    if (!c) co_return;
    if (_backwardButton) _backwardButton->gameObject()->SetActive(false);
    if (_forwardButton) _forwardButton->gameObject()->SetActive(false);
    EnablePainter(false);
    co_await c->Backward();
    if (_progressButton) _progressButton->SetProgress(c->GetProgress());
    EnablePainter(c->IsDrawable());
    UpdateButtons();
    // Stepping back out of the finished state takes the finish button away again.
    if (!c->Finished() && _progressButton) _progressButton->DisableButton();
    EnablePainter(c->IsDrawable());
}

// Shows and enables a button together, so a visible one can be clicked. Without a character both
// are hidden.
void AnimatedColoringScenario::UpdateButtons() {
    SkeletonDrawController* c = _skeletonDrawController.get();
    auto set = [](Engine::UI::Button* b, bool on) {
        if (!b) return;
        b->gameObject()->SetActive(on);
        b->set_interactable(on);
    };
    set(_forwardButton, c && c->ForwardAvailable());
    set(_backwardButton, c && c->BackwardAvailable());
}

void AnimatedColoringScenario::Click(int code) {
    if (_clickSource) Asyncs::PromiseCompletionSource<int32_t>::SafeCompleteAndNull(*_clickSource, code);
}

void AnimatedColoringScenario::ForwardButtonClick() {
    // Tested before Click, because completing the source may let the loop go on and clear it. A
    // dropped click must not complete the tutorial step.
    if (!_clickSource) return;
    Click(ForwardCode);
    if (auto* tutorial = tutorialController.get()) tutorial->CompleteTutorialStep(2);
}

void AnimatedColoringScenario::BackwardButtonClick() {
    if (_clickSource) Click(BackwardCode);
}

void AnimatedColoringScenario::FinishButtonClick() {
    if (_clickSource) Click(FinishCode);
}

void AnimatedColoringScenario::PaintEnd() {
    SkeletonDrawController* c = _skeletonDrawController.get();
    if (!c) return;
    // The group is marked even while a step is running; just the button refresh below waits.
    if (SkeletonDrawGroup* g = c->CurrentSkeletonDrawGroup()) g->painted = true;
    // Buttons are hidden while a step runs; the step shows them when it ends.
    if (!_clickSource) return;
    UpdateButtons();
}

void AnimatedColoringScenario::FinishTutorial() {
    // A tutorial completed before this session is left alone.
    if (_tutorial)
        if (auto* tutorial = tutorialController.get()) tutorial->FinishTutorial();
}

void AnimatedColoringScenario::OnDestroy() {
    // The routine is stopped first, so it cannot resume on a scenario that is being destroyed.
    if (_routine && !_routine.IsCompleted()) _routine.Terminate();
    // The handlers hold this object's pointer, so they must go before it does. The other objects
    // may have been destroyed already, hence the checks.
    if (auto* p = _subscribedPainter.get()) p->OnPaintEnd.Unsubscribe(_paintEndConnection);
    if (auto* m = _subscribedMenuButton.get()) m->OnExitMainMenu.Unsubscribe(_exitConnection);
    if (auto* c = _skeletonDrawController.get()) {
        c->OnEnterFinal.Unsubscribe(_enterFinal);
        c->OnLeaveFinal.Unsubscribe(_leaveFinal);
    }
}

}  // namespace Pigmo::Minigames::AnimatedColoring
