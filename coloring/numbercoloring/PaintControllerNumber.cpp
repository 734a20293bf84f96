/*
 * Adds numbered regions to the general painter: a tap counts only on a region whose marker carries
 * the selected color, and finishing a color moves on to the next open one. Loading binds the
 * markers, restores the record and selects a color, which paints the pattern on that color's open
 * regions. Each stroke then passes CheckMaskIndex, which marks the region filled, and EndPaint,
 * which reads those flags to update the progress, switch colors or finish the run. Saving writes
 * the picture first and the record after it.
 */
#include "coloring/numbercoloring/PaintControllerNumber.h"

#include <algorithm>
#include <set>

#include "coloring/numbercoloring/UI_PaintController.h"
#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Files.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Pigmo::Minigames::NumberColoring {

using namespace Engine;
namespace Asyncs = Tavo::Core::Asyncs;

namespace {
const int kClipPos = PropertyId("_ClipPos");
const char* const kSender = "[PaintControllerNumber] ";
}  // namespace

std::shared_ptr<NumberColoringLevelConfig> PaintControllerNumber::Level() const {
    // Null when the level is of another kind; Load then treats it as a level without markers.
    return std::dynamic_pointer_cast<NumberColoringLevelConfig>(PaintController::Level());
}

int PaintControllerNumber::SelectedColorIndex() {
    Coloring::ToolOptions* tool = CurrentTool();
    return tool ? tool->_colorIndex : 0;
}

std::string PaintControllerNumber::ProgressPath(const std::string& folder, const std::string& assetName) {
    return folder + "/" + assetName + ".json";
}

void PaintControllerNumber::Initialize(std::shared_ptr<Coloring::ColoringLevelConfig> level) {
    PaintController::Initialize(std::move(level));
    // The base painter's event asks whether a region may be painted, and the answer goes back
    // through the reference.
    _checkConnection = OnCheckMaskIndex.Subscribe([this](int value, bool& admitted) {
        admitted = CheckMaskIndex(value);
    });
}

