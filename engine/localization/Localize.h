#pragma once
// The localize component: puts the translation of its term into the text label of its object and
// does it again whenever the language changes (while active), or when asked (OnLocalize).
// During each localization, after the translation is known and before it is applied, the
// localization event runs: designer-bound listeners first, then those added at run time; any of
// them may replace mainTranslation(). A term without a translation shows the term itself (with
// one warning per term from the package). Designer fields: `mTerm`, `translatedObjects`.

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/localization/LocalizationManager.h"
#include "engine/scene/Component.h"

namespace Engine::UI {
class Text;
}

namespace Engine::Localization {

class Localize : public Component {
public:
    std::string mTerm;
    // Objects this component can swap in, by name (materials, textures, assets).
    std::vector<std::pair<std::string, std::any>> translatedObjects;

    const std::string& term() const { return mTerm; }
    void SetTerm(std::string term);

    // Designer-bound listeners stay; RemoveAllRuntimeListeners clears only the others.
    EventConnection AddPersistentListener(std::function<void(Localize&)> listener);
    EventConnection AddRuntimeListener(std::function<void(Localize&)> listener);
    void RemoveAllRuntimeListeners() { _runtime.Clear(); }

    // Localizes now; without `force` it does nothing when the term and language are those of the
    // last application.
    void OnLocalize(bool force = false);

    // Valid inside a listener: the text about to be applied.
    const std::string& mainTranslation() const { return _mainTranslation; }
    void set_mainTranslation(std::string text) { _mainTranslation = std::move(text); }
    bool localizing() const { return _localizing; }

    template <class T>
    void AddTranslatedObject(std::string name, std::shared_ptr<T> object) {
        translatedObjects.emplace_back(std::move(name), std::any(std::move(object)));
    }
    // This component's object of that name when it is a T, else the package's.
    template <class T>
    std::shared_ptr<T> FindTranslatedObject(const std::string& name) const {
        for (auto& [n, o] : translatedObjects)
            if (n == name)
                if (auto p = std::any_cast<std::shared_ptr<T>>(&o)) return *p;
        return LocalizationManager::Current().FindTranslatedObject<T>(name);
    }

    // How often a text was applied (tests).
    int applyCount() const { return _applyCount; }

    void OnEnable() override;
    void OnDisable() override;

private:
    Event<Localize&> _persistent;
    Event<Localize&> _runtime;
    std::string _mainTranslation;
    std::string _lastTerm, _lastLanguage;
    bool _localized = false;
    bool _localizing = false;
    int _applyCount = 0;
    LanguageChangedSubscription _languageChanged;
};

}  // namespace Engine::Localization
