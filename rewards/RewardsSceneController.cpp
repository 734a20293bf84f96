/*
 * Runs the scene in which received parts of a collectible are put together as a jigsaw. Initialize
 * picks the collectible and starts Scenario, a coroutine that loads and captures the picture,
 * places the parts already attached, then plays either the partial puzzle once or, for a complete
 * picture, 2 x 2 and 3 x 3 games as the child chooses. Drag events and button taps reach the
 * coroutine through two completion sources, _dragComplete and _startNewGameCompletionSource.
 * _pairList holds the pieces still to be placed, and an empty list ends a puzzle. Another scene is
 * loaded only through Leave.
 */
#include "rewards/RewardsSceneController.h"

#include <algorithm>

#include "components/help/HelpHandController.h"
#include "components/input/Collider2D_DragAndDrop.h"
#include "components/timer/SimpleTimer.h"
#include "core/asyncs/PromiseExtension.h"
#include "core/asyncs/PromiseRoutine.h"
#include "core/asyncs/Timeline.h"
#include "core/collections/ListExtension.h"
#include "engine/app/Time.h"
#include "engine/assets/BuiltinAssets.h"
#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/tween/Tweens.h"
#include "rewards/TextureCameraController.h"
#include "rewards/VisualController.h"
#include "rewards/jigsaw/DragController.h"
#include "rewards/jigsaw/DropController.h"
#include "rewards/jigsaw/LayoutController.h"
#include "shell/assets/AssetsController.h"
#include "shell/collections/CollectionsControllerBase.h"
#include "shell/controllers/audio/AudioControllerBase.h"
#include "shell/loading/LoadingControllerBase.h"
#include "shell/loading/ScenesConfig.h"
#include "shell/minigames/MinigamesControllerBase.h"
#include "shell/minigames/configs/MinigamesBlockConfig.h"
#include "shell/tutorials/TutorialBase.h"

