#pragma once
// The localization package of one app: languages by English name, term tables per language,
// the current language, translation of a term with the package's parameters, and translated
// objects looked up by name (or by a term whose translation is the object's name).
//
// Data lives under content/localization/: "languages.json" lists the enabled languages in order,
//   {"languages": [{"name": "English", "code": "en", "table": "English.json"}, ...]}
// and each table maps terms to texts, {"terms": {"Continue": "Continue", ...}}. "English" (or the
// first listed language) is the fallback: a language whose table is missing or malformed logs one
// error and shows the fallback's texts. A translation may hold "{[NAME]}" parameters, replaced by
// SetParameter values; composite placeholders ("{0}") are left for the caller's formats.
// The current language is kept in the preferences, so a later run starts in it. Changing it raises
// languageChanged, to which every live Localize component relabels at once. Main thread only.

#include <any>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"

namespace Engine {
class App;
}

namespace Engine::Localization {

struct LanguageInfo {
    std::string name;  // English name, "Russian"
    std::string code;  // ISO-639-1, "ru"
};

class LocalizationManager {
public:
    static constexpr const char* preferencesKey = "Localization.CurrentLanguage";

    LocalizationManager();
    static LocalizationManager& Of(App& app);
    static LocalizationManager& Current();
    static std::shared_ptr<LocalizationManager> SharedOf(App& app);

    // Replaces the languages and tables with those of `folder` (its languages.json). A missing
    // folder or list logs one error and leaves the package with English and no terms.
    void LoadFrom(const std::filesystem::path& folder);
    // Adds or replaces a language with its terms (tests, tools).
    void SetLanguage(const LanguageInfo& info, std::map<std::string, std::string, std::less<>> terms);

    // Enabled languages by English name, in order.
    std::vector<std::string> GetAllLanguages() const;
    const std::vector<LanguageInfo>& languages() const { return _languages; }
    bool HasLanguage(std::string_view name) const;

    const std::string& currentLanguage() const { return _current; }
    std::string currentLanguageCode() const;
    // Refuses (with one warning, keeping the current one) a name that is not enabled.
    bool SetCurrentLanguage(const std::string& name);
    Event<> languageChanged;

    // The device language by English name, from the locale environment unless set for tests.
    std::string deviceLanguage() const;
    void SetDeviceLanguageForTests(std::optional<std::string> name) { _deviceOverride = std::move(name); }

    // The translation of `term` in the current language with parameters applied; none when the
    // term has none (an empty text counts as none).
    std::optional<std::string> TryGetTranslation(std::string_view term) const;
    // The translation, or the term itself with one warning per missing term.
    std::string Translate(std::string_view term);

    void SetParameter(const std::string& name, std::string value);
    void ApplyParameters(std::string& text) const;

    // Translated objects (materials, textures, assets) registered under their names.
    template <class T>
    void AddTranslatedObject(const std::string& name, std::shared_ptr<T> object) {
        _objects[name] = std::any(std::move(object));
    }
    template <class T>
    std::shared_ptr<T> FindTranslatedObject(const std::string& name) const {
        auto it = _objects.find(name);
        if (it == _objects.end()) return nullptr;
        if (auto p = std::any_cast<std::shared_ptr<T>>(&it->second)) return *p;
        return nullptr;
    }
    // The object named by the term's translation in the current language, when it is a T.
    template <class T>
    std::shared_ptr<T> GetTranslatedObject(std::string_view term) const {
        auto name = TryGetTranslation(term);
        return name ? FindTranslatedObject<T>(*name) : nullptr;
    }

    // How many missing-term warnings were written (tests of the once-per-term rule).
    size_t missingTermWarnings() const { return _warnedTerms.size(); }

private:
    using Table = std::map<std::string, std::string, std::less<>>;
    const Table* CurrentTable() const;
    void ChooseStartLanguage();

    std::vector<LanguageInfo> _languages;
    std::map<std::string, Table, std::less<>> _tables;  // by language name; absent for a broken table
    std::string _fallback = "English";
    std::string _current = "English";
    std::optional<std::string> _deviceOverride;
    std::map<std::string, std::string, std::less<>> _parameters;
    std::map<std::string, std::any, std::less<>> _objects;
    std::set<std::string, std::less<>> _warnedTerms;
};

// A subscription to languageChanged that ends when it goes (or on Reset), also when the package
// went first. Components that relabel themselves hold one as a member.
class LanguageChangedSubscription {
public:
    LanguageChangedSubscription() = default;
    LanguageChangedSubscription(App& app, std::function<void()> handler);
    ~LanguageChangedSubscription() { Reset(); }
    LanguageChangedSubscription(LanguageChangedSubscription&& o) noexcept { *this = std::move(o); }
    LanguageChangedSubscription& operator=(LanguageChangedSubscription&& o) noexcept;
    LanguageChangedSubscription(const LanguageChangedSubscription&) = delete;
    LanguageChangedSubscription& operator=(const LanguageChangedSubscription&) = delete;
    void Reset();
    bool active() const { return bool(_connection); }

private:
    std::weak_ptr<LocalizationManager> _manager;
    EventConnection _connection;
};

}  // namespace Engine::Localization
