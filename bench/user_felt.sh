#!/usr/bin/env bash
# What a user feels, measured on the real game in a window under a private X server:
#   - launch to the window's first frame, and to the first usable screen of a later run
#   - resident memory after settling in a free-coloring level at 1280x800
#   - CPU of an idle window over 20 s, shown and hidden
#   - finger move to new ink on the screen during a stroke (median and 90th percentile)
#   - a row per minigame opened with --scene: first frame, first usable screen, resident memory
#     at 1280x800 and CPU of the still level over 10 s
# Usage: bench/user_felt.sh [path/to/pigmo]   (default: build/release/pigmo)
set -euo pipefail
cd "$(dirname "$0")/.."
exe=${1:-build/release/pigmo}
[ -x "$exe" ] || { echo "user_felt: no game at $exe (build the release preset first)" >&2; exit 2; }
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "user_felt: $tool is missing (scripts/setup.sh installs it)" >&2; exit 2; }
done

work=$(mktemp -d)
server=
game=
cleanup() {
    [ -n "$game" ] && kill "$game" 2>/dev/null && wait "$game" 2>/dev/null || true
    [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 4 -screen 0 1920x1080x24 -nolisten tcp 4>"$work/display" &
server=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(tr -d '\n ' < "$work/display")"
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} PIGMO_TIMINGS=1
data="$work/data"

# Starts the game in a window with the given arguments; its output goes to $work/$1.log.
launch() {
    local name=$1
    shift
    PIGMO_LAUNCH_NS=$(date +%s%N) "$exe" --data-dir "$data" "$@" > "$work/$name.log" 2>&1 &
    game=$!
}
stop() {
    kill "$game" 2>/dev/null || true
    wait "$game" 2>/dev/null || true
    game=
}
# Waits up to 30 s for a line of the game's output.
await() {
    local name=$1 pattern=$2
    for _ in $(seq 600); do
        grep -qs "$pattern" "$work/$name.log" && return 0
        kill -0 "$game" 2>/dev/null || break
        sleep 0.05
    done
    echo "user_felt: '$pattern' never came; the game said:" >&2
    tail -20 "$work/$name.log" >&2
    return 1
}
timing() { grep -m1 "pigmo: timing $2 " "$work/$1.log" | awk '{print $4}' || true; }
cpu_ticks() { awk '{print $14 + $15}' "/proc/$game/stat"; }
window_id() { xdotool search --sync --onlyvisible --name '^pigmo$' | head -1; }

# A first visit played headless leaves the data of a child who has been here before.
"$exe" --headless --data-dir "$data" --screenshot-dir "$work/shots" > "$work/autoplay.log" 2>&1 ||
    { echo "user_felt: the headless first visit failed:" >&2; tail -20 "$work/autoplay.log" >&2; exit 1; }

launch later
await later "timing usable"
first=$(timing later first-frame)
usable=$(timing later usable)
sleep 3
hz=$(getconf CLK_TCK)
t0=$(cpu_ticks)
sleep 20
t1=$(cpu_ticks)
idle=$(awk -v d=$((t1 - t0)) -v hz="$hz" 'BEGIN {printf "%.2f", 100 * d / hz / 20}')
xdotool windowunmap "$(window_id)"
sleep 2
t0=$(cpu_ticks)
sleep 20
t1=$(cpu_ticks)
hidden=$(awk -v d=$((t1 - t0)) -v hz="$hz" 'BEGIN {printf "%.2f", 100 * d / hz / 20}')
stop

launch level --scene Scenes/StaticColoring --size 1280x800
await level "timing first-frame"
sleep 5
rss=$(awk '/^VmRSS/ {printf "%.1f", $2 / 1024}' "/proc/$game/status")
# The brush (the top tool on the right), then a slow stroke back and forth across the sky above
# the house, one move every 16 ms as a finger on glass. Window pixels, y from the top.
id=$(window_id)
xdotool mousemove --window "$id" 1240 107 click 1
sleep 1
moves="mousemove --window $id 480 100 mousedown 1"
for i in $(seq 0 179); do
    x=$((480 + (i % 90 < 45 ? i % 45 : 45 - i % 45) * 8))
    moves+=" sleep 0.016 mousemove --window $id $x $((96 + i % 9))"
done
xdotool $moves mouseup 1
sleep 1
stop
ink=$(grep "pigmo: timing ink " "$work/level.log" | awk '{print $4}' | sort -n || true)
count=$(printf '%s\n' "$ink" | grep -c . || true)
median=$(printf '%s\n' "$ink" | awk -v n="$count" 'n > 0 && NR == int((n + 1) / 2) {print}')
p90=$(printf '%s\n' "$ink" | awk -v n="$count" 'n > 0 && NR == int(n * 0.9 + 0.5) {print}')

echo "launch to first frame (later run):   ${first} ms   (aim < 200 ms)"
echo "launch to first usable screen:       ${usable} ms   (aim < 1000 ms)"
echo "resident memory in a level 1280x800: ${rss} MiB   (aim < 100 MiB)"
echo "idle window CPU over 20 s, shown:    ${idle} % of a core   (aim < 0.2 %)"
echo "idle window CPU over 20 s, hidden:   ${hidden} % of a core"
echo "finger move to new ink, median:      ${median:-none} ms over ${count} frames, 90th percentile ${p90:-none} ms   (aim <= 9 ms)"

# One row per minigame: its scene opened directly at 1280x800, settled, then left still.
echo
printf '%-30s %12s %12s %10s %12s\n' "minigame scene" "first frame" "usable" "RSS" "idle CPU"
printf '%-30s %12s %12s %10s %12s\n' "" "(ms)" "(ms)" "(MiB)" "(% core)"
# A scene this build does not register gets a row saying so.
for scene in Scenes/StaticColoring Scenes/MusicColoring Scenes/NumberColoring Scenes/AppliqueColoring \
    Scenes/AppliqueColoringShape Scenes/AppliqueColoringNumber Scenes/AnimatedColoring; do
    name=row-${scene##*/}
    launch "$name" --scene "$scene" --size 1280x800
    if ! await "$name" "timing usable" 2>/dev/null; then
        stop
        printf '%-30s %12s\n' "$scene" "(not in this build)"
        continue
    fi
    sleep 5
    rss=$(awk '/^VmRSS/ {printf "%.1f", $2 / 1024}' "/proc/$game/status")
    t0=$(cpu_ticks)
    sleep 10
    t1=$(cpu_ticks)
    idle=$(awk -v d=$((t1 - t0)) -v hz="$hz" 'BEGIN {printf "%.2f", 100 * d / hz / 10}')
    printf '%-30s %12s %12s %10s %12s\n' "$scene" "$(timing "$name" first-frame)" "$(timing "$name" usable)" "$rss" "$idle"
    stop
done
echo "(aims: first frame < 200 ms, usable < 1000 ms, RSS < 100 MiB, idle < 0.2 % of a core)"
