/*
 * Turns a term or a plain format plus run-time values into the text to show. Both LocalizedFormat
 * and LocalizedParam ask Translation first and fall back to the plain format when it returns
 * nothing. Formatting goes through FormatOrKeep, so a FormatError does not reach the caller.
 */
#include "services/localization/LocalizedFormat.h"

#include "engine/core/Log.h"

namespace Tavo::Localization {

namespace {
// An empty term means "unused" and is answered without asking the manager.
std::optional<std::string> Translation(const std::string& term) {
    if (term.empty()) return std::nullopt;
    return Engine::Localization::LocalizationManager::Current().TryGetTranslation(term);
}
}  // namespace

std::string FormatOrKeep(const std::string& format, const FormatArgs& args) {
    try {
        return Tavo::Core::CompositeFormat::Format(format, args);
    } catch (const Tavo::Core::FormatError& e) {
        Engine::Log::Warning(std::string("[Localization] ") + e.what() + "; the text is kept unformatted");
        return format;
    }
}

std::string LocalizedFormat::Format(const FormatArgs& args) const {
    if (auto t = Translation(_localizedFormat)) return FormatOrKeep(*t, args);
    return FormatOrKeep(_format, args);
}

LocalizedParam LocalizedParam::FromFormat(std::string format, FormatArgs args) {
    LocalizedParam p;
    p.SetFormat(std::move(format), std::move(args));
    return p;
}

void LocalizedParam::Set(std::string localizedFormat, FormatArgs args) {
    _localizedFormat = std::move(localizedFormat);
    _format.clear();
    _params = std::move(args);
}

// The old term must go, since ToString prefers a translated term and would ignore the new format.
void LocalizedParam::SetFormat(std::string format, FormatArgs args) {
    _format = std::move(format);
    _localizedFormat.clear();
    _params = std::move(args);
}

LocalizedParam& LocalizedParam::SetParams(FormatArgs args) {
    _params = std::move(args);
    return *this;
}

// Without values the text is returned untouched, so a literal {0} stays visible; an empty list
// still goes through the formatter.
std::string LocalizedParam::ToString() const {
    if (auto t = Translation(_localizedFormat)) return _params ? FormatOrKeep(*t, *_params) : *t;
    if (_format.empty()) return {};
    return _params ? FormatOrKeep(_format, *_params) : _format;
}

}  // namespace Tavo::Localization
