/*
 * Runs one applique level as a coroutine: trace the character, color the picture and place
 * stickers, save it, play the effects, finish. StartScenario resolves the level and connects the
 * listeners before it creates that routine. In the applique phase tab 0 enables painting and the
 * other tabs enable dragging, while finished strokes and newly placed stickers feed one progress
 * count. The list of placed stickers runs from bottom to top, and the drop and cancel handlers
 * keep each sticker's sorting order equal to its place in it.
 */
#include "applique/scenario/AppliqueColoringScenario.h"

#include <array>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "applique/painter/PaintControllerApplique.h"
#include "core/asyncs/Timeline.h"
#include "core/asyncs/TweenPromiseExtension.h"
#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"
#include "engine/platform/Files.h"
#include "engine/platform/Platform.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "shell/tutorials/MinigameTutorialController.h"

namespace Pigmo::Minigames::AppliqueColoring {

namespace Asyncs = Tavo::Core::Asyncs;
using Components::ICollider2D_Drag;
using Components::ICollider2D_Drop;

namespace {
constexpr const char* kSender = "[AppliqueColoringScenario] ";

// For log messages: a level without a name is identified by its address.
std::string LevelName(const std::shared_ptr<AppliqueColoringLevelConfig>& level) {
    if (!level) return "(no level)";
    return level->name().empty() ? level->address() : level->name();
}
}  // namespace

std::string AppliqueColoringScenario::GetDataPath() {
    return Engine::Platform::PersistentDataPath().string() + "/" + std::string(DataDir);
}

void AppliqueColoringScenario::Inject(Engine::DiContainer& container) {
    ScenarioManager::Inject(container);
    _audioController = container.TryResolve<Controllers::Audio::AudioControllerBase>();
}

void AppliqueColoringScenario::StartScenario() {
    ScenarioManager::StartScenario();
    // The cast gives null for a level of another type as well as for none; either way nothing is
    // set up and no routine starts.
    _level = std::dynamic_pointer_cast<AppliqueColoringLevelConfig>(GetCurrentLevelConfig());
    if (!_level) {
        Engine::Log::Error(std::string(kSender) + "the level is not an applique level; nothing to play", this);
        return;
    }
    // The spoken line is resolved once here and then reused, after the character appears and for
    // each sticker placed from a palette.
    _mainAudioConfig = _level->GetMainAudio();
    Initialize();
    auto* tutorial = tutorialController.get();
    if (tutorial && !tutorial->IsTutorialCompleted()) {
        // The flag is set before the routine is created, because WriteScenario hands it to the
        // writer and AppliqueScenario reads it to complete step 0.
        _tutorial = true;
        tutorial->StartTutorial();
    }
    _routine = Scenario();
}

void AppliqueColoringScenario::CreateCharacter() {
    // Cleared first, so that every early return below leaves it empty; WriteScenario then ends at
    // once and the level goes on to the coloring.
    _characterWriteController.reset();
    const auto& templ = _level ? _level->WriteTemplate() : nullptr;
    if (!templ) {
        Engine::Log::Error(std::string(kSender) + LevelName(_level) + ": no write template; the tracing is skipped",
                           this);
        return;
    }
    // The handles copy their strokes to world space when they wake, so the place comes first.
    auto* anchor = Engine::GameObject::Create("Character", _contentRootTransform.get());
    anchor->transform()->set_position(kWritePosition);
    Engine::GameObject* character = templ->Instantiate(anchor->transform());
    if (!character) {
        Engine::Log::Error(std::string(kSender) + templ->address() + ": the write template builds nothing", this);
        return;
    }
    _characterWriteController = character->GetComponent<CharacterWriteController>();
    auto* writer = _characterWriteController.get();
    if (!writer) {
        Engine::Log::Error(std::string(kSender) + templ->address() +
                               ": the write template has no CharacterWriteController; the tracing is skipped",
                           this);
        return;
    }
    // The hand is passed as a raw pointer inside the std::any and may be null when no hand is set.
    std::array<std::any, 1> args{_helpHandController.get()};
    writer->Initialize(args);
    Listen(writer, writer->OnCompletionChange, [this](float v) { OnWriteProgressChange(v); });
}

void AppliqueColoringScenario::Initialize() {
    CreateCharacter();
    if (auto* tabs = _tabController.get()) {
        tabs->Initialize();
        Listen(tabs, tabs->onSwitchTab, [this](bool& can) { CanSwitchTab(can); });
        Listen(tabs, tabs->onTabChange, [this](int i) { TabChange(i); });
    }
    // The panels and the color palette are prepared now but stay inactive during the tracing;
    // AppliqueScenario switches them on.
    if (auto* panels = _palettePanelsController.get()) {
        panels->Initialize();
        panels->gameObject()->SetActive(false);
    }
    if (auto* colors = _colorPalletteController.get()) {
        Listen(colors, colors->onSelectionChanged, [this] { ColorSelectionChanged(); });
        colors->gameObject()->SetActive(false);
    }
    _dragTemplates.clear();
    if (auto* root = _palettesRoot.get())
        for (auto* sticker : root->gameObject()->GetComponentsInChildren<DecorDragCloneController>(true))
            if (sticker->CloneTemplate()) _dragTemplates.push_back(sticker->CloneTemplate());
    if (auto* drag = _dragAndCloneDrop.get()) {
        drag->Initialize({});
        Listen(drag, drag->StartDrag, [this](ICollider2D_Drag* d) { DecorStartDrag(d); });
        Listen(drag, drag->DropBeforeComplete,
               [this](ICollider2D_Drag* d, ICollider2D_Drop* t) { DecorItemDropBefore(d, t); });
        Listen(drag, drag->DropComplete, [this](ICollider2D_Drag* d, ICollider2D_Drop* t) { DecorItemDrop(d, t); });
        Listen(drag, drag->ShouldCancel,
               [this](ICollider2D_Drag* d, ICollider2D_Drop* t, bool& c) { DecorItemShouldCancel(d, t, c); });
        Listen(drag, drag->DragCancel, [this](ICollider2D_Drag* d, bool wrong) { DecorItemDragCancel(d, wrong); });
        // Dragging starts disabled, since the first tab is the painting one; TabChange enables it
        // for the others.
        drag->SetActive(false);
    }
    if (auto* button = _progressButton.get()) {
        // The click asks the painter to finish the run that AppliqueScenario is waiting on, which
        // moves the level on to saving.
        auto c = button->onClick.AddListener([this] {
            if (_paintController) _paintController->FinishRun();
        });
        (void)c;
    }
    InitPainting();
}

// The painter gets its level before the stored picture is loaded into it. It is then disabled, so
// that no stroke lands during the tracing, and put at the place where the character is written.
void AppliqueColoringScenario::InitPainting() {
    if (!_paintController) return;
    _paintController->Initialize(_level);
    Listen(_paintController, _paintController->OnPaintEnd, [this] { ProgressIncrease(); });
    Load();
    _paintController->set_enabled(false);
    _paintController->transform()->set_position(kWritePosition);
}

void AppliqueColoringScenario::Load() {
    if (_paintController) _paintController->Load(GetDataPath());
}

// Each step is awaited before the next phase is named, so the phase tells where a stalled level
// stands. The save ends before the effects begin, so a level left during them already has its
// picture unless the write failed.
Asyncs::Promise<> AppliqueColoringScenario::Scenario() {
    SetPhase("write");
    co_await WriteScenario();
    SetPhase("applique");
    co_await AppliqueScenario();
    SetPhase("save");
    co_await ResetAnimBeforeSave();
    co_await SavePicture(GetDataPath());
    SetPhase("effects");
    co_await EffectsScenario();
    SetPhase("finish");
    // The finish sound is awaited, so FinishScenario comes after it; with no player or no sound
    // the level finishes at once.
    if (auto* audio = _audioController.get(); audio && _audioConfig && _audioConfig->FinishSound())
        if (auto state = audio->PlayAsync(_audioConfig->FinishSound())) co_await state;
    SetPhase("done");
    FinishScenario();
}

Asyncs::Promise<> AppliqueColoringScenario::SavePicture(std::string folder) {
    if (!_paintController) co_return;
    // A picture that cannot be written must not keep the child on a finished screen for good.
    try {
        co_await _paintController->Save(folder);
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string(kSender) + LevelName(_level) + ": the picture was not saved (" + e.what() +
                               "); the level finishes without it",
                           this);
    }
}

