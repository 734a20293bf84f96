/*
 * Turns a type_info into a readable name for error messages, keeping the raw name if demangling
 * fails.
 */
#include "engine/di/DiContainer.h"

#include <cstdlib>

#include <cxxabi.h>

namespace Engine {

std::string DemangledTypeName(const std::type_info& type) {
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = (status == 0 && name) ? name : type.name();
    std::free(name);
    return out;
}

}  // namespace Engine
