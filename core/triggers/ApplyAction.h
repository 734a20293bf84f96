#pragma once
// A designer-wired action: components that run one operation when a state or contact asks.

#include "engine/scene/Component.h"

namespace Tavo::CoreUtils::Sources::Core::Triggers {

class ApplyAction : public ::Engine::Component {
public:
    virtual void Apply() = 0;
};

}  // namespace Tavo::CoreUtils::Sources::Core::Triggers
