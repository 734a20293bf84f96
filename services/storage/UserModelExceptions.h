#pragma once
// How user-model failures are announced: a failing Load, Save or ResetData logs the error and
// raises this event with the method name, the file name and the error; the operation then
// returns normally. Subscribing and unsubscribing may come from any thread.

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace Tavo::Storage {

struct TavoUserModelExceptionArgs {
    TavoUserModelExceptionArgs(std::string methodName, std::string fileName, std::exception_ptr exception)
        : methodName(std::move(methodName)), fileName(std::move(fileName)), exception(std::move(exception)) {}

    std::string methodName;
    std::string fileName;
    std::exception_ptr exception;

    // The error's message ("" for a null error).
    std::string ExceptionMessage() const;
    // Lines end with LF then CR; peers parse the text that way. No stack trace is kept here.
    std::string FormatMessage() const;
};

class TavoUserModelExceptionEvent {
public:
    using Handler = std::function<void(const TavoUserModelExceptionArgs&)>;
    uint64_t Subscribe(Handler handler);
    void Unsubscribe(uint64_t token);
    // Calls the handlers in subscription order; nothing when there are none.
    void ReportException(const TavoUserModelExceptionArgs& args) const;
    void Clear();

private:
    using List = std::vector<std::pair<uint64_t, Handler>>;
    mutable std::mutex _mutex;
    std::shared_ptr<const List> _handlers;
    uint64_t _nextId = 0;
};

// The live framework's event.
struct TavoUserModelExceptionsHandler {
    static TavoUserModelExceptionEvent& exception();
    static uint64_t Subscribe(TavoUserModelExceptionEvent::Handler handler) {
        return exception().Subscribe(std::move(handler));
    }
    static void Unsubscribe(uint64_t token) { exception().Unsubscribe(token); }
    static void ReportException(const TavoUserModelExceptionArgs& args) { exception().ReportException(args); }
};

}  // namespace Tavo::Storage
