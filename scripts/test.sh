#!/usr/bin/env bash
# Builds everything under the sanitizer preset and runs every test, then builds the optimised game
# as scripts/run.sh does and plays the headless first visit with it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset dev >/dev/null
cmake --build --preset dev
ctest --preset dev "$@"

cmake --preset release >/dev/null
cmake --build --preset release --target pigmo
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
SDL_AUDIODRIVER=dummy ./build/release/pigmo --headless --data-dir "$scratch/data" --screenshot-dir "$scratch/shots"
