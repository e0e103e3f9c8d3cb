#!/usr/bin/env bash
# The browser test: builds the browser build (scripts/web.sh) and plays it in Debian's Chromium
# through npm's playwright-core (pinned in tests/web, no browser of its own), on a phone-sized
# page with touch. Its first screen is compared with the desktop headless build's.
#   scripts/web_test.sh [DESKTOP_GAME] [--measure FIGURES_JSON]
# DESKTOP_GAME is the desktop executable to take the first screen from (build-test/lumivar).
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

# The page half's site carries a service worker, so it must play offline.
offline=0
[ -x web/assemble.sh ] && offline=1
LUMIVAR_WEB_OFFLINE=$offline NODE_OPTIONS= node tests/web/browser_test.mjs build-web/site "$work/first.png" "${figures[@]}"
# The page around the game: layout, keyboard, Back, full screen, export and import, the offline
# copy and its replacement by a new build.
NODE_OPTIONS= node web/check_page.mjs build-web/site
