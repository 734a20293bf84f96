/*
 * Keeps one context pointer per thread, null until set, so setting it on one thread leaves the
 * others unchanged.
 */
#include "engine/tasks/SynchronizationContext.h"

namespace Engine {

namespace {
thread_local std::shared_ptr<SynchronizationContext> t_current;
}

std::shared_ptr<SynchronizationContext> SynchronizationContext::Current() { return t_current; }
bool SynchronizationContext::HasCurrent() { return t_current != nullptr; }
void SynchronizationContext::SetCurrent(std::shared_ptr<SynchronizationContext> context) {
    t_current = std::move(context);
}

}  // namespace Engine
