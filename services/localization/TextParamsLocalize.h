#pragma once
// Localized texts with run-time values, as components beside a Localize component:
//  - TextParamsLocalize shows a LocalizedParam (a term or format with values);
//  - FormatTextLocalize applies its formats one inside the other: the first to the values, each
//    later one to the text so far as its placeholder 0 (or to the values while that is empty).
// Each takes over its Localize component's run-time listeners and relocalizes it, forced.
// An object without a Localize component does nothing (logged once).
// Designer fields: `_localizedParam`; `_formats`, `_params`.

#include <memory>
#include <optional>
#include <vector>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "services/localization/LocalizedFormat.h"

namespace Engine::UI {
class Text;
}
namespace Engine::Localization {
class Localize;
}

namespace Tavo::Localization {

class TextParamsLocalize : public Engine::Component {
public:
    std::optional<LocalizedParam> _localizedParam;

    // Ignored without a parameter (the stored one stays and nothing relocalizes).
    void SetLocalizedParam(const LocalizedParam* localizedParam);
    void SetLocalizedParam(const LocalizedParam& localizedParam) { SetLocalizedParam(&localizedParam); }
    void Refresh();
    void SetColor(Engine::Color color);

private:
    void OnLocalize(Engine::Localization::Localize& localize);

    Engine::Localization::Localize* _localize = nullptr;
    bool _missingLogged = false;
};

class FormatTextLocalize : public Engine::Component {
public:
    std::vector<LocalizedFormat> _formats;
    FormatArgs _params;

    void Start() override;
    void SetParams(FormatArgs args);

private:
    void OnLocalize(Engine::Localization::Localize& localize);

    Engine::Localization::Localize* _localize = nullptr;
};

}  // namespace Tavo::Localization
