#pragma once
// What an empty handle throws when it is used as if it held something: a default-constructed
// task, or a Ref whose object was destroyed. Handles that can answer instead (an asset handle's
// address and error) do so rather than throw.

#include <stdexcept>
#include <string>

namespace Engine {

class EmptyHandleError : public std::logic_error {
public:
    explicit EmptyHandleError(const std::string& what) : std::logic_error(what) {}
};

}  // namespace Engine
