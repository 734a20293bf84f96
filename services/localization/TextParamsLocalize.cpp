/*
 * Feeds texts with run-time values into a Localize component. Both components register a listener
 * there and then force a relocalization; the listener computes the text and sets it as the main
 * translation. Values must therefore be stored before the forced call.
 */
#include "services/localization/TextParamsLocalize.h"

#include "engine/core/Log.h"
#include "engine/localization/Localize.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

namespace Tavo::Localization {

using Engine::Localization::Localize;

void TextParamsLocalize::SetLocalizedParam(const LocalizedParam* localizedParam) {
    if (!localizedParam) return;
    _localizedParam = *localizedParam;
    Refresh();
}

void TextParamsLocalize::Refresh() {
    if (!_localize) {
        _localize = gameObject()->GetComponent<Localize>();
        if (!_localize) {
            if (!_missingLogged)
                Engine::Log::Error("[TextParamsLocalize] " + name() +
                                   ": no Localize component on the object");
            _missingLogged = true;
            return;
        }
        // Done only when the component is first found; later refreshes reuse the listener.
        // Clearing first also removes listeners added by others.
        _localize->RemoveAllRuntimeListeners();
        _localize->AddRuntimeListener([this](Localize& l) { OnLocalize(l); });
    }
    _localize->OnLocalize(true);
}

void TextParamsLocalize::OnLocalize(Localize& localize) {
    if (_localizedParam) localize.set_mainTranslation(_localizedParam->ToString());
}

void TextParamsLocalize::SetColor(Engine::Color color) {
    if (auto* text = gameObject()->GetComponent<Engine::UI::Text>()) text->set_color(color);
}

void FormatTextLocalize::Start() {
    if (!_localize) _localize = gameObject()->GetComponent<Localize>();
}

void FormatTextLocalize::SetParams(FormatArgs args) {
    // Looked up here as well, since SetParams may run before Start. Without the component the new
    // values are not stored.
    if (!_localize) _localize = gameObject()->GetComponent<Localize>();
    if (!_localize) return;
    // Runs on each call, so clearing first keeps the listener from being registered twice.
    _localize->RemoveAllRuntimeListeners();
    _localize->AddRuntimeListener([this](Localize& l) { OnLocalize(l); });
    _params = std::move(args);
    _localize->OnLocalize(true);
}

// With the formats "{0} coins" and "Total: {0}" and the value 5, the text becomes "5 coins", then
// "Total: 5 coins". Without formats the main translation is set to an empty string.
void FormatTextLocalize::OnLocalize(Localize& localize) {
    std::optional<std::string> text;
    for (const auto& format : _formats) {
        if (!text || text->empty())
            text = format.Format(_params);
        else
            text = format.Format(FormatArgs{*text});
    }
    localize.set_mainTranslation(text.value_or(std::string()));
}

}  // namespace Tavo::Localization
