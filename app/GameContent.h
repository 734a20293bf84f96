#pragma once
// The game's composition of content: every configuration type and every scene of every library,
// registered once before the first app. Libraries register only what they own; this is the one
// place that knows them all, so a lower layer never names a higher one. Tests, benchmarks and
// tools call it as the game does.

namespace Pigmo::App {

// The shell's content, the rewards, the minigames and the demo scenes.
void RegisterGameContent();

}  // namespace Pigmo::App
