/*
 * Gives each object its id and liveness block. The block is shared, so handles can still read it
 * after the object is gone.
 */
#include "engine/core/Object.h"

#include <atomic>

namespace Engine {

void Detail::ThrowDeadRef() {
    throw EmptyHandleError("Ref: the handle is empty or its object was destroyed");
}

namespace {
std::atomic<int> g_nextInstanceId{1};
}

Object::Object() : _instanceId(g_nextInstanceId++), _liveness(std::make_shared<Detail::Liveness>()) {}

Object::~Object() { _liveness->alive = false; }

}  // namespace Engine
