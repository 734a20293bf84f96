#pragma once
// Localized formats and parameters: a translated text (or a plain fallback format) used as a
// composite format with run-time values, on top of the engine's localization package.
// A format that does not fit its values (a placeholder past the arguments) logs a warning and
// leaves the text unformatted, so a designer slip never blanks a label.

#include <memory>
#include <optional>
#include <string>

#include "core/extensions/CompositeFormat.h"

namespace Tavo::Localization {

using Tavo::Core::FormatArgs;

// Formats `format` with `args`; on a format error logs one warning and returns `format` as is.
std::string FormatOrKeep(const std::string& format, const FormatArgs& args);

// Designer value: a plain composite format and a term (empty when unused).
struct LocalizedFormat {
    std::string _format;
    std::string _localizedFormat;

    // The term's translation used as the format when it has one, else `_format`.
    std::string Format(const FormatArgs& args) const;
};

class ILocalizedParam {
public:
    virtual ~ILocalizedParam() = default;
    virtual ILocalizedParam& SetParams(FormatArgs args) = 0;
};

class LocalizedParam : public ILocalizedParam {
public:
    LocalizedParam() = default;
    explicit LocalizedParam(std::string localizedFormat) : _localizedFormat(std::move(localizedFormat)) {}
    // A term with values; use FromFormat for a plain format.
    LocalizedParam(std::string localizedFormat, FormatArgs args) {
        Set(std::move(localizedFormat), std::move(args));
    }
    static LocalizedParam FromFormat(std::string format, FormatArgs args);

    // Term and values; the plain format is cleared.
    void Set(std::string localizedFormat, FormatArgs args);
    // Plain format and values; the term is cleared.
    void SetFormat(std::string format, FormatArgs args);
    LocalizedParam& SetParams(FormatArgs args) override;

    std::string ToString() const;

    std::string _format;
    std::string _localizedFormat;
    std::optional<FormatArgs> _params;  // none differs from an empty list: none means "do not format"
};

// Designer value: a term naming a translated object.
struct LocalizedObject {
    std::string mTerm;

    template <class T>
    std::shared_ptr<T> GetLocalizedInstance() const;
};

}  // namespace Tavo::Localization

#include "engine/localization/LocalizationManager.h"

template <class T>
std::shared_ptr<T> Tavo::Localization::LocalizedObject::GetLocalizedInstance() const {
    return Engine::Localization::LocalizationManager::Current().GetTranslatedObject<T>(mTerm);
}
