#pragma once
// Runs the game: creates the engine app, registers the scenes and drives frames.

#include "app/CommandLine.h"

namespace Pigmo::App {

int RunGame(const CommandLine& cmd);

}  // namespace Pigmo::App
