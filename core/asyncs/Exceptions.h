#pragma once
// Exception types of the core framework. Messages name the operation and the state.

#include <stdexcept>
#include <string>

namespace Tavo {

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
};

// An operation called in a state that does not allow it.
class InvalidOperationException : public Exception {
public:
    explicit InvalidOperationException(const std::string& message) : Exception(message) {}
};

// An argument outside its valid values; keeps the parameter's name and the value it had.
class ArgumentOutOfRangeException : public Exception {
public:
    ArgumentOutOfRangeException(std::string paramName, std::string actualValue)
        : Exception("Specified argument was out of the range of valid values. (Parameter '" + paramName +
                    "') Actual value was " + actualValue + "."),
          _paramName(std::move(paramName)),
          _actualValue(std::move(actualValue)) {}
    const std::string& paramName() const { return _paramName; }
    const std::string& actualValue() const { return _actualValue; }

private:
    std::string _paramName;
    std::string _actualValue;
};

// A task or operation that was cancelled before it produced its result.
class OperationCanceledException : public Exception {
public:
    explicit OperationCanceledException(const std::string& message = "The operation was canceled.")
        : Exception(message) {}
};

}  // namespace Tavo
