#!/bin/sh
# The balance page's first table is what its own command prints: the command is read from the
# page, run on a fresh game, and its table and chart compared with the page's.
# usage: balance_page.sh SIM SOURCE_DIR
set -eu
sim=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
page=$2/docs/balance.md
chart=$2/docs/balance.svg
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The first indented line that runs the sim, and the table that follows it.
cmd=$(grep -m1 '^    build/lumivar-sim ' "$page" | sed 's/^    //')
[ -n "$cmd" ] || { echo "no sim command on $page"; exit 1; }
awk -v cmd="    $cmd" '
  $0 == cmd { found = 1; next }
  found && /^[|]/ { print; seen = 1; next }
  found && seen && !/^[|]/ { exit }
' "$page" > "$work/page.txt"

# The page's command, with the sim and the chart's file in the test's own places.
args=$(printf '%s\n' "$cmd" | sed 's|^build/lumivar-sim||; s|--svg docs/balance.svg|--svg chart.svg|')
echo "running: $sim$args"
(cd "$work" && eval "\"$sim\" $args" > run.txt 2> log.txt) || { tail -n 20 "$work/log.txt"; exit 1; }
grep "^|" "$work/run.txt" > "$work/sim.txt"

if ! diff -u "$work/page.txt" "$work/sim.txt"; then
  echo "docs/balance.md does not show what its command prints (diff above: page, then sim)."
  echo "A change to the game's rules or draws changes the game the sim plays: rerun the page's"
  echo "commands on the final code (its Rerunning section) and paste their output."
  exit 1
fi
if ! cmp -s "$work/chart.svg" "$chart"; then
  echo "docs/balance.svg is not the chart its command draws"
  exit 1
fi
grep -q '^| 30 |' "$work/sim.txt" || { echo "map 30 was not cleared"; exit 1; }
echo "the page's table and chart match a rerun, and map 30 is cleared"
