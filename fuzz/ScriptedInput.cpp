// Scripted input: a script that parses is fed to an app frame by frame, through the input phase,
// over at most a few hundred frames whatever times it names.

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "fuzz/FuzzSupport.h"

PIGMO_FUZZ_TARGET {
    Engine::App& app = FuzzSupport::Setup();
    Engine::ScriptedInput script;
    try {
        script = Engine::ScriptedInput::Parse(FuzzSupport::Text(data, size));
    } catch (const std::runtime_error&) {
        return 0;
    }
    const double end = script.endTime();
    const int frames = 120;
    for (int i = 0; i <= frames && !script.finished(); ++i) {
        double t = i == frames ? end : std::min(end, i / 60.0);
        script.Feed(t, Engine::InputQueue::Main(), 800, 600);
        app.RunFrame(1.0f / 60.0f);
    }
    // Whatever the script left queued is dropped, as a new app would.
    (void)Engine::InputQueue::Main().Take();
    return 0;
}
