/*
 * Turns locale strings into English language names by a linear search of a fixed code table. The
 * environment lookup stops at the first locale variable with a value and sends that value through
 * the same search, so an unknown code ends as English and not as an error.
 */
#include "engine/localization/LanguageCodes.h"

#include <cctype>
#include <cstdlib>
#include <utility>

namespace Engine::Localization {

namespace {
// Several codes may share a name: nb, nn and no all give Norwegian, so a name does not lead back
// to a single code.
constexpr std::pair<const char*, const char*> kCodes[] = {
    {"af", "Afrikaans"}, {"ar", "Arabic"},     {"be", "Belarusian"}, {"bg", "Bulgarian"},
    {"bn", "Bengali"},   {"ca", "Catalan"},    {"cs", "Czech"},      {"da", "Danish"},
    {"de", "German"},    {"el", "Greek"},      {"en", "English"},    {"es", "Spanish"},
    {"et", "Estonian"},  {"eu", "Basque"},     {"fa", "Persian"},    {"fi", "Finnish"},
    {"fr", "French"},    {"he", "Hebrew"},     {"hi", "Hindi"},      {"hr", "Croatian"},
    {"hu", "Hungarian"}, {"hy", "Armenian"},   {"id", "Indonesian"}, {"is", "Icelandic"},
    {"it", "Italian"},   {"ja", "Japanese"},   {"ka", "Georgian"},   {"kk", "Kazakh"},
    {"ko", "Korean"},    {"ky", "Kyrgyz"},     {"lt", "Lithuanian"}, {"lv", "Latvian"},
    {"mn", "Mongolian"}, {"ms", "Malay"},      {"nb", "Norwegian"},  {"nl", "Dutch"},
    {"nn", "Norwegian"}, {"no", "Norwegian"},  {"pl", "Polish"},     {"pt", "Portuguese"},
    {"ro", "Romanian"},  {"ru", "Russian"},    {"sk", "Slovak"},     {"sl", "Slovenian"},
    {"sq", "Albanian"},  {"sr", "Serbian"},    {"sv", "Swedish"},    {"th", "Thai"},
    {"tg", "Tajik"},     {"tk", "Turkmen"},    {"tr", "Turkish"},    {"uk", "Ukrainian"},
    {"uz", "Uzbek"},     {"vi", "Vietnamese"}, {"zh", "Chinese"},
};
}  // namespace

std::optional<std::string> LanguageNameOfCode(std::string_view locale) {
    // "ll[_CC][.charset][@modifier]": the language is the leading letters.
    size_t n = 0;
    while (n < locale.size() && std::isalpha(static_cast<unsigned char>(locale[n]))) ++n;
    // Lowercased so that "EN_us" matches "en". The whole run of letters must equal a code: "eng"
    // finds nothing, and neither does an empty run.
    std::string code;
    for (size_t i = 0; i < n; ++i) code += char(std::tolower(static_cast<unsigned char>(locale[i])));
    for (const auto& [c, name] : kCodes)
        if (code == c) return std::string(name);
    return std::nullopt;
}

std::string DeviceLanguageFromEnvironment() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        // A variable set to an empty text counts as unset.
        if (!v || !*v) continue;
        std::string_view s(v);
        if (s == "C" || s == "POSIX" || s.starts_with("C.")) return "English";
        // The first variable with a value decides: LC_ALL=xx with LANG=de_DE gives English, not
        // German.
        return LanguageNameOfCode(s).value_or("English");
    }
    return "English";
}

}  // namespace Engine::Localization
