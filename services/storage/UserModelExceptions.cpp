/*
 * Renders a captured failure as text and delivers failures to subscribers. A published handler
 * list is not modified: Subscribe and Unsubscribe build a new list under the mutex and swap it in,
 * so a report already running keeps the list it started with.
 */
#include "services/storage/UserModelExceptions.h"

namespace Tavo::Storage {

std::string TavoUserModelExceptionArgs::ExceptionMessage() const {
    if (!exception) return {};
    try {
        // An exception_ptr gives no direct access to its object, so it is rethrown and caught by
        // type.
        std::rethrow_exception(exception);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

std::string TavoUserModelExceptionArgs::FormatMessage() const {
    return "methodName: " + methodName + "\n\rfileName: " + fileName +
           "\n\rexception: " + ExceptionMessage() + "\n\rstackTrace: ";
}

uint64_t TavoUserModelExceptionEvent::Subscribe(Handler handler) {
    std::lock_guard lock(_mutex);
    auto next = std::make_shared<List>(_handlers ? *_handlers : List{});
    // Ids start at 1 and keep counting after Clear, so an old token cannot match a newer handler.
    uint64_t id = ++_nextId;
    next->emplace_back(id, std::move(handler));
    _handlers = std::move(next);
    return id;
}

void TavoUserModelExceptionEvent::Unsubscribe(uint64_t token) {
    std::lock_guard lock(_mutex);
    if (!_handlers) return;
    auto next = std::make_shared<List>();
    for (auto& h : *_handlers)
        if (h.first != token) next->push_back(h);
    _handlers = std::move(next);
}

void TavoUserModelExceptionEvent::ReportException(const TavoUserModelExceptionArgs& args) const {
    std::shared_ptr<const List> snapshot;
    {
        std::lock_guard lock(_mutex);
        snapshot = _handlers;
    }
    if (!snapshot) return;
    // The lock is released by now, so a handler may subscribe or unsubscribe without deadlock; the
    // change counts from the next report.
    for (auto& h : *snapshot) h.second(args);
}

void TavoUserModelExceptionEvent::Clear() {
    std::lock_guard lock(_mutex);
    _handlers.reset();
}

}  // namespace Tavo::Storage
