/*
 * Averages the frame rate over a block of frames, writes it to the cached text, then starts the
 * next block.
 */
#include "core/components/TavoFpsCounter.h"

#include <string>

#include "engine/app/App.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Canvas.h"  // Graphic.h needs the complete Canvas
#include "engine/ui/Text.h"

namespace Tavo::Core {

void TavoFpsCounter::Awake() { _text = GetComponent<Engine::UI::Text>(); }

void TavoFpsCounter::Update() {
    ++_frameCounter;
    _timer += Engine::App::Current().time().unscaledDeltaTime;
    if (_frameCounter < _framesCount) return;
    // With 10 frames over 0.25 s the label reads 40.
    if (_timer > 0)
        if (auto* text = _text.get())
            text->set_text(std::to_string(Engine::Mathf::RoundToInt(float(_frameCounter) / _timer)));
    _frameCounter = 0;
    _timer = 0;
}

}  // namespace Tavo::Core