Asyncs::Promise<> AppliqueColoringScenario::WriteScenario() {
    auto* writer = _characterWriteController.get();
    if (!writer) co_return;
    co_await writer->ShowAsync(kCharacterShowSeconds);
    PlaySound(_mainAudioConfig);
    // The writer is fetched again after every wait, because it may have been destroyed while the
    // coroutine was suspended.
    if (auto* w = _characterWriteController.get()) co_await w->WaitFinishAll(_tutorial);
    if (auto* w = _characterWriteController.get()) co_await w->HideAsync(kCharacterShowSeconds);
}

Asyncs::Promise<> AppliqueColoringScenario::AppliqueScenario() {
    // The objects are switched on before Show starts their slides. Showing the panels also slides
    // out every palette except the current one.
    if (auto* panels = _palettePanelsController.get()) panels->gameObject()->SetActive(true);
    if (auto* colors = _colorPalletteController.get()) colors->gameObject()->SetActive(true);
    if (auto* tabs = _tabController.get()) tabs->Show();
    if (auto* panels = _palettePanelsController.get()) panels->Show();
    co_await RecenterPainting();
    if (_tutorial) CompleteTutorialStep(0);
    if (_paintController) {
        // Painting is enabled only once the picture has reached its new place. The wait then lasts
        // until the run ends, which the progress button requests through FinishRun.
        _paintController->set_enabled(true);
        co_await _paintController->Run();
    }
    if (auto* tabs = _tabController.get()) tabs->Hide();
    if (auto* panels = _palettePanelsController.get()) panels->Hide();
    // Gives the tab bar and the palettes time to slide out before their objects are switched off.
    co_await Asyncs::Timeline::Delay(kPaletteHideSeconds);
    if (auto* panels = _palettePanelsController.get()) panels->gameObject()->SetActive(false);
    if (auto* colors = _colorPalletteController.get()) colors->gameObject()->SetActive(false);
    if (auto* drag = _dragAndCloneDrop.get()) drag->SetActive(false);
}

