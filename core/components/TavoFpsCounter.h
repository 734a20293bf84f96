#pragma once
// A frame-rate label: every `_framesCount` frames it shows the frames counted over their unscaled
// duration, rounded half to even, on the text of its object. A zero duration shows nothing.

#include "engine/scene/Component.h"

namespace Engine::UI {
class Text;
}

namespace Tavo::Core {

class TavoFpsCounter : public Engine::Component {
public:
    int _framesCount = 10;

    void Awake() override;
    void Update() override;

private:
    Engine::Ref<Engine::UI::Text> _text;
    int _frameCounter = 0;
    float _timer = 0;
};

}  // namespace Tavo::Core
