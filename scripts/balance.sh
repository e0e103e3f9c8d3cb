#!/usr/bin/env bash
# Rewrites docs/balance.md and docs/balance.svg from fresh runs of the sim: the table under each
# command the page shows, the every-seed table and the habit lines (between their markers).
# usage: scripts/balance.sh [SIM]   (default build/lumivar-sim, a Release build is much faster)
set -euo pipefail
cd "$(dirname "$0")/.."
sim=$(realpath "${1:-build/lumivar-sim}")
page=docs/balance.md
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
habits=(video revisit shop stars altar awaken merge inscriptions farm-balance)

# Every run: the page's own commands, seeds 1 to 10, and seeds 1 to 3 without each habit.
{
  grep '^    build/lumivar-sim ' "$page" | sed 's/^    build\/lumivar-sim //'
  for s in $(seq 1 10); do echo "--seed $s --minutes 600 --markdown"; done
  for h in "${habits[@]}"; do for s in 1 2 3; do echo "--seed $s --minutes 600 --markdown --no-$h"; done; done
} | sort -u > "$work/runs"
n=0
while read -r args; do
  n=$((n + 1))
  echo "$args" > "$work/args.$n"
done < "$work/runs"
jobs=$(( $(nproc) > 6 ? 6 : $(nproc) ))
seq 1 "$n" | xargs -P "$jobs" -I{} sh -c '
  d='"$work"'/run.{}; mkdir -p "$d"; cd "$d"
  args=$(cat ../args.{} | sed "s|--svg docs/balance.svg|--svg chart.svg|")
  eval "\"'"$sim"'\" $args" > out 2>/dev/null'
out_of() {  # the output of the run with these arguments
  local k
  k=$(grep -nxF -- "$1" "$work/runs" | cut -d: -f1)
  cat "$work/run.$k/out"
}
minutes30() { out_of "$1" | awk -F' [|] ' '$1 == "| 30" { print $3 }'; }
maps() { out_of "$1" | sed -n 's/.* \([0-9]*\) maps cleared\./\1/p'; }

# The every-seed table.
{
  printf '| seed |'; for s in $(seq 1 10); do printf ' %s |' "$s"; done; echo
  printf '|---|'; for s in $(seq 1 10); do printf -- '---|'; done; echo
  printf '| minutes to map 30 |'
  for s in $(seq 1 10); do m=$(minutes30 "--seed $s --minutes 600 --markdown"); printf ' %s |' "${m:--}"; done; echo
} > "$work/seeds"

# One line per habit: minutes to map 30 without it on seeds 1 to 3, against the default runs.
describe() {
  case $1 in
    video) echo "watching the one video for the sweep right" ;;
    revisit) echo "going back to cleared maps, or sweeping them" ;;
    shop) echo "buying at every shop refresh" ;;
    stars) echo "starring up the core with fodder built outside the lineup" ;;
    altar) echo "the altar and bought core copies" ;;
    awaken) echo "awakening and filling sockets" ;;
    merge) echo "merging emblems" ;;
    inscriptions) echo "raising inscriptions" ;;
    farm-balance) echo "building the plot kind that runs shorter" ;;
  esac
}
for h in "${habits[@]}"; do
  with="" without="" cleared="" all=1
  for s in 1 2 3; do
    b=$(minutes30 "--seed $s --minutes 600 --markdown")
    m=$(minutes30 "--seed $s --minutes 600 --markdown --no-$h")
    with="$with${with:+, }$b"
    without="$without${without:+, }${m:--}"
    cleared="$cleared${cleared:+, }$(maps "--seed $s --minutes 600 --markdown --no-$h")"
    [ -n "$m" ] || all=0
  done
  if [ $all = 1 ]; then
    ratio=$(echo "$with;$without" | awk -F';' '{ n = split($1, a, ", "); split($2, b, ", "); for (i = 1; i <= n; i++) { x += a[i]; y += b[i] } printf "%.2f", y / x }')
    echo "- \`--no-$h\`, $(describe "$h"): without it map 30 after $without minutes against $with, $ratio times as long on average."
  else
    echo "- \`--no-$h\`, $(describe "$h"): without it map 30 is not reached in 600 minutes, $cleared maps cleared."
  fi
done > "$work/habits"

# The page: each command's table and summary line replaced, then the marked blocks.
: > "$work/page"
skip=0
while IFS= read -r line; do
  if [ $skip = 1 ]; then
    case $line in
      "|"*|"Played "*|"") continue ;;
      *) skip=0 ;;
    esac
  fi
  case $line in
    "    build/lumivar-sim "*)
      args=${line#    build/lumivar-sim }
      { echo "$line"; echo; out_of "$args" | grep -E '^(\||Played )' | awk '/^Played /{print ""} {print}'; echo; } >> "$work/page"
      skip=1 ;;
    "<!-- seeds -->") { echo "$line"; cat "$work/seeds"; } >> "$work/page"; skip=2 ;;
    "<!-- habits -->") { echo "$line"; cat "$work/habits"; } >> "$work/page"; skip=2 ;;
    "<!-- end -->") echo "$line" >> "$work/page"; skip=0 ;;
    *) [ $skip = 2 ] || echo "$line" >> "$work/page" ;;
  esac
done < "$page"
# The code the figures come from: the commit checked out (its page is rewritten after it).
sed "s/comes from commit [0-9a-f]*,/comes from commit $(git rev-parse --short HEAD),/" "$work/page" > "$page"
first=$(grep -m1 '^    build/lumivar-sim ' "$page" | sed 's/^    build\/lumivar-sim //')
cp "$work/run.$(grep -nxF -- "$first" "$work/runs" | cut -d: -f1)/chart.svg" docs/balance.svg
echo "balance: $n runs; docs/balance.md and docs/balance.svg rewritten"
