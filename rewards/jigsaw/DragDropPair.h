#pragma once
// The piece and the slot of one board cell; `_index` is the cell (row x columns + column).

#include <memory>

#include "engine/core/Object.h"

namespace Pigmo::Minigames::Rewards {

class DragController;
class DropController;

struct DragDropPair {
    int _index = 0;
    Engine::Ref<DragController> _dragController;
    Engine::Ref<DropController> _dropController;
};

using DragDropPairPtr = std::shared_ptr<DragDropPair>;

}  // namespace Pigmo::Minigames::Rewards
