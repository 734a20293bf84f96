#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz preset: clang-14, ASan, UBSan) and fuzzes each for a bounded
# time, a few at a time, from its committed seed corpus and dictionary. New inputs go to
# build/fuzz/scratch/<target>, findings to build/fuzz/artifacts/<target>; the committed corpus is
# never changed. Each target's last statistics line is printed.
#   scripts/fuzz.sh [--seconds N] [--jobs J] [--replay] [--seed] [Target ...]
#     --seconds N  fuzzing time per target (default 60)
#     --jobs J     targets fuzzed at once (default 2)
#     --replay     run each target over its seed corpus only, no fuzzing
#     --seed       rewrite the valid seeds (fuzz_seeds) and copy in the broken-file fixtures
# A longer local run: scripts/fuzz.sh --seconds 600 --jobs 3
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=60 jobs=2 replay=0 seed=0 targets=()
while (($#)); do
  case "$1" in
    --seconds) seconds="$2"; shift 2 ;;
    --jobs) jobs="$2"; shift 2 ;;
    --replay) replay=1; shift ;;
    --seed) seed=1; shift ;;
    -h|--help) sed -n '2,12p' "$0"; exit 0 ;;
    *) targets+=("$1"); shift ;;
  esac
done

bash scripts/setup.sh fuzz
cmake --preset fuzz >/dev/null
mkdir -p build/fuzz
if ! cmake --build --preset fuzz >build/fuzz/build.log 2>&1; then
  grep -E 'error|FAILED' build/fuzz/build.log | head -20
  echo "fuzz build failed, see build/fuzz/build.log"
  exit 1
fi
bin=build/fuzz/fuzz
if ((${#targets[@]} == 0)); then
  for src in fuzz/*.cpp; do targets+=("$(basename "${src%.cpp}")"); done
fi

if ((seed)); then
  "$bin/fuzz_seeds" fuzz/corpus
  cp tests/coloring/data/bad/*.json fuzz/corpus/FillMap/
  cp tests/coloring/data/bad/pictures/*.png tests/engine/data/assets/Pictures/*.png fuzz/corpus/Image/
  for f in tests/engine/data/bad/*.png tests/engine/data/bad/*.jpg; do cp "$f" "fuzz/corpus/Image/engine_$(basename "$f")"; done
  cp tests/engine/data/bad/*.json fuzz/corpus/ConfigAsset/
fi

run_one() {
  local t="$1" seconds="$2" replay="$3" bin="$4"
  local dict=() work="build/fuzz/scratch/$t" art="build/fuzz/artifacts/$t/"
  [ -f "fuzz/dict/$t.dict" ] && dict=(-dict="fuzz/dict/$t.dict")
  mkdir -p "$work" "$art"
  local log="build/fuzz/$t.log" status=0
  if ((replay)); then
    "$bin/fuzz_$t" -runs=0 -timeout=10 -artifact_prefix="$art" "${dict[@]}" "fuzz/corpus/$t" >"$log" 2>&1 || status=$?
  else
    "$bin/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$art" "${dict[@]}" "$work" "fuzz/corpus/$t" >"$log" 2>&1 || status=$?
  fi
  local last
  last=$(grep -E '^#[0-9]+' "$log" | tail -1 || true)
  if ((status)); then
    echo "$t: FAILED (status $status), see $log"
    grep -E 'ERROR|SUMMARY|Test unit written' "$log" | head -5
  else
    echo "$t: ok ${last}"
  fi
  return "$status"
}
export -f run_one
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {} "$seconds" "$replay" "$bin"