// The picture and the root of the placed stickers move to the same position over the same time, so
// the stickers arrive with the picture. A missing one is left out of the sequence.
Asyncs::Promise<> AppliqueColoringScenario::MovePainting(Engine::Vector3 to) {
    auto seq = Engine::Tweens::NewSequence();
    if (_paintController) seq->Insert(0, Engine::Tweens::Move(_paintController->transform(), to, kMoveSeconds));
    if (auto* decor = _decorItemsRoot.get()) seq->Insert(0, Engine::Tweens::Move(decor, to, kMoveSeconds));
    return Asyncs::TweenPromiseExtension::ToPromise(seq);
}

Asyncs::Promise<> AppliqueColoringScenario::RecenterPainting() { return MovePainting(kRecenterPosition); }
Asyncs::Promise<> AppliqueColoringScenario::MoveLeftPainting() { return MovePainting(kMoveLeftPosition); }

Asyncs::Promise<> AppliqueColoringScenario::ResetAnimBeforeSave() {
    // The canvas is copied right after this, so the stickers are taken out of their animation
    // first, and two frames pass for the reset to show.
    for (auto& sticker : _decorDragControllers)
        if (sticker) sticker->ResetAnim();
    co_await Asyncs::Timeline::SkipFrames(2);
}

// The effects start one after another with a fixed gap, the last one included, and are not
// switched off here, so they may overlap.
Asyncs::Promise<> AppliqueColoringScenario::EffectsScenario() {
    for (auto& effect : _finalEffects) {
        if (auto* e = effect.get()) e->SetActive(true);
        if (_audioConfig) PlaySound(_audioConfig->FireworkSound());
        co_await Asyncs::Timeline::Delay(kEffectGapSeconds);
    }
}