void PaintControllerNumber::Load(std::string folder) {
    LoadInner(folder);
    const std::string name = AssetName();

    auto level = Level();
    Template templ = level ? level->NumbersTemplate() : Template{};
    if (templ) {
        GameObject* made = App::Current().Instantiate(templ, transform());
        if (made) {
            // Markers are bound by their local position, so their root must lie exactly on the
            // painter, unturned, for numbers and regions to line up.
            made->transform()->set_localPosition({0, 0, 0});
            made->transform()->set_localEulerAngles({0, 0, 0});
            _numbersController = made->GetComponent<NumbersController>();
        }
    }
    if (_numbersController) {
        _numbersController->Initialize(this);
    } else {
        Log::Error(std::string(kSender) + name + ": the level has no number markers; there is nothing to color",
                   this);
    }
    const int palette = _numbersController ? _numbersController->PaletteSize() : 0;
    if (_numbersController && (palette == 0 || _numbersController->BoundCount() == 0))
        Log::Error(std::string(kSender) + name + ": the picture has " + std::to_string(palette) + " colors and " +
                       std::to_string(_numbersController->BoundCount()) +
                       " bound markers; it counts as finished",
                   this);
    if (_toolOptions.size() > size_t(kPaintTool) && _numbersController)
        _toolOptions[kPaintTool].colorCollection = _numbersController->ColorCollection();

    const std::string path = ProgressPath(folder, name);
    // The record decides whether there is anything to resume. Saving a finished picture deletes
    // it, so that picture opens empty again with the first color selected.
    if (!Files::Exists(path)) {
        Clear(true);
        SetColorIndex(0);
        return;
    }
    // The child's painting comes back whatever the record says.
    LoadOuter(folder);
    std::string error;
    std::optional<NumberSave> save;
    try {
        save = NumberSave::FromJson(Files::ReadAllText(path, 1 << 20), &error);
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (!save) {
        Log::Error(std::string(kSender) + name + ": the progress file cannot be read (" + error +
                       "); the colors start open over the saved picture",
                   this);
        save = NumberSave{};
        // -1 is never a valid color, so the search below picks the first open one.
        save->seclectedNumber = -1;
    }
    if (_numbersController)
        for (int index : save->finishedNumbers) {
            if (index < 0 || index >= palette) {
                Log::Warning(std::string(kSender) + name + ": the progress file names color " +
                                 std::to_string(index) + ", which the picture does not have; ignored",
                             this);
                continue;
            }
            _numbersController->FinishColor(index);
        }
    int selected = save->seclectedNumber;
    // A saved color is kept if the palette has it and it is still open, or if the whole picture is
    // filled. With four colors, 0 and 1 finished and 1 saved, the search selects 2 instead.
    const bool valid = selected >= 0 && selected < palette &&
                       !(_numbersController && _numbersController->CheckColorFinished(selected) &&
                         !_numbersController->CheckAllFilled());
    if (!valid) {
        selected = 0;
        for (int i = 0; i < palette; ++i)
            if (!_numbersController->CheckColorFinished(i)) {
                selected = i;
                break;
            }
    }
    // Must follow the restored flags, because the pattern goes only on regions that are still
    // open.
    SetColorIndex(selected);
    ShowProgress(_numbersController ? _numbersController->GetProgressDiscreet() : 1);
}

void PaintControllerNumber::ShowProgress(float value) {
    if (_progressButton) _progressButton->SetProgress(value);
}

void PaintControllerNumber::SetColorIndex(int colorIndex) {
    Coloring::ToolOptions* tool = CurrentTool();
    if (!tool) return;
    // The old color's open regions are repainted with the fill tool to take the pattern off, and
    // this has to happen before the index changes. Choosing the same color again runs both steps
    // and ends with the pattern back in place.
    if (_numbersController)
        for (int value : _numbersController->GetMaskValues(tool->_colorIndex)) InstantFillPaint(value);
    tool->_colorIndex = colorIndex;
    if (_numbersController)
        for (int value : _numbersController->GetMaskValues(colorIndex)) InstantPatternPaint(value);
}

bool PaintControllerNumber::CheckMaskIndex(int maskValue) {
    NumberController* marker = _numbersController ? _numbersController->GetNumberController(maskValue) : nullptr;
    // Refuses areas without a marker and regions of other colors, leaving them untouched.
    if (!marker || marker->ColorIndex() != SelectedColorIndex()) return false;
    // Asking has an effect: an admitted region is marked filled here, before the stroke ends, and
    // EndPaint depends on that. Do not call this merely to test a region.
    marker->FadeOut();
    return true;
}

void PaintControllerNumber::InstantFillPaint(int maskValue) { InstantPaint(maskValue, kFillTool); }
void PaintControllerNumber::InstantPatternPaint(int maskValue) { InstantPaint(maskValue, kPatternTool); }

void PaintControllerNumber::InstantPaint(int maskValue, int toolSlot) {
    if (!_toolController || !_paintCamera || size_t(toolSlot) >= _toolOptions.size() || _renderTextures.Empty())
        return;
    // Mask values 0 to 255 are passed to the material as 0 to 1, so region 51 becomes 0.2 and
    // limits the painting to itself.
    if (_maskMaterial) _maskMaterial->SetFloat(kClipPos, float(maskValue) / 255.0f);
    Coloring::ToolOptions& tool = _toolOptions[size_t(toolSlot)];
    const float m = std::min(_paintSize.x, _paintSize.y);
    // Scales by the shorter side: a square area gives (1, 1), while 16 by 9 gives about (1.78, 1).
    tool._compensationScale = {_paintSize.x / m, _paintSize.y / m};
    // A whole stroke in one go: begin, render once, end. It bypasses EndPaint of this class, so
    // these repaints do not touch the progress or the selected color.
    _toolController->BeginPaint(&tool, {0, 0});
    _paintCamera->Render();
    _toolController->EndPaint();
    // Only the region's box changed.
    if (_regionMap && maskValue >= 0 && maskValue < 256) {
        const RectInt& box = _regionMap->Box(uint8_t(maskValue));
        if (!box.empty()) _renderTextures.MarkDirty(box);
    }
}

void PaintControllerNumber::EndPaint(Coloring::ToolOptions& tool, Vector2 paintPoint, Vector2 worldPoint) {
    PaintController::EndPaint(tool, paintPoint, worldPoint);
    if (!_numbersController) return;
    // Read before the panel is called, since ColorButtonClick moves the selection on.
    const int selected = SelectedColorIndex();
    // Handled first, because with everything filled there is no next color to look for.
    if (_numbersController->CheckAllFilled()) {
        ShowProgress(1);
        if (_progressButton) _progressButton->PlayEffect();
        if (_uiPaintController) _uiPaintController->FinishColor(selected);
        FinishRun();
        return;
    }
    ShowProgress(_numbersController->GetProgressDiscreet());
    if (!_numbersController->CheckColorFinished(selected)) return;
    if (_uiPaintController) _uiPaintController->FinishColor(selected);
    // The lowest open color follows, not the next higher one: finishing 3 while 1 is still open
    // leads back to 1.
    int next = 0;
    for (int i = 0; i < _numbersController->PaletteSize(); ++i)
        if (!_numbersController->CheckColorFinished(i)) {
            next = i;
            break;
        }
    if (_uiPaintController)
        _uiPaintController->ColorButtonClick(next);
    else
        SetColorIndex(next);
}

void PaintControllerNumber::ResetGame() {
    Clear(true);
    if (_numbersController) _numbersController->ResetGame();
    // Selects the same color again to bring its pattern back after the clearing. The markers must
    // be open by then, or their regions would be skipped.
    SetColorIndex(SelectedColorIndex());
    if (_progressButton) _progressButton->ResetProgress();
}

NumberSave PaintControllerNumber::Record() const {
    NumberSave save;
    // SelectedColorIndex is not const because it goes through CurrentTool, hence the cast.
    auto* self = const_cast<PaintControllerNumber*>(this);
    save.seclectedNumber = self->SelectedColorIndex();
    if (_numbersController)
        for (int i = 0; i < _numbersController->PaletteSize(); ++i)
            if (_numbersController->CheckColorFinished(i)) save.finishedNumbers.push_back(i);
    return save;
}

Asyncs::Promise<> PaintControllerNumber::Save(bool partial, std::string folder) {
    // Taken now: after the child has left, the markers and this painter go with the scene.
    const std::string path = ProgressPath(folder, AssetName());
    const std::string record = Record().ToJson();
    const std::string name = AssetName();
    // If saving the picture fails, the exception leaves here and the record stays as it was, so it
    // does not run ahead of the picture.
    co_await PaintController::Save(folder);
    std::exception_ptr failure;
    try {
        // A partial picture keeps its record for resuming; a finished one loses it, which makes
        // the next Load start afresh.
        if (partial)
            Files::WriteAllText(path, record);
        else
            Files::Delete(path);
    } catch (const std::exception& e) {
        // Logged without this object, unlike the messages in Load, because it may be gone after
        // the wait. The failure is then passed on to whoever awaits the save.
        Log::Error(std::string(kSender) + name + ": the progress file cannot be " +
                   (partial ? "written: " : "removed: ") + e.what());
        failure = std::current_exception();
    }
    if (failure) std::rethrow_exception(failure);
}

Asyncs::Promise<> PaintControllerNumber::Run() {
    // Nothing to color (no markers or no palette): the picture is done as it stands.
    if (!_numbersController || _numbersController->CheckAllFilled()) co_return;
    // Created before the wait starts, so there is something to complete when EndPaint calls
    // FinishRun after the last region.
    _gameFinishSource = Asyncs::PromiseCompletionSource<>::Create();
    _running = true;
    co_await _gameFinishSource.promise();
    _running = false;
    _gameFinishSource = {};
}

Transform* PaintControllerNumber::GetTutorialNumberTransform() {
    if (!_numbersController) return nullptr;
    auto open = _numbersController->GetNumberTransforms(SelectedColorIndex());
    // No open region of the selected color: the tutorial then goes on without the hand and the
    // frame.
    if (open.empty()) return nullptr;
    return open[size_t(Random::Range(0, int(open.size())))];
}

void PaintControllerNumber::OnDestroy() {
    // The subscribed lambda holds this object, so it is removed before the base class is torn
    // down.
    OnCheckMaskIndex.Unsubscribe(_checkConnection);
    PaintController::OnDestroy();
}

}  // namespace Pigmo::Minigames::NumberColoring
