/*
 * Serves settings from an in-memory map of strings that is loaded from a JSON file on first use.
 * Setters and deletions change only the map until Save writes it out whole, and Reload discards
 * it, so unsaved changes are lost. Integers are stored as decimal text and parsed when read.
 */
#include "engine/platform/Preferences.h"

#include <mutex>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/Platform.h"

namespace Engine {

namespace {
std::recursive_mutex g_mutex;
std::optional<std::map<std::string, std::string>> g_values;

// Call with g_mutex held, and keep holding it while using the returned reference.
std::map<std::string, std::string>& Values() {
    if (g_values) return *g_values;
    // Filled before reading, so a missing or broken file leaves an empty map and is not tried
    // again on each access.
    g_values.emplace();
    auto path = Preferences::FilePath();
    if (!Files::Exists(path)) return *g_values;
    try {
        auto j = nlohmann::json::parse(Files::ReadAllText(path, 16u << 20));
        // Values that are not strings are skipped, and so vanish from the file at the next Save.
        for (auto& [k, v] : j.items())
            if (v.is_string()) (*g_values)[k] = v.get<std::string>();
    } catch (const std::exception& e) {
        Log::Error(std::string("[Preferences] ") + path.string() +
                   " is unreadable, starting empty: " + e.what());
        // Keeps a copy because the next Save overwrites the original; failing to copy is ignored.
        std::error_code ec;
        std::filesystem::copy_file(path, path.string() + ".unreadable",
                                   std::filesystem::copy_options::overwrite_existing, ec);
    }
    return *g_values;
}
}  // namespace

std::filesystem::path Preferences::FilePath() { return Platform::PersistentDataPath() / "prefs.json"; }

bool Preferences::HasKey(const std::string& key) {
    std::lock_guard lock(g_mutex);
    return Values().count(key) != 0;
}

std::string Preferences::GetString(const std::string& key, const std::string& fallback) {
    std::lock_guard lock(g_mutex);
    auto& v = Values();
    auto it = v.find(key);
    return it == v.end() ? fallback : it->second;
}

void Preferences::SetString(const std::string& key, const std::string& value) {
    std::lock_guard lock(g_mutex);
    Values()[key] = value;
}

int Preferences::GetInt(const std::string& key, int fallback) {
    std::lock_guard lock(g_mutex);
    auto& v = Values();
    auto it = v.find(key);
    if (it == v.end()) return fallback;
    try {
        // Leading digits are enough, so "42abc" gives 42; text without a number or out of int
        // range throws and gives the fallback.
        return std::stoi(it->second);
    } catch (...) {
        return fallback;
    }
}

void Preferences::SetInt(const std::string& key, int value) { SetString(key, std::to_string(value)); }

void Preferences::DeleteKey(const std::string& key) {
    std::lock_guard lock(g_mutex);
    Values().erase(key);
}

void Preferences::DeleteAll() {
    // The map stays loaded but empty, so the old file is not read back.
    std::lock_guard lock(g_mutex);
    Values().clear();
}

void Preferences::Save() {
    std::lock_guard lock(g_mutex);
    nlohmann::json j = nlohmann::json::object();
    for (auto& [k, v] : Values()) j[k] = v;
    try {
        // Text that is not valid UTF-8 makes dump throw before the file is touched, leaving the
        // last save in place.
        Files::WriteAllText(FilePath(), j.dump(1));
    } catch (const std::exception& e) {
        Log::Error(std::string("[Preferences] save failed: ") + e.what());
    }
}

void Preferences::Reload() {
    std::lock_guard lock(g_mutex);
    g_values.reset();
}

}  // namespace Engine