// Counts finished strokes and newly placed stickers alike. With a maximum of 5, the third event
// reports 3 / 5 = 0.6 and the fifth enables the button; later ones stay at 5 and report 1. A
// maximum of 0 enables the button at the first event and reports 1 instead of dividing by zero.
void AppliqueColoringScenario::ProgressIncrease() {
    if (!_useProgress) return;
    _progress += 1;
    if (_progress >= _maxProgress) {
        _progress = _maxProgress;
        if (auto* button = _progressButton.get()) button->EnableButton();
    }
    OnPaintProgressChange(_maxProgress > 0 ? float(_progress) / float(_maxProgress) : 1.0f);
}

// The button shows two steps: 0 follows the tracing and 1 the coloring.
void AppliqueColoringScenario::OnPaintProgressChange(float v) {
    if (auto* button = _progressButton.get()) button->SetStepProgress(1, v);
}

void AppliqueColoringScenario::OnWriteProgressChange(float v) {
    if (auto* button = _progressButton.get()) button->SetStepProgress(0, v);
}

// The answer goes back through the reference. A switch is refused while a stroke is being painted
// or a sticker is being dragged, since TabChange would disable the tool in use.
void AppliqueColoringScenario::CanSwitchTab(bool& canSwitch) {
    if (_paintController && _paintController->Paint()) {
        canSwitch = false;
        return;
    }
    auto* drag = _dragAndCloneDrop.get();
    canSwitch = !(drag && drag->Busy());
}

void AppliqueColoringScenario::TabChange(int index) {
    auto* drag = _dragAndCloneDrop.get();
    // The painter and the dragging are enabled in turn, never both, so one touch cannot paint and
    // move a sticker at once.
    if (_paintController) _paintController->set_enabled(index == 0);
    if (drag) drag->SetActive(index != 0);
    if (auto* panels = _palettePanelsController.get()) panels->ChangePalette(index);
}

void AppliqueColoringScenario::ColorSelectionChanged() { CompleteTutorialStep(1); }

// A sticker from a palette is always cancelled, because what stays on the picture is the copy made
// in DecorItemDropBefore. Any other sticker may complete its drop.
void AppliqueColoringScenario::DecorItemShouldCancel(ICollider2D_Drag* drag, ICollider2D_Drop*, bool& cancel) {
    cancel = dynamic_cast<DecorDragCloneController*>(drag) != nullptr;
}

