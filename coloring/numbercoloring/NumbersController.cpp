/*
 * Binds each number marker to the region of the mask it stands on and derives the picture's
 * progress from the markers' filled flags. Binding fills a map from region value to marker and a
 * list of the same values in binding order; later queries rely on the two agreeing. Progress is
 * not stored but counted anew on each call. The record at the end carries only finished colors and
 * the selected one, so single regions filled in an unfinished color are not remembered.
 */
#include "coloring/numbercoloring/NumbersController.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "coloring/numbercoloring/PaintControllerNumber.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"

namespace Pigmo::Minigames::NumberColoring {

using namespace Engine;

// ---- one marker

void NumberController::Initialize(NumbersController*) {
    // Palette indices start at 0 and the numbers the child sees at 1, so index 0 shows "1".
    if (_spriteRenderer) _spriteRenderer->set_enabled(false);
    if (_text) _text->set_text(std::to_string(_colorIndex + 1));
}

void NumberController::FadeOut() {
    // Set before the fade starts, so a progress check in the same stroke already counts the region
    // rather than half a second later.
    _filled = true;
    if (!_text) return;
    GameObject* go = gameObject();
    // Stops a fade still running on this label, so two never work on it at once.
    Tweens::KillTarget(_text);
    Tweens::Fade(_text, 0.0f, kFadeSeconds)->AddOnComplete([go] { go->SetActive(false); });
}

void NumberController::EditingPreview() {
    Transform* parent = transform()->parent();
    NumbersController* numbers = parent ? parent->gameObject()->GetComponent<NumbersController>() : nullptr;
    if (!numbers) return;
    const bool inside = _colorIndex >= 0 && _colorIndex < numbers->PaletteSize();
    Color tint = inside ? numbers->ColorCollection()->Colors()[size_t(_colorIndex)] : Color::white();
    tint.a = 0.5f;
    if (_spriteRenderer) _spriteRenderer->set_color(tint);
    if (_text) _text->set_text(inside ? std::to_string(_colorIndex + 1) : "!!");
}

// ---- the set

void NumbersController::Initialize(PaintControllerNumber* paintController) {
    // Starts from nothing, so binding again does not keep markers from an earlier call.
    _numberControllers.clear();
    _order.clear();
    std::vector<NumberController*> markers;
    for (NumberController* m : gameObject()->GetComponentsInChildren<NumberController>(false)) markers.push_back(m);
    for (NumberController* marker : markers) {
        Vector3 p = marker->transform()->localPosition();
        int value = 0;
        // The marker's local position, turned into picture coordinates, picks the region under it.
        // Without a painter the value stays 0 for all, so only the first marker is bound.
        if (paintController) value = paintController->GetMaskValue(paintController->GetUVPos({p.x, p.y}));
        marker->Initialize(this);
        // The first marker in a region wins. A second one still shows its number but is left out
        // of the map, so it counts neither for its color nor for the progress.
        if (_numberControllers.count(value)) {
            Log::Error("Duplicate " + marker->gameObject()->name(), marker);
            continue;
        }
        _numberControllers[value] = marker;
        _order.push_back(value);
    }
}

NumberController* NumbersController::GetNumberController(int maskValue) const {
    auto it = _numberControllers.find(maskValue);
    return it == _numberControllers.end() ? nullptr : it->second;
}

std::vector<int> NumbersController::GetMaskValues(int colorIndex) const {
    std::vector<int> out;
    for (int value : _order) {
        // The lookup cannot fail, because values enter the list and the map together.
        NumberController* m = _numberControllers.at(value);
        if (m->ColorIndex() == colorIndex && !m->Filled()) out.push_back(value);
    }
    return out;
}

std::vector<Transform*> NumbersController::GetNumberTransforms(int colorIndex) const {
    std::vector<Transform*> out;
    for (int value : GetMaskValues(colorIndex)) out.push_back(_numberControllers.at(value)->transform());
    return out;
}

void NumbersController::FinishColor(int colorIndex) {
    // Sets only the flags, with no fade; it is used to restore finished colors from the record.
    for (auto& [value, m] : _numberControllers)
        if (m->ColorIndex() == colorIndex) m->Finish();
}

bool NumbersController::CheckColorFinished(int colorIndex) const {
    // A color without any bound marker counts as finished, so it is never offered as the next
    // color.
    for (auto& [value, m] : _numberControllers)
        if (m->ColorIndex() == colorIndex && !m->Filled()) return false;
    return true;
}

bool NumbersController::CheckAllFilled() const {
    // Also true when no marker is bound, which lets the painter's Run end at once.
    for (auto& [value, m] : _numberControllers)
        if (!m->Filled()) return false;
    return true;
}

float NumbersController::GetProgress() const {
    if (_numberControllers.empty()) return 1;
    int filled = 0;
    for (auto& [value, m] : _numberControllers) filled += m->Filled();
    return float(filled) / float(_numberControllers.size());
}

float NumbersController::GetProgressDiscreet() const {
    const int n = PaletteSize();
    if (n == 0) return 1;
    int finished = 0;
    // Counts whole colors only: with two of five colors done the result is 0.4, however many
    // regions of a third are filled.
    for (int i = 0; i < n; ++i) finished += CheckColorFinished(i);
    return float(finished) / float(n);
}

void NumbersController::ResetGame() {
    const int n = PaletteSize();
    // Markers with an index outside the palette keep their flag.
    for (auto& [value, m] : _numberControllers)
        if (m->ColorIndex() >= 0 && m->ColorIndex() < n) m->Reset();
}

// ---- the record

std::string NumberSave::ToJson() const {
    // The ordered variant writes members in the order they are added; the plain one would sort
    // them by name.
    nlohmann::ordered_json j;
    std::vector<int> sorted = finishedNumbers;
    std::sort(sorted.begin(), sorted.end());
    j["finishedNumbers"] = sorted;
    // The key's spelling is part of the saved format and must match the one read in FromJson, or
    // existing records stop loading.
    j["seclectedNumber"] = seclectedNumber;
    return j.dump();
}

std::optional<NumberSave> NumberSave::FromJson(const std::string& text, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<NumberSave> {
        if (error) *error = why;
        return std::nullopt;
    };
    // With exceptions switched off, bad text yields a discarded value, which is tested next.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) return fail("it is not JSON");
    if (!j.is_object()) return fail("it is not an object");
    NumberSave save;
    auto finished = j.find("finishedNumbers");
    // A missing list is accepted as no finished colors, whereas the selected number below is
    // required.
    if (finished != j.end()) {
        if (!finished->is_array()) return fail("\"finishedNumbers\" is not a list");
        for (const auto& v : *finished) {
            if (!v.is_number_integer()) return fail("\"finishedNumbers\" holds " + v.dump());
            auto x = v.get<int64_t>();
            // Checked in 64 bits before narrowing: 3000000000 is refused instead of turning into a
            // negative index.
            if (x < INT32_MIN || x > INT32_MAX) return fail("\"finishedNumbers\" holds " + v.dump());
            save.finishedNumbers.push_back(int(x));
        }
    }
    auto selected = j.find("seclectedNumber");
    if (selected == j.end()) return fail("\"seclectedNumber\" is missing");
    if (!selected->is_number_integer()) return fail("\"seclectedNumber\" is " + selected->dump());
    auto x = selected->get<int64_t>();
    if (x < INT32_MIN || x > INT32_MAX) return fail("\"seclectedNumber\" is " + selected->dump());
    save.seclectedNumber = int(x);
    return save;
}

}  // namespace Pigmo::Minigames::NumberColoring
