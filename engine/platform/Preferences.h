#pragma once
// A persistent string store by key, kept as one JSON file in the data folder ("prefs.json").
// Changes stay in memory until Save (written atomically); a corrupt file is logged and read as empty.

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace Engine {

class Preferences {
public:
    static bool HasKey(const std::string& key);
    static std::string GetString(const std::string& key, const std::string& fallback = "");
    static void SetString(const std::string& key, const std::string& value);
    static int GetInt(const std::string& key, int fallback = 0);
    static void SetInt(const std::string& key, int value);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    static void Save();
    // Forgets the in-memory copy so the next access reads the file again (tests, data-folder change).
    static void Reload();
    static std::filesystem::path FilePath();
};

}  // namespace Engine