// Places a copy of a palette sticker where the sticker was dropped. Anything that is not a palette
// sticker is ignored here; DecorItemDrop deals with placed ones that are moved.
void AppliqueColoringScenario::DecorItemDropBefore(ICollider2D_Drag* drag, ICollider2D_Drop*) {
    auto* source = dynamic_cast<DecorDragCloneController*>(drag);
    if (!source) return;
    const auto& templ = source->CloneTemplate();
    if (!templ) {
        Engine::Log::Error(std::string(kSender) + source->gameObject()->name() +
                               ": the sticker has no template; nothing is placed",
                           this);
        return;
    }
    Engine::GameObject* copy = templ->Instantiate(_decorItemsRoot.get());
    auto* placed = copy ? copy->GetComponent<DecorDragController>() : nullptr;
    if (!placed) {
        Engine::Log::Error(std::string(kSender) + templ->address() +
                               ": the sticker template has no DecorDragController; nothing is placed",
                           this);
        // A copy without the needed component would stay on the picture with nothing to manage it,
        // so it is destroyed.
        if (copy) Engine::Destroy(copy);
        return;
    }
    // The copy takes the template's name because SynchAnim finds equal stickers by name, and
    // SaveAll writes that name to the layout.
    copy->set_name(templ->name());
    copy->transform()->set_position(source->transform()->position());
    placed->Initialize({});
    // The count is taken before the sticker is added: with two already placed, at 0 and 1, the new
    // one gets 2 and lies on top.
    placed->SetSortingOrder(int(_decorDragControllers.size()));
    copy->transform()->set_localScale(source->transform()->localScale());
    Engine::Transform* scale = source->ScaleTransform();
    // The visible size comes from the source's separate scale transform, or 1 on each axis when it
    // has none.
    placed->SetScale(scale ? scale->localScale() : Engine::Vector3{1, 1, 1}, source->MirrorAfterPlace());
    _decorDragControllers.emplace_back(placed);
    placed->Placed();
    SynchAnim(placed);
    CompleteTutorialStep(4);
    // Only a new sticker adds progress; moving a placed one goes through DecorItemDrop, which does
    // not count.
    ProgressIncrease();
    // The spoken line takes the place of the placing sound when the level has one; moving a
    // sticker later uses the placing sound.
    if (_mainAudioConfig)
        PlaySound(_mainAudioConfig);
    else if (_audioConfig)
        PlaySound(_audioConfig->PlaceItemSound());
}

void AppliqueColoringScenario::DecorItemDrop(ICollider2D_Drag* drag, ICollider2D_Drop*) {
    auto* placed = dynamic_cast<DecorDragController*>(drag);
    if (!placed) return;
    // The moved sticker goes to the end and so to the top: moving A in A, B, C gives B, C, A with
    // orders 0, 1, 2. Empty references are erased in the same pass, so the loop below can use each
    // entry unchecked.
    std::erase_if(_decorDragControllers, [placed](const auto& r) { return !r || r.get() == placed; });
    _decorDragControllers.emplace_back(placed);
    for (size_t i = 0; i < _decorDragControllers.size(); ++i) _decorDragControllers[i]->SetSortingOrder(int(i));
    placed->Placed();
    SynchAnim(placed);
    if (_audioConfig) PlaySound(_audioConfig->PlaceItemSound());
}

void AppliqueColoringScenario::DecorItemDragCancel(ICollider2D_Drag* drag, bool) {
    auto* placed = dynamic_cast<DecorDragController*>(drag);
    if (!placed) return;
    if (_audioConfig) PlaySound(_audioConfig->RemoveItemSound());
    // The sticker leaves the list before its object is destroyed, so the renumbering below cannot
    // reach it. The progress it once added stays.
    std::erase_if(_decorDragControllers, [placed](const auto& r) { return !r || r.get() == placed; });
    Engine::Destroy(placed->gameObject());
    // Renumbered, so the next sticker placed (given the count as its order) lies on top alone.
    for (size_t i = 0; i < _decorDragControllers.size(); ++i) _decorDragControllers[i]->SetSortingOrder(int(i));
    CompleteTutorialStep(5);
}

// Joins the animation of the lowest other sticker of the same name, so equal stickers move
// together. One match is enough, since that sticker was matched in the same way when it was
// placed; the first of its kind has nothing to follow.
void AppliqueColoringScenario::SynchAnim(DecorDragController* decorDrag) {
    if (!decorDrag) return;
    for (auto& other : _decorDragControllers)
        if (other && other.get() != decorDrag && other->gameObject()->name() == decorDrag->gameObject()->name()) {
            decorDrag->Synch(other.get());
            return;
        }
}

