#include "engine/input/InputEvent.h"

namespace Engine {

InputQueue& InputQueue::Main() {
    static InputQueue q;
    return q;
}

}  // namespace Engine
