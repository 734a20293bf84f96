#!/usr/bin/env bash
# The game's folders form one order; a folder includes only folders below it. Checks every
# include of the tree against that order, then that the build itself refuses one that breaks it.
#   check_layers.sh SOURCE_DIR BUILD_DIR
set -uo pipefail
src=$1
build=$2
order=(engine core services splines components shell rewards coloring applique animated app)
# Folders a folder may include besides the ones below it: none but itself. applique and animated
# are siblings and never see each other; splines is below components but only a few use it.
rank() { local i; for i in "${!order[@]}"; do [ "${order[$i]}" = "$1" ] && echo "$i" && return; done; echo -1; }
fail=0
for folder in "${order[@]}"; do
  [ -d "$src/$folder" ] || continue
  mine=$(rank "$folder")
  while IFS= read -r line; do
    file=${line%%:*}
    target=$(sed -E 's/.*#include "([a-z_]+)\/.*/\1/' <<<"$line")
    theirs=$(rank "$target")
    [ "$theirs" -lt 0 ] && continue
    if [ "$target" != "$folder" ] && { [ "$theirs" -gt "$mine" ] || { [ "$folder" = animated ] && [ "$target" = applique ]; }; }; then
      echo "layering: $file includes $target/, above $folder/"
      fail=1
    fi
  done < <(grep -rnE '^#include "[a-z_]+/' "$src/$folder" --include='*.h' --include='*.cpp')
done
# The build refuses such an include by construction.
out=$(cmake --build "$build" --target layer_probe 2>&1)
if ! grep -q 'rewards/RewardsController.h' <<<"$out" || ! grep -qi 'no such file' <<<"$out"; then
  echo "layering: the shell library compiled an include of rewards/ (or the probe failed otherwise):"
  echo "$out" | tail -20
  fail=1
fi
if [ $fail -eq 0 ]; then echo "layering: every include follows the order; the build refuses one that does not"; fi
exit $fail
