/*
 * Loads the language list and term tables, picks the language to show and turns terms into texts.
 * LoadFrom rebuilds list and tables together and then chooses the start language;
 * SetCurrentLanguage switches later, stores the choice and tells the subscribers. A lookup runs
 * from Translate through TryGetTranslation, which takes the text from CurrentTable and fills in
 * parameters. Bad data is logged and not thrown to the caller, and a load ends with at least one
 * language.
 */
#include "engine/localization/LocalizationManager.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "engine/app/App.h"
#include "engine/app/PerApp.h"
#include "engine/core/Log.h"
#include "engine/localization/LanguageCodes.h"
#include "engine/platform/Files.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Preferences.h"

namespace Engine::Localization {

namespace {

// Reads one table file; throws with the reason when it is missing or malformed.
std::map<std::string, std::string, std::less<>> ReadTable(const std::filesystem::path& path) {
    auto json = nlohmann::json::parse(Files::ReadAllText(path, 16u << 20));
    if (!json.is_object() || !json.contains("terms") || !json["terms"].is_object())
        throw std::runtime_error("expected an object with a \"terms\" object");
    std::map<std::string, std::string, std::less<>> terms;
    for (auto& [term, text] : json["terms"].items()) {
        // One value that is not a string rejects the whole table, not just its own term.
        if (!text.is_string()) throw std::runtime_error("term \"" + term + "\" is not a text");
        terms.emplace(term, text.get<std::string>());
    }
    return terms;
}

}  // namespace

LocalizationManager::LocalizationManager() { _languages.push_back({"English", "en"}); }

LocalizationManager& LocalizationManager::Of(App& app) { return *SharedOf(app); }

std::shared_ptr<LocalizationManager> LocalizationManager::SharedOf(App& app) {
    return PerApp<LocalizationManager>(app, [&] {
        auto m = std::make_shared<LocalizationManager>();
        // The hook only keeps the package alive as long as the app.
        app.AddPhaseHook(FramePhase::EndOfFrame, [m] {});
        auto folder = Platform::ContentPath() / "localization";
        // Without a languages.json the constructor's English stays and no error is logged.
        if (std::filesystem::exists(folder / "languages.json")) m->LoadFrom(folder);
        return m;
    });
}

LocalizationManager& LocalizationManager::Current() { return Of(App::Current()); }

void LocalizationManager::LoadFrom(const std::filesystem::path& folder) {
    // Cleared before parsing, so a failed load leaves nothing of the earlier data. Parameters,
    // translated objects and subscribers are kept.
    _languages.clear();
    _tables.clear();
    _warnedTerms.clear();
    try {
        auto json = nlohmann::json::parse(Files::ReadAllText(folder / "languages.json", 1u << 20));
        if (!json.is_object() || !json.contains("languages") || !json["languages"].is_array())
            throw std::runtime_error("expected an object with a \"languages\" array");
        for (auto& entry : json["languages"]) {
            if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string()) {
                Log::Error("[Localization] languages.json: an entry without a name; skipped");
                continue;
            }
            LanguageInfo info{entry["name"].get<std::string>(), entry.value("code", std::string())};
            if (HasLanguage(info.name)) {
                Log::Warning("[Localization] languages.json: " + info.name +
                             " listed twice; the first is kept");
                continue;
            }
            // Listed before its table is read, so a language whose table fails can still be
            // selected.
            _languages.push_back(info);
            // Without a "table" entry, "Russian" reads Russian.json. Separators and a leading dot
            // are refused, so a name like "../x.json" cannot lead out of the folder.
            std::string table = entry.value("table", info.name + ".json");
            if (table.find('/') != std::string::npos || table.find('\\') != std::string::npos ||
                table.starts_with("."))
                Log::Error("[Localization] " + info.name + ": table name \"" + table +
                           "\" is not a plain file name");
            else
                try {
                    // The right side of the assignment is evaluated first, so when ReadTable
                    // throws no empty entry is created. CurrentTable relies on that absence to
                    // move on to the fallback.
                    _tables[info.name] = ReadTable(folder / table);
                } catch (const std::exception& e) {
                    Log::Error("[Localization] " + info.name + ": " + table + ": " + e.what() +
                               "; its texts fall back to the default language");
                }
        }
    } catch (const std::exception& e) {
        // Languages and tables taken in before the throw stay.
        Log::Error("[Localization] " + (folder / "languages.json").string() + ": " + e.what());
    }
    // The front() call below needs a list that is not empty.
    if (_languages.empty()) _languages.push_back({"English", "en"});
    _fallback = HasLanguage("English") ? "English" : _languages.front().name;
    ChooseStartLanguage();
}

void LocalizationManager::SetLanguage(const LanguageInfo& info,
                                      std::map<std::string, std::string, std::less<>> terms) {
    // A language already listed keeps its old code; only its terms are replaced.
    if (!HasLanguage(info.name)) _languages.push_back(info);
    _tables[info.name] = std::move(terms);
}

