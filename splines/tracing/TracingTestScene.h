#pragma once
// "Scenes/TracingTest": letters to trace with the finger or the mouse, stroke by stroke. Each
// stroke shows a faint track, guide dots that hide as the handle passes them and the coloured
// strip that grows behind the handle; a wrong move shakes the handle, and a finished stroke hands
// over to the next. The letters' strokes come from content/tracing/Letters.json.

#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "splines/tracing/DragPoint.h"
#include "splines/tracing/DragPointNormal.h"

namespace Tavo::Game::LearnWrite {

inline constexpr const char* kTracingTestScene = "Scenes/TracingTest";

// Shows one stroke's handle at a time, in order, and shakes it after a wrong move.
class TracingTestDriver : public Engine::Component {
public:
    std::vector<Engine::Ref<DragPoint>> _handles;

    int Current() const { return _current; }
    DragPoint* CurrentHandle() const;
    void Start() override;
    void Update() override;

private:
    void Show(int index);
    int _current = -1;
    std::vector<std::unique_ptr<Subscription<float>>> _onIncorrect;
};

void RegisterTracingTestScene();

}  // namespace Tavo::Game::LearnWrite