// The children of the template's preview are the points of the path, in child order. Each local
// position is shifted by the picture's position: a child at (1, 2, 0) with the picture at (3, 0,
// 0) gives (4, 2, 0). Without a level, template or preview the path is empty.
std::vector<Engine::Vector3> AppliqueColoringScenario::GetTutorialPath() {
    std::vector<Engine::Vector3> path;
    if (!_level || !_level->TutorialTemplate()) return path;
    Engine::GameObject* preview = _level->TutorialTemplate()->Preview();
    if (!preview) return path;
    Engine::Vector3 at = _paintController ? _paintController->transform()->position() : Engine::Vector3{};
    for (Engine::Transform* child : preview->transform()->children()) path.push_back(child->localPosition() + at);
    return path;
}

// Picks among the stickers already on the picture, unlike the palettes' version, which points at
// one still to be dragged. With none placed it gives the origin.
Engine::Vector3 AppliqueColoringScenario::GetTutorialPosition1() {
    std::vector<DecorDragController*> placed;
    for (auto& p : _decorDragControllers)
        if (p) placed.push_back(p.get());
    DecorDragController* pick = Tavo::Core::Collections::ListExtension::GetRandom(placed);
    return pick ? pick->transform()->position() : Engine::Vector3{};
}

// Ends the tutorial only if this level started it.
void AppliqueColoringScenario::FinishTutorial() {
    if (_tutorial)
        if (auto* tutorial = tutorialController.get()) tutorial->FinishTutorial();
}

void AppliqueColoringScenario::CompleteTutorialStep(int step) {
    if (auto* tutorial = tutorialController.get()) tutorial->CompleteTutorialStep(step);
}

// A missing player or a null sound is passed over in silence, so callers need not check the sound
// they hand in.
void AppliqueColoringScenario::PlaySound(const Controllers::Audio::AudioConfigPtr& sound) {
    if (auto* audio = _audioController.get(); audio && sound) audio->Play(sound);
}

void AppliqueColoringScenario::SaveAll(const std::string& path) {
    std::error_code ec;
    // The error code form does not throw; a folder that could not be made shows up later as a
    // logged write error.
    std::filesystem::create_directories(path, ec);
    // The picture save is started but not awaited, so it may still be running when this method
    // returns. The promise is kept in a member meanwhile.
    if (_paintController) _layoutSave = SavePicture(path);
    try {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        Engine::Transform* root = _decorItemsRoot.get();
        for (auto& p : _decorDragControllers) {
            if (!p) continue;
            Engine::Vector3 pos = p->transform()->localPosition();
            // A sticker with another parent has its world position converted, so every saved
            // position is relative to the sticker root. The list order, bottom to top, is kept in
            // the file.
            if (root && p->transform()->parent() != root) pos = root->InverseTransformPoint(p->transform()->position());
            nlohmann::ordered_json item;
            item["name"] = p->gameObject()->name();
            item["pos"] = {{"x", pos.x}, {"y", pos.y}, {"z", pos.z}};
            list.push_back(std::move(item));
        }
        nlohmann::ordered_json doc;
        doc["decorList"] = std::move(list);
        auto fill = _level ? _level->GetTextureRLEAsset() : nullptr;
        // The layout is named after the level's fill texture, or "Picture" without one.
        std::string name = fill ? fill->name() : std::string("Picture");
        Engine::Files::WriteAllText(std::filesystem::path(path) / (name + ".json"), doc.dump());
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string(kSender) + "the sticker layout was not written: " + e.what(), this);
    }
}

void AppliqueColoringScenario::LoadAll(const std::string& path) {
    if (_paintController) _paintController->Load(path);
}

void AppliqueColoringScenario::OnDestroy() {
    // The routine uses this object's members after each wait, so it must not resume once the
    // component is gone. One that has completed, or was never started, needs no stopping.
    if (_routine && !_routine.IsCompleted()) _routine.Terminate();
    _subscriptions.clear();
}

}  // namespace Pigmo::Minigames::AppliqueColoring
