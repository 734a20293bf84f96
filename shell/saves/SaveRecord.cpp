/*
 * Logs one warning that names the record type, the member and the reason its saved value could not
 * be read.
 */
#include "shell/saves/SaveRecord.h"

#include "engine/core/Log.h"

namespace Pigmo::Configs::Saves::Detail {

void WarnBadMember(const char* type, const char* member, const std::exception& e) {
    Engine::Log::Warning(std::string("[SavesController] ") + type + "." + member + " could not be read (" +
                         e.what() + "); it keeps its default");
}

}  // namespace Pigmo::Configs::Saves::Detail
