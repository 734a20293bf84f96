#pragma once
// The device's language: ISO-639-1 codes to English language names, and the POSIX locale
// variables (LC_ALL, then LC_MESSAGES, then LANG, as the C library reads them).

#include <optional>
#include <string>
#include <string_view>

namespace Engine::Localization {

// "uk" or "uk_UA.UTF-8" → "Ukrainian"; none for an unknown code.
std::optional<std::string> LanguageNameOfCode(std::string_view localeOrCode);
// The English name of the language the process environment selects; "English" when the
// environment names none ("C", "POSIX", empty) or a code missing from the table.
std::string DeviceLanguageFromEnvironment();

}  // namespace Engine::Localization
