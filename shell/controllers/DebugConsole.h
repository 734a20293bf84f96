#pragma once
// The on-screen debug console: a text panel showing the newest log lines. The debugging
// controller activates its object only in a Debug build; while inactive it captures nothing.
// Designer field: `_lines` (how many lines it keeps).

#include <deque>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Component.h"

namespace Engine {
class Transform;
}

namespace Pigmo::Debugging {

class DebugConsole : public Engine::Component {
public:
    int _lines = 12;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    const std::deque<std::string>& lines() const { return _shown; }

    // The console panel: a strip along the bottom of the app canvas, inactive until shown.
    static Engine::GameObject* Build(Engine::Transform* parent);

private:
    std::unique_ptr<Engine::LogCapture> _capture;
    std::deque<std::string> _shown;
};

}  // namespace Pigmo::Debugging
