#pragma once
// Opens a web address in the desktop's browser: "xdg-open" started with the address as its one
// argument (no shell, so nothing in the address is interpreted), not waited for. Only http and
// https addresses without spaces or control characters are opened; others are refused with a log
// line. Tests replace the opener to record the addresses instead.

#include <functional>
#include <string>

namespace Engine::Platform {

// False when the address was refused or the browser could not be started (logged).
bool OpenURL(const std::string& url);
// An empty function restores the desktop opener.
void SetUrlOpenerForTests(std::function<void(const std::string&)> opener);

}  // namespace Engine::Platform