// Tries the saved choice, then the device language, then the fallback: with only English and
// Russian listed, a saved "French" and a German device give English. Sets _current directly, so no
// event is raised and the preferences stay as they were.
void LocalizationManager::ChooseStartLanguage() {
    std::string saved = Preferences::GetString(preferencesKey);
    if (HasLanguage(saved))
        _current = saved;
    else if (std::string device = deviceLanguage(); HasLanguage(device))
        _current = device;
    else
        _current = _fallback;
}

std::vector<std::string> LocalizationManager::GetAllLanguages() const {
    std::vector<std::string> names;
    for (auto& l : _languages) names.push_back(l.name);
    return names;
}

bool LocalizationManager::HasLanguage(std::string_view name) const {
    for (auto& l : _languages)
        if (l.name == name) return true;
    return false;
}

std::string LocalizationManager::currentLanguageCode() const {
    for (auto& l : _languages)
        if (l.name == _current) return l.code;
    return {};
}

bool LocalizationManager::SetCurrentLanguage(const std::string& name) {
    if (!HasLanguage(name)) {
        Log::Warning("[Localization] unknown language \"" + name + "\"; " + _current + " is kept");
        return false;
    }
    // Saved even when the language is already current, because that one may have come from the
    // device or the fallback; from now on it counts as the saved choice.
    Preferences::SetString(preferencesKey, name);
    Preferences::Save();
    if (name == _current) return true;
    // Set before the event is raised, since handlers that translate read _current.
    _current = name;
    languageChanged.Raise();
    return true;
}

std::string LocalizationManager::deviceLanguage() const {
    return _deviceOverride ? *_deviceOverride : DeviceLanguageFromEnvironment();
}

// The fallback works by table, not by term: a language that has a table does not borrow missing
// terms from the fallback's. The pointer refers into _tables and does not survive a LoadFrom.
const LocalizationManager::Table* LocalizationManager::CurrentTable() const {
    if (auto it = _tables.find(_current); it != _tables.end()) return &it->second;
    if (auto it = _tables.find(_fallback); it != _tables.end()) return &it->second;
    return nullptr;
}

std::optional<std::string> LocalizationManager::TryGetTranslation(std::string_view term) const {
    const Table* table = CurrentTable();
    if (!table) return std::nullopt;
    auto it = table->find(term);
    if (it == table->end() || it->second.empty()) return std::nullopt;
    // Parameters are filled into a copy, so the table keeps its markers and later SetParameter
    // values still take effect.
    std::string text = it->second;
    ApplyParameters(text);
    return text;
}

std::string LocalizationManager::Translate(std::string_view term) {
    if (auto t = TryGetTranslation(term)) return *t;
    // The insertion succeeds only the first time, so a term warns once across all languages until
    // LoadFrom clears the set. An empty term comes back empty without a warning.
    if (!term.empty() && _warnedTerms.emplace(term).second)
        Log::Warning("[Localization] no " + _current + " text for term \"" + std::string(term) + "\"");
    return std::string(term);
}

void LocalizationManager::SetParameter(const std::string& name, std::string value) {
    _parameters[name] = std::move(value);
}

// Works in one pass from left to right. With NAME set to "Ann", "Hi {[NAME]}!" has open 3 and
// close 9: "Hi " and "Ann" are appended, i becomes 11 and the tail adds "!". Inserted values are
// not scanned again, so a marker inside a value stays as text.
void LocalizationManager::ApplyParameters(std::string& text) const {
    if (_parameters.empty() || text.find("{[") == std::string::npos) return;
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        size_t open = text.find("{[", i);
        if (open == std::string::npos) break;
        size_t close = text.find("]}", open + 2);
        if (close == std::string::npos) break;
        out.append(text, i, open - i);
        // An unknown name keeps its marker in the output, brackets included.
        auto it = _parameters.find(std::string_view(text).substr(open + 2, close - open - 2));
        if (it != _parameters.end())
            out += it->second;
        else
            out.append(text, open, close + 2 - open);
        i = close + 2;
    }
    // Adds the rest after the last complete marker, including a "{[" that is never closed.
    out.append(text, i, std::string::npos);
    text = std::move(out);
}

LanguageChangedSubscription::LanguageChangedSubscription(App& app, std::function<void()> handler) {
    auto m = LocalizationManager::SharedOf(app);
    _connection = m->languageChanged.Subscribe(std::move(handler));
    // Held weakly, so a subscription does not keep the manager alive.
    _manager = m;
}

LanguageChangedSubscription& LanguageChangedSubscription::operator=(
    LanguageChangedSubscription&& o) noexcept {
    if (this != &o) {
        // The old subscription must end before its connection is overwritten, or its handler would
        // stay on the event. Moving the weak pointer empties o, so its destructor has nothing to
        // unsubscribe.
        Reset();
        _manager = std::move(o._manager);
        _connection = std::exchange(o._connection, EventConnection{});
    }
    return *this;
}

void LanguageChangedSubscription::Reset() {
    // The lock fails once the manager is gone, and its event went with it. A second Reset finds no
    // manager and does nothing.
    if (auto m = _manager.lock()) m->languageChanged.Unsubscribe(_connection);
    _manager.reset();
    _connection = {};
}

}  // namespace Engine::Localization
