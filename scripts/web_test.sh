#!/usr/bin/env bash
# The browser test: builds the browser build (scripts/web.sh) and plays it in Debian's Chromium
# through npm's playwright-core (pinned in tests/web, no browser of its own), on a phone-sized
# page with touch. Its first screen is compared with the desktop headless build's.
#   scripts/web_test.sh [DESKTOP_GAME] [--measure FIGURES_JSON]
# DESKTOP_GAME is the desktop executable to take the first screen from (build-test/lumivar).
# --measure also measures what docs/web.md gives, the browser's figures with the CPU throttled
# 4x and the desktop's for the same work (use a Release build then, e.g. build/lumivar).
set -euo pipefail
cd "$(dirname "$0")/.."
desktop=build-test/lumivar
figures=()
while [ $# -gt 0 ]; do
  case "$1" in
    --measure) figures=("$2"); shift 2 ;;
    *) desktop=$1; shift ;;
  esac
done
[ -x "$desktop" ] || { echo "web test: no desktop game at $desktop" >&2; exit 1; }

scripts/web.sh

# The test driver, as the lock file pins it; installed again only when the lock changes.
stamp=tests/web/node_modules/.lock-installed
if ! cmp -s tests/web/package-lock.json "$stamp" 2>/dev/null; then
  (cd tests/web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
  cp tests/web/package-lock.json "$stamp"
fi

# The desktop's first screen: a new game, half a second in.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'tick 25\nshot %s/first.png\n' "$work" >"$work/first.txt"
SDL_VIDEODRIVER=dummy "$desktop" --headless --data-dir "$work/data" --script "$work/first.txt" >/dev/null 2>&1

# The site carries a service worker, so the test plays it offline too.
LUMIVAR_WEB_OFFLINE=1 NODE_OPTIONS= node tests/web/browser_test.mjs build-web/site "$work/first.png" "${figures[@]}"
# The page around the game: layout, keyboard, Back, full screen, export and import, the offline
# copy and its replacement by a new build.
NODE_OPTIONS= node web/check_page.mjs build-web/site
[ ${#figures[@]} -eq 0 ] && exit 0

# The desktop's side of the same work.
fonts=(/usr/share/fonts/truetype/wqy/wqy-microhei.ttc /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
raw=$(du -cb "$desktop" assets/ "${fonts[@]}" | tail -1 | cut -f1)
packed=$(tar -cf - --dereference "$desktop" assets/ "${fonts[@]}" 2>/dev/null | gzip -6 | wc -c)
# Start to the first frame drawn, five starts each: with no kept pictures (as a first visit),
# then with them kept and the saves there (as a reload).
printf 'tick 5\nclick button 12\ntick 5\n' >"$work/play.txt"
SDL_VIDEODRIVER=dummy XDG_CACHE_HOME="$work/cache" "$desktop" --headless --data-dir "$work/data" --script "$work/play.txt" >/dev/null 2>&1
printf 'draw\n' >"$work/draw.txt"
first() {  # CACHE_DIR -> seconds for one start, the median of five
  for i in 1 2 3 4 5; do
    [ "$1" = fresh ] && rm -rf "$work/cache"
    /usr/bin/time -f %e -o "$work/t" env XDG_CACHE_HOME="$work/cache" SDL_VIDEODRIVER=dummy \
      "$desktop" --headless --data-dir "$work/data" --script "$work/draw.txt" >/dev/null 2>&1
    cat "$work/t"
  done | sort -n | sed -n 3p
}
fresh=$(first fresh)
again=$(first kept)
# Idle on the map: the share of one core the paced game takes over five seconds.
XDG_CACHE_HOME="$work/cache" SDL_VIDEODRIVER=dummy "$desktop" --headless --data-dir "$work/data" >/dev/null 2>&1 &
pid=$!
sleep 2
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
t0=$(ticks); sleep 5; t1=$(ticks)
kill "$pid"; wait "$pid" 2>/dev/null || true
idle=$(awk -v a="$t0" -v b="$t1" -v hz="$(getconf CLK_TCK)" 'BEGIN { printf "%.4f", (b - a) / hz / 5 }')
node -e '
  const fs = require("fs"), f = process.argv[1], j = JSON.parse(fs.readFileSync(f, "utf8"));
  j.desktop = { download_raw: +process.argv[2], download_gzip: +process.argv[3], first_frame_fresh_ms: process.argv[4] * 1000,
                first_frame_reload_ms: process.argv[5] * 1000, idle_busy_share: +process.argv[6] };
  fs.writeFileSync(f, JSON.stringify(j, null, 2) + "\n");
' "${figures[0]}" "$raw" "$packed" "$fresh" "$again" "$idle"
cat "${figures[0]}"
