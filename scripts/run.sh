#!/usr/bin/env bash
# Builds the optimised game and starts it: a window where a display exists, the headless demo otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target pigmo
exec ./build/release/pigmo "$@"