namespace Pigmo::Minigames::Rewards {

using Components::ICollider2D_Drag;
using Components::ICollider2D_Drop;
using Engine::Vector3;
using Tavo::Core::Asyncs::Promise;
using Tavo::Core::Asyncs::PromiseCompletionSource;
using Tavo::Core::Asyncs::PromiseExtension;
using Tavo::Core::Asyncs::RoutineOf;

namespace {
constexpr const char* kTag = "[RewardsScene] ";
}

void RewardsSceneController::Inject(Engine::DiContainer& c) {
    _collectionsController = c.TryResolve<Controllers::Collections::CollectionsControllerBase>();
    _assetsController = c.TryResolve<Controllers::Assets::AssetsController>();
    _audioController = c.TryResolve<Controllers::Audio::AudioControllerBase>();
    _minigamesController = c.TryResolve<Controllers::Minigames::MinigamesControllerBase>();
    _scenesConfig = c.TryResolve<Configs::Common::ScenesConfig>();
    _loadingControllerBase = c.TryResolve<Controllers::Loading::LoadingControllerBase>();
}

// Leaves the board and the game buttons inactive: InitializeAsync switches the board on, and
// Scenario the buttons when their turn comes.
void RewardsSceneController::Initialize() {
    _tutorial = GetComponent<Tutorials::TutorialBase>();
    InitializeCollectibles();
    if (_layoutController) _layoutController->gameObject()->SetActive(false);
    for (auto* b : {_4PartsButton.get(), _9PartsButton.get(), _continueButton.get()})
        if (b) b->gameObject()->SetActive(false);
    Engine::Ref<RewardsSceneController> self(this);
    if (_4PartsButton)
        _4PartsButton->onClick.AddListener([self] {
            if (self) self->StartNewGame(2, 2);
        });
    if (_9PartsButton)
        _9PartsButton->onClick.AddListener([self] {
            if (self) self->StartNewGame(3, 3);
        });
    if (_continueButton)
        _continueButton->onClick.AddListener([self] {
            if (self) self->ContinueButtonClick();
        });
    if (_menuButton)
        _menuButton->onClick.AddListener([self] {
            if (self) self->MenuButtonClick();
        });
    if (_tutorial && !_tutorial->IsTutorialCompleted()) _tutorial->StartTutorial();
    if (!_collectibleConfig) {
        LeaveOnFailure("no collectible to assemble");
        return;
    }
    PromiseExtension::Promise(gameObject(), RoutineOf<&RewardsSceneController::Scenario>(this));
}

// A selected name means the child picked a collectible: it is looked up by name and the scene does
// not exit by itself. With no name the last received collectible is used and the automatic exit is
// on. If the lookup fails _collectibleConfig stays null, which Initialize tests.
void RewardsSceneController::InitializeCollectibles() {
    if (!_collectionsController) {
        Engine::Log::Error(std::string(kTag) + "no collectibles service", this);
        return;
    }
    std::string selected = _collectionsController->SelectedCollectibleConfigName;
    if (!selected.empty()) {
        _autoExit = false;
        _openedFromCollection = true;
        _collectibleConfig = nullptr;
        if (_collectiblesCollectionConfig)
            for (const auto& c : _collectiblesCollectionConfig->CollectibleConfigs())
                if (c && c->Name() == selected) {
                    _collectibleConfig = c;
                    break;
                }
        // The selection serves one visit; left in place, it would override the last received
        // collectible the next time.
        _collectionsController->SelectedCollectibleConfigName.clear();
        if (!_collectibleConfig)
            Engine::Log::Error(std::string(kTag) + "no collectible named \"" + selected + "\"", this);
    } else {
        _autoExit = true;
        _collectibleConfig = _collectionsController->LastCollectibleConfig();
        if (!_collectibleConfig)
            Engine::Log::Error(std::string(kTag) + "no part received yet, nothing to assemble", this);
    }
    if (!_collectibleConfig) return;
    int parts = _collectibleConfig->GetCollectiblePartsNumber();
    if (parts != kParts)
        Engine::Log::Warning(std::string(kTag) + _collectibleConfig->name() + " has " +
                                 std::to_string(parts) + " parts; the puzzle uses the first " +
                                 std::to_string(kParts),
                             this);
    // Keeps parts with indexes from 0 to kParts - 1, so the counts compared with kParts later
    // cover only parts the puzzle can place.
    auto firstFour = [](std::vector<PartPtr> list) {
        std::erase_if(list, [](const PartPtr& p) { return !p || p->Index() < 0 || p->Index() >= kParts; });
        return list;
    };
    _detachedParts = firstFour(_collectionsController->GetDetachedCollectibleParts(*_collectibleConfig));
    _attachedParts = firstFour(_collectionsController->GetAttachedCollectibleParts(*_collectibleConfig));
}

// Returns null for an empty reference, or when neither the load nor the reference yields the
// asset. A load that throws is logged and treated like one without a result. Only a load that gave
// a result is recorded, one entry each, for OnDestroy to release.
template <class T>
Promise<std::shared_ptr<T>> RewardsSceneController::Load(Engine::AssetRef reference) {
    if (!reference) co_return nullptr;
    std::shared_ptr<T> result;
    if (_assetsController) {
        try {
            result = co_await _assetsController->LoadAsset<T>(reference);
        } catch (const std::exception& e) {
            Engine::Log::Error(std::string(kTag) + reference.address() + ": " + e.what(), this);
        }
    }
    // A load of an asset someone else holds completes with none: the asset is still there.
    if (result)
        _ownedAssets.push_back(reference);
    else
        result = reference.assetAs<T>();
    co_return result;
}

// Prepares everything before play: loads the assets, captures the picture in two set-ups, wires
// the drag surface, builds the board and sorts the parts into placed and still to place. On
// failure it calls LeaveOnFailure and returns.
Promise<> RewardsSceneController::InitializeAsync() {
    auto collectible = _collectibleConfig;
    if (_titleText) _titleText->set_text(collectible->Name());
    co_await Load<Engine::SkeletonDataAsset>(collectible->SkeletonAnimationReference());
    auto skeleton = collectible->SkeletonAnimationReference().assetAs<Engine::SkeletonDataAsset>();
    auto background = co_await Load<Engine::TemplateAsset>(collectible->BackgroundTemplateReference());
    _soundAudioConfig = co_await Load<Tavo::Audio::AudioConfig>(collectible->SoundAudioConfigReference());
    if (!skeleton && !background) {
        LeaveOnFailure("no picture for " + collectible->name());
        co_return;
    }
    if (!_layoutController || !_textureCameraController || !_visualController || !_dragAndDropController) {
        LeaveOnFailure("the scene lacks its board, capture camera, picture or drag surface");
        co_return;
    }

    _visualController->Initialize(skeleton, background);
    _textureCameraController->Initialize(_layoutController->MaxPhysicalSize());
    // Each capture needs its own set-up applied just before it, with the picture active and at the
    // capture origin. The steps after the second capture put the picture back at its local origin
    // in its game set-up.
    _visualController->SetupForCapture1();
    if (_captureOrigin) _visualController->transform()->set_localPosition(_captureOrigin->position());
    _visualController->gameObject()->SetActive(true);
    _textureCameraController->Capture1("default1");
    _visualController->SetupForCapture2();
    _textureCameraController->Capture2("default2");
    _visualController->transform()->set_localPosition({0, 0, 0});
    _visualController->SetupForGame();

    Engine::Ref<RewardsSceneController> self(this);
    auto* surface = _dragAndDropController.get();
    surface->DropIsPossible.Subscribe([self](ICollider2D_Drag* d, ICollider2D_Drop* t) {
        return self ? self->IsDropPossible(d, t) : false;
    });
    surface->StartDrag.Subscribe([self](ICollider2D_Drag* d) {
        if (self) self->StartDrag(d);
    });
    surface->DragBeforeCancel.Subscribe([self](ICollider2D_Drag* d, bool w) {
        if (self) self->DragBeforeCancel(d, w);
    });
    surface->DragComplete.Subscribe([self](ICollider2D_Drag* d, ICollider2D_Drop* t) {
        if (self) self->DragComplete(d, t);
    });
    surface->DragCancel.Subscribe([self](ICollider2D_Drag* d, bool w) {
        if (self) self->DragCancel(d, w);
    });
    // Dragging stays off until PuzzleScenario has filled the tray.
    surface->SetActive(false);

    _layoutController->gameObject()->SetActive(true);
    _layoutController->Initialize(_size, _textureCameraController->CameraSize());
    _pairList = _layoutController->GetPairsShuffled();

    size_t attached = _attachedParts.size(), detached = _detachedParts.size();
    // For a kParts of 4: 2 attached and 1 detached give a partial puzzle that is not final; 3 and
    // 1 give a partial one that completes the picture; 4 and 0 give a complete picture, which is
    // not partial but still final.
    _partialPuzzle = attached != size_t(kParts) || detached != 0;
    _finalPlacement = attached + detached == size_t(kParts);

    auto hasIndex = [](const std::vector<PartPtr>& parts, int index) {
        return std::any_of(parts.begin(), parts.end(),
                           [index](const PartPtr& p) { return p && p->Index() == index; });
    };
    if (_partialPuzzle) {
        for (size_t i = 0; i < _pairList.size();) {
            if (hasIndex(_attachedParts, _pairList[i]->_index)) {
                PlaceAtOnce(*_pairList[i]);
                _pairList.erase(_pairList.begin() + long(i));
            } else {
                ++i;
            }
        }
        // Pairs for parts not received are dropped too and leave a gap: with parts 0 and 1
        // attached and 2 detached, only pair 2 stays to be played.
        std::erase_if(_pairList,
                      [&](const DragDropPairPtr& p) { return !hasIndex(_detachedParts, p->_index); });
    } else {
        for (auto& pair : _pairList) PlaceAtOnce(*pair);
    }
    if (_whiteCircle) _whiteCircle->SetActive(_partialPuzzle);
}

// Puts a piece into its slot as if it had been played, without a drag or its effect. The disabled
// collider keeps it from being picked up again.
void RewardsSceneController::PlaceAtOnce(const DragDropPair& pair) {
    DragController* piece = pair._dragController.get();
    DropController* slot = pair._dropController.get();
    if (!piece || !slot) return;
    piece->transform()->SetParent(slot->transform(), true);
    piece->transform()->set_position(slot->transform()->position());
    piece->Show(true).Forget();
    piece->SizeOriginal(true);
    piece->HideShadow();
    if (auto* collider = piece->GetComponent<Engine::Collider2D>()) collider->set_enabled(false);
}

// A partial puzzle is played once and may lead on by itself. A complete picture enters a loop that
// shows the picture, waits for a size and plays that puzzle, with no exit of its own.
Promise<> RewardsSceneController::Scenario() {
    co_await InitializeAsync();
    if (_leaving || !_layoutController) co_return;
    if (_partialPuzzle) {
        co_await PuzzleScenario();
        // A visit with a selected collectible stops here, with no continue button and no timer;
        // the menu button is the way out.
        if (!_autoExit || _leaving) co_return;
        if (_continueButton) {
            auto* button = _continueButton->transform();
            _continueButton->gameObject()->SetActive(true);
            button->set_localScale({0, 0, 1});
            Engine::Tweens::Scale(button, {1, 1, 1}, kTween);
            if (_helpHandController) {
                // The button lives on the screen canvas, the hand in the world.
                Vector3 at = button->position();
                if (auto* camera = Engine::Camera::main();
                    camera && dynamic_cast<Engine::UI::RectTransform*>(button)) {
                    at = camera->ScreenToWorldPoint({at.x, at.y, 0});
                    at.z = 0;
                }
                _helpHandController->SetPosition1(at);
                _helpHandController->TapNumber(2);
            }
        }
        // The timer does what a tap on the continue button does; whichever comes first leaves, and
        // Leave ignores the other.
        if (_finishTimer) {
            Engine::Ref<RewardsSceneController> self(this);
            _finishTimer->TimeOutCallback.Subscribe([self] {
                if (self) self->ContinueButtonClick();
            });
            _finishTimer->StartTimer();
        }
        co_return;
    }

    if (_titleLabel) Engine::Tweens::AnchorPos(_titleLabel.get(), kTitleShown, kTween);
    for (;;) {
        PromiseExtension::Promise(gameObject(), RoutineOf<&RewardsSceneController::AnimalSoundLoop>(this));
        FadeFrames(0);
        co_await _layoutController->HideBack();
        if (_visualController) _visualController->SetupForAnimation();
        co_await _layoutController->HideDrags();

        for (auto* b : {_4PartsButton.get(), _9PartsButton.get()})
            if (b) {
                b->gameObject()->SetActive(true);
                b->set_interactable(true);
                Engine::Tweens::Scale(b->transform(), {1, 1, 1}, kTween);
            }
        // Scenario sleeps here until StartNewGame delivers the size, {2, 2} or {3, 3}.
        _startNewGameCompletionSource = PromiseCompletionSource<Engine::Vector2Int>::Create();
        Engine::Vector2Int size = co_await _startNewGameCompletionSource.promise();
        _startNewGameCompletionSource = {};
        _size = size;
        // The loop reads the flag only between sounds, so the sound now playing is stopped
        // separately.
        _soundLoop = false;
        if (_audioController) _audioController->StopAsync();

        Engine::Ref<Engine::UI::Button> b4 = _4PartsButton, b9 = _9PartsButton;
        for (auto* b : {b4.get(), b9.get()})
            if (b) {
                b->set_interactable(false);
                Engine::Tweens::Scale(b->transform(), {0, 0, 1}, kTween)
                    ->SetDelay(kTween)
                    ->SetOnComplete([b4, b9] {
                        for (auto* hide : {b4.get(), b9.get()})
                            if (hide) hide->gameObject()->SetActive(false);
                    });
            }

        // The old board is taken down before one of the new size is built, and the pair list is
        // rebuilt because it refers to the old pieces.
        _layoutController->DeInitialize();
        if (_visualController) _visualController->SetupForGame();
        _layoutController->Initialize(_size, _textureCameraController->CameraSize());
        _pairList = _layoutController->GetPairsShuffled();
        co_await PuzzleScenario();
    }
}

// Plays one puzzle until _pairList is empty. Each turn waits for one result on _dragComplete: true
// for a placed piece, which refills the tray, or false for a wrong drop, which only starts another
// turn. The list is shortened by DragComplete, not here.
Promise<> RewardsSceneController::PuzzleScenario() {
    Engine::Ref<LayoutController> layout = _layoutController;
    FadeFrames(1);
    PromiseExtension::Promise(layout->gameObject(), RoutineOf<&LayoutController::ShowBack>(layout.get()));
    co_await ShowDrags();
    if (_dragAndDropController) _dragAndDropController->SetActive(true);
    int pairIndex = 0;
    while (!_pairList.empty()) {
        int traySlots = layout->ContainerRoot() ? layout->ContainerRoot()->childCount() : 0;
        // The head of the list stands for the pieces in the tray, because ShowDrags deals in list
        // order. With 9 pairs and 3 tray slots this takes 3; with 2 pairs left it takes 2.
        // Counting at least one slot keeps the vector from being empty.
        std::vector<DragDropPairPtr> firstN(
            _pairList.begin(),
            _pairList.begin() + std::min<long>(long(_pairList.size()), std::max(traySlots, 1)));
        // A partial puzzle has a single piece in the tray, the front one, so the hint must point
        // at that; otherwise a random one will do.
        DragDropPairPtr candidate =
            _partialPuzzle ? firstN.front() : Tavo::Core::Collections::ListExtension::GetRandom(firstN);
        // The hand shows the way only before the first piece is placed; the first result, right or
        // wrong, also finishes the tutorial.
        bool hinting = _tutorial && _tutorial->Running() && pairIndex == 0;
        if (hinting && _helpHandController && candidate && candidate->_dragController &&
            candidate->_dropController) {
            _helpHandController->SetPosition1(candidate->_dragController->transform()->position());
            _helpHandController->SetPosition2(candidate->_dropController->transform()->position());
            _helpHandController->StartDrag(false);
        }
        _dragComplete = PromiseCompletionSource<bool>::Create();
        bool placed = co_await _dragComplete.promise();
        _dragComplete = {};
        if (hinting) {
            if (_helpHandController) _helpHandController->StopDrag(false);
            if (_tutorial) _tutorial->FinishTutorial();
        }
        if (placed) {
            PromiseExtension::Promise(gameObject(), RoutineOf<&RewardsSceneController::ShowDrags>(this));
            ++pairIndex;
        }
    }
    if (_dragAndDropController) _dragAndDropController->SetActive(false);
    // A partial puzzle that is not final still lacks parts, so its board stays as it is, gaps
    // included. Otherwise the frame and pieces give way to the animated picture.
    if (!(_partialPuzzle && !_finalPlacement)) {
        FadeFrames(0);
        co_await layout->HideBack();
        if (_visualController) _visualController->SetupForAnimation();
        co_await layout->HideDrags();
    }
    if (_finalPlacement) {
        if (_titleLabel) Engine::Tweens::AnchorPos(_titleLabel.get(), kTitleShown, kTween);
        if (_partialPuzzle)
            PromiseExtension::Promise(gameObject(),
                                      RoutineOf<&RewardsSceneController::AnimalSoundLoop>(this));
    }
    if (_partialPuzzle && _whiteCircle) {
        Engine::Ref<Engine::GameObject> circle = _whiteCircle;
        Engine::Tweens::Scale(circle->transform(), {0, 0, 1}, kTween)->SetOnComplete([circle] {
            if (circle) circle->SetActive(false);
        });
    }
}

// Deals pieces into the empty tray slots in list order, then lets them appear one after another.
// With pairs A to E and three slots, A, B and C are dealt first; once B is placed and its slot is
// empty, the next call deals D.
Promise<> RewardsSceneController::ShowDrags() {
    Engine::Ref<LayoutController> layout = _layoutController;
    if (!layout || !layout->ContainerRoot()) co_return;
    const std::vector<Engine::Transform*> slots = layout->ContainerRoot()->children();
    // A partial puzzle offers one piece at a time, into the first slot.
    const size_t slotCount = _partialPuzzle ? std::min<size_t>(slots.size(), 1) : slots.size();
    std::vector<Engine::Ref<DragController>> fresh;
    for (size_t s = 0; s < slotCount; ++s) {
        Engine::Transform* slot = slots[s];
        if (slot->childCount() > 0) continue;
        for (auto& pair : _pairList) {
            DragController* piece = pair->_dragController.get();
            // A piece still under DragsRoot has not been dealt; changing its parent also keeps the
            // next slot from taking it.
            if (!piece || piece->transform()->parent() != layout->DragsRoot()) continue;
            piece->transform()->SetParent(slot, true);
            piece->transform()->set_position(slot->position());
            fresh.emplace_back(piece);
            break;
        }
    }
    Promise<> last;
    for (size_t i = 0; i < fresh.size(); ++i) {
        if (!fresh[i]) continue;
        last = fresh[i]->Show(false);
        // The pause falls between pieces, not after the last: three new pieces make two pauses.
        // Only the last appearance is awaited, as it starts latest.
        if (i + 1 < fresh.size()) co_await Tavo::Core::Asyncs::Timeline::Delay(kTrayStep);
    }
    if (last) co_await last;
}

// Repeats the animal's sound until _soundLoop is cleared. The delay is awaited even when nothing
// can be played, so the loop does not spin without yielding.
Promise<> RewardsSceneController::AnimalSoundLoop() {
    _soundLoop = true;
    while (_soundLoop) {
        if (_audioController && _soundAudioConfig)
            if (auto state = _audioController->PlayAsync(_soundAudioConfig)) co_await state;
        co_await Tavo::Core::Asyncs::Timeline::Delay(kSoundGap);
    }
}

// A tap counts only while Scenario waits for a size; completing also clears the source, so a
// second tap is ignored.
void RewardsSceneController::StartNewGame(int x, int y) {
    if (_startNewGameCompletionSource)
        PromiseCompletionSource<Engine::Vector2Int>::SafeCompleteAndNull(_startNewGameCompletionSource,
                                                                         {x, y});
}

DragDropPairPtr RewardsSceneController::PairOf(const DragController* piece) const {
    for (auto& pair : _pairList)
        if (pair && pair->_dragController.get() == piece) return pair;
    return nullptr;
}

// A piece fits the slot with the same ID; an object of another kind on either side does not fit.
// Asking also plays the right or wrong sound, so each question is heard.
bool RewardsSceneController::IsDropPossible(ICollider2D_Drag* drag, ICollider2D_Drop* drop) {
    auto* piece = dynamic_cast<DragController*>(drag);
    auto* slot = dynamic_cast<DropController*>(drop);
    bool right = piece && slot && piece->ID() == slot->ID();
    if (_audioController && _audioConfig)
        _audioController->Play(right ? _audioConfig->CorrectSound() : _audioConfig->WrongSound());
    return right;
}

// Arms the hint for the slot of the dragged piece and restarts its clock; Update shows the hint if
// the drag lasts long enough.
void RewardsSceneController::StartDrag(ICollider2D_Drag* drag) {
    if (_helpHandController) _helpHandController->StopDrag(false);
    auto* piece = dynamic_cast<DragController*>(drag);
    auto pair = PairOf(piece);
    _hintDropController = pair ? pair->_dropController : Engine::Ref<DropController>();
    _hintTimer = 0;
    _hintWaiting = true;
    if (piece) piece->SizeOriginal(false);
}

void RewardsSceneController::HintOff() {
    if (_hintDropController) _hintDropController->SetHintVisible(false);
    _hintDropController.reset();
    _hintWaiting = false;
}

void RewardsSceneController::DragBeforeCancel(ICollider2D_Drag* drag, bool) {
    if (auto* piece = dynamic_cast<DragController*>(drag)) piece->SizeReduced();
    HintOff();
}

// Only a wrong drop ends the turn; a cancel without that flag leaves PuzzleScenario waiting for
// the next drag.
void RewardsSceneController::DragCancel(ICollider2D_Drag*, bool wrong) {
    if (_dragComplete && wrong) PromiseCompletionSource<bool>::SafeCompleteAndNull(_dragComplete, false);
}

// Finishes a piece dropped on its slot. In a partial puzzle the matching part is also attached
// through the collections service; replaying a complete picture records nothing. The pair must
// leave the list before the completion, because the waiting loop tests the list when it goes on.
void RewardsSceneController::DragComplete(ICollider2D_Drag* drag, ICollider2D_Drop*) {
    if (!_dragComplete) return;
    auto* piece = dynamic_cast<DragController*>(drag);
    if (!piece) return;
    PromiseExtension::Promise(piece->gameObject(), RoutineOf<&DragController::RunEffect>(piece));
    piece->Finish();
    auto pair = PairOf(piece);
    if (_partialPuzzle && pair && _collectionsController) {
        for (auto& part : _detachedParts)
            if (part && part->Index() == pair->_index) {
                _collectionsController->AttachCollectiblePart(part);
                break;
            }
    }
    HintOff();
    if (pair) std::erase(_pairList, pair);
    PromiseCompletionSource<bool>::SafeCompleteAndNull(_dragComplete, true);
}

// With a wait of 3 seconds and frames of 0.5, the sixth frame of a drag brings up the hint.
// Clearing _hintWaiting makes it appear once per drag.
void RewardsSceneController::Update() {
    if (!_hintDropController || !_hintWaiting) return;
    _hintTimer += Engine::Time::deltaTime();
    if (_hintTimer >= _waitBeforeHint) {
        _hintWaiting = false;
        _hintDropController->SetHintVisible(true);
    }
}

void RewardsSceneController::SetButtonsInteractable(bool on) {
    for (auto* b : {_4PartsButton.get(), _9PartsButton.get(), _continueButton.get(), _menuButton.get()})
        if (b) b->set_interactable(on);
}

// The first call wins, since a button and the finish timer may both ask. Scenario also reads the
// flag after its awaits and stops there.
void RewardsSceneController::Leave(const Engine::AssetRef& scene) {
    if (_leaving) return;
    _leaving = true;
    if (_finishTimer) _finishTimer->StopTimer();
    SetButtonsInteractable(false);
    if (!_loadingControllerBase || !scene) {
        Engine::Log::Error(std::string(kTag) + "cannot leave: no loading service or scene", this);
        return;
    }
    _loadingControllerBase->LoadScene(scene);
}

// Goes to the collection if a collectible was selected by name, to the menu otherwise. Without a
// scenes configuration it only logs.
void RewardsSceneController::LeaveOnFailure(const std::string& why) {
    Engine::Log::Error(std::string(kTag) + why + "; leaving", this);
    if (!_scenesConfig) return;
    Leave(_openedFromCollection ? _scenesConfig->CollectionsSceneReference()
                                : _scenesConfig->MenuSceneReference());
}

// A menu scene named by the launched block comes before the common one.
void RewardsSceneController::ContinueButtonClick() {
    auto block = _minigamesController ? _minigamesController->GetLaunchedMinigamesBlock() : nullptr;
    if (block && block->InfoConfig() && block->InfoConfig()->MenuSceneReference()) {
        Leave(block->InfoConfig()->MenuSceneReference());
        return;
    }
    if (_scenesConfig) Leave(_scenesConfig->MenuSceneReference());
}

void RewardsSceneController::MenuButtonClick() {
    if (!_scenesConfig) return;
    Leave(_partialPuzzle ? _scenesConfig->MenuSceneReference() : _scenesConfig->CollectionsSceneReference());
}

void RewardsSceneController::StopAnimalSoundLoop() {
    _soundLoop = false;
    if (_audioController) _audioController->StopAsync();
}

// An alpha above 0 shows the frame and other values hide it; the size of the value has no further
// effect.
void RewardsSceneController::FadeFrames(float alpha) {
    if (!_layoutController) return;
    if (alpha > 0)
        _layoutController->ShowFrame();
    else
        _layoutController->HideFrame();
}

// Gives back one reference for each load recorded by Load; an asset that came from the reference
// alone was not recorded and is left to its holder.
void RewardsSceneController::OnDestroy() {
    _soundLoop = false;
    if (_audioController) _audioController->StopAsync();
    if (_assetsController)
        for (auto& reference : _ownedAssets) _assetsController->ReleaseAsset(reference);
    _ownedAssets.clear();
}

}  // namespace Pigmo::Minigames::Rewards
