#!/usr/bin/env bash
# Start-up against its floor: the game from launch to its first drawn and presented frame, with
# saves present, against bench/floor/start_floor.cpp (SDL video, the same canvas, both faces,
# one text, one present). Each timed run starts the program REPEAT times in a row under
# /usr/bin/time (its clock counts hundredths); floor and game runs alternate, so both see the
# same load, and the figure is the median ratio of PAIRS pairs.
#   scripts/bench_start.sh [BUILD_DIR] [PAIRS] [REPEAT]    (BUILD_DIR: a Release build, default build)
# With Xvfb installed (package xvfb) it also measures the same in a 540 x 960 window under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
pairs=${2:-11}
repeat=${3:-10}
game="$build/lumivar"
floor="$build/start_floor"
for f in "$game" "$floor"; do
  [ -x "$f" ] || { echo "bench_start: no $f; build with: cmake -S . -B $build -DCMAKE_BUILD_TYPE=Release && cmake --build $build -j6"; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data" "$work/cache"
export XDG_CACHE_HOME="$work/cache"
# A played game's saves: a starter chosen, a node collected.
printf 'tick 5\nclick button starter_1\ntick 5\nclick list_button_ditu 0\ntick 5\n' > "$work/setup.script"
"$game" --headless --seed 1 --data-dir "$work/data" --script "$work/setup.script" >/dev/null 2>&1
printf 'draw\n' > "$work/first.script"

# Seconds for REPEAT starts of "$@".
timed() {
  /usr/bin/time -f %e -o "$work/t" bash -c 'for ((i = 0; i < $0; ++i)); do "$@" >/dev/null 2>&1 || exit 1; done' "$repeat" "$@"
  cat "$work/t"
}

measure() {  # NAME FLOOR_CMD... -- GAME_CMD...
  local name=$1; shift
  local fl=() gm=()
  while [ "$1" != "--" ]; do fl+=("$1"); shift; done
  shift
  gm=("$@")
  "${gm[@]}" >/dev/null 2>&1  # warms the picture cache and the disk cache alike
  local ratios=() fs=() gs=()
  for ((p = 0; p < pairs; ++p)); do
    local a b
    a=$(timed "${fl[@]}")
    b=$(timed "${gm[@]}")
    fs+=("$a"); gs+=("$b")
    ratios+=("$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.3f", b / a }')")
  done
  median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
  local mf mg mr
  mf=$(median "${fs[@]}"); mg=$(median "${gs[@]}"); mr=$(median "${ratios[@]}")
  awk -v n="$name" -v f="$mf" -v g="$mg" -v r="$mr" -v k="$repeat" \
    'BEGIN { printf "%-10s floor %6.1f ms   game %6.1f ms   median ratio %.2f x\n", n, f * 1000 / k, g * 1000 / k, r }'
}

measure headless "$floor" -- "$game" --headless --data-dir "$work/data" --script "$work/first.script"
if command -v Xvfb >/dev/null; then
  # One X server for every run of the window figure, at a phone's half size, software drawing.
  exec 3>"$work/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 >/dev/null 2>&1 &
  xpid=$!
  trap 'kill $xpid 2>/dev/null; rm -rf "$work"' EXIT
  for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
  export DISPLAY=":$(head -1 "$work/display")" SDL_RENDER_DRIVER=software
  measure window "$floor" --window -- "$game" --data-dir "$work/data" --script "$work/first.script"
else
  echo "window     skipped: install xvfb to measure it"
fi
