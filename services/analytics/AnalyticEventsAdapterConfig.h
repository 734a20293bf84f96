#pragma once
// A backend's configuration asset: its name, a fresh adapter per call, and the scene objects the
// backend needs (its SDK object), placed under the facade's hidden object.

#include <memory>
#include <string>

#include "engine/assets/Asset.h"
#include "services/analytics/IEventsAdapter.h"

namespace Engine {
class Transform;
}

namespace Tavo::Analytics {

class AnalyticEventsAdapterConfig : public Engine::Asset {
public:
    virtual std::string Name() const = 0;
    virtual std::shared_ptr<IEventsAdapter> CreateInstance() const = 0;
    virtual void InstantiateTemplates(Engine::Transform* parent) const = 0;
};

}  // namespace Tavo::Analytics
