/*
 * Type checks and the range failure that the record templates call while reading a member, each
 * raising std::invalid_argument with the name of the type or member at fault.
 */
#include "services/storage/JsonRecord.h"

#include <stdexcept>

namespace Tavo::Storage::Detail {

void RequireObject(const Json& j, const char* type) {
    if (!j.is_object())
        throw std::invalid_argument(std::string("JSON for ") + type + " must be an object, not " +
                                    j.type_name());
}

void RequireArray(const Json& j, const char* member) {
    if (!j.is_array())
        throw std::invalid_argument(std::string("JSON member ") + member + " must be an array, not " +
                                    j.type_name());
}

// The value is printed with dump(), so the message shows the number as JSON holds it, before any
// cast could wrap or cut it.
void IntegerOutOfRange(const Json& j, const char* member) {
    throw std::invalid_argument(std::string("JSON member ") + member + " = " + j.dump() +
                                " does not fit its integer type");
}

}  // namespace Tavo::Storage::Detail
