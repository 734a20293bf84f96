/*
 * Asks the current app for its input queue, passing a factory for an empty one.
 */
#include "engine/input/InputEvent.h"

#include <memory>

#include "engine/app/App.h"

namespace Engine {

InputQueue& InputQueue::Main() {
    return *App::Current().System<InputQueue>([] { return std::make_shared<InputQueue>(); });
}

}  // namespace Engine
