#pragma once
// Text hygiene for what users type into feedback: characters XML 1.0 forbids are dropped (a
// message holding U+0001 must not make the request document invalid), markup is escaped before
// it goes into the HTML page support staff open, and mail headers never carry line breaks.

#include <string>
#include <string_view>

namespace Tavo::Users::UserSaves {

// Drops code points XML 1.0 does not allow (controls other than tab, LF, CR; surrogates; U+FFFE,
// U+FFFF) and bytes that are not valid UTF-8.
std::string DropXmlForbidden(std::string_view text);
// & < > " ' as character references.
std::string HtmlEscape(std::string_view text);
// Every occurrence of `from` replaced by `to`, left to right.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to);
// A new random GUID, 36 lowercase characters with hyphens (version 4).
std::string NewGuid();
std::string Base64(const void* data, size_t size);

}  // namespace Tavo::Users::UserSaves
