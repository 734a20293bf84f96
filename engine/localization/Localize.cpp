/*
 * Keeps a label in step with its term and the current language. Enabling subscribes to language
 * changes and localizes at once; disabling drops the subscription, and a change missed meanwhile
 * is noticed on the next enable by comparing the stored term and language.
 */
#include "engine/localization/Localize.h"

#include "engine/app/App.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

namespace Engine::Localization {

void Localize::SetTerm(std::string term) {
    mTerm = std::move(term);
    // While inactive only the term is stored; OnEnable applies it.
    if (isActiveAndEnabled()) OnLocalize();
}

EventConnection Localize::AddPersistentListener(std::function<void(Localize&)> listener) {
    return _persistent.Subscribe(std::move(listener));
}

EventConnection Localize::AddRuntimeListener(std::function<void(Localize&)> listener) {
    return _runtime.Subscribe(std::move(listener));
}

void Localize::OnEnable() {
    _languageChanged = LanguageChangedSubscription(App::Current(), [this] { OnLocalize(); });
    OnLocalize();
}

void Localize::OnDisable() { _languageChanged.Reset(); }

void Localize::OnLocalize(bool force) {
    if (_localizing) return;  // a listener asking again inside its own localization
    auto& package = LocalizationManager::Current();
    if (!force && _localized && _lastTerm == mTerm && _lastLanguage == package.currentLanguage()) return;
    _localizing = true;
    // Clears the flag even when a listener throws; left set, it would block every later
    // localization.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{_localizing};
    _lastTerm = mTerm;
    _lastLanguage = package.currentLanguage();
    // Marked as done even when the object has no text label.
    _localized = true;
    _mainTranslation = mTerm.empty() ? std::string() : package.Translate(mTerm);
    _persistent.Raise(*this);
    _runtime.Raise(*this);
    if (auto* text = gameObject()->GetComponent<UI::Text>()) {
        text->set_text(_mainTranslation);
        ++_applyCount;
    }
}

}  // namespace Engine::Localization
