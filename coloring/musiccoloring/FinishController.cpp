/*
 * Keeps a map from mask value to point marker, built by `Initialize` from the object's direct
 * children. `Fill` and `Clear` change the markers' own flags, and the progress queries count those
 * flags anew on each call.
 */
#include "coloring/musiccoloring/FinishController.h"

#include "coloring/painter/PaintController.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Pigmo::Minigames::MusicColoring {

void FinishController::Initialize(Coloring::PaintController* paintController) {
    // Cleared before the null check, so a missing painter leaves an empty map, not the previous
    // one.
    _numberControllers.clear();
    if (!paintController) return;
    Engine::Transform* self = transform();
    for (int i = 0; i < self->childCount(); ++i) {
        Engine::GameObject* child = self->GetChild(i)->gameObject();
        if (!child->activeSelf()) continue;
        auto* point = child->GetComponent<PointController>();
        if (!point) continue;
        Engine::Vector3 local = child->transform()->localPosition();
        // The marker's local x and y are taken as a position on the picture, turned into UV and
        // looked up in the mask.
        int value = paintController->GetMaskValue(paintController->GetUVPos({local.x, local.y}));
        point->Initialize(this);
        // `emplace` keeps the entry already there, so the first child on a value wins.
        if (!_numberControllers.emplace(value, point).second)
            Engine::Log::Error("Duplicate " + child->name(), point);
    }
}

void FinishController::Clear() {
    for (auto& [value, point] : _numberControllers) point->SetFilled(false);
}

void FinishController::Fill(int maskValue) {
    // A mask value with no marker is ignored.
    if (auto it = _numberControllers.find(maskValue); it != _numberControllers.end())
        it->second->SetFilled(true);
}

int FinishController::FilledCount() const {
    int filled = 0;
    for (const auto& [value, point] : _numberControllers) filled += point->Filled() ? 1 : 0;
    return filled;
}

bool FinishController::CheckAllFilled(int count) const { return FilledCount() == count; }

float FinishController::GetProgress(int count) const {
    return count > 0 ? float(FilledCount()) / float(count) : 1.0f;
}

}  // namespace Pigmo::Minigames::MusicColoring
