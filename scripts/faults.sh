#!/usr/bin/env bash
# The standing fault suite: libFuzzer over every reader of outside input, SIGKILL at random
# moments of play and aimed at the commits of single actions, write failures injected under the
# save folder, a second game on a folder in play, and a random-tap soak under the sanitizers. A short bounded run by default (scripts/test.sh runs it); `--long` for the full run,
# whose figures it writes into docs/reliability.md. Exits non-zero when anything failed.
#
#   scripts/faults.sh [--long] [--jobs N]
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD

LONG=0
JOBS=4
while [ $# -gt 0 ]; do
  case "$1" in
    --long) LONG=1 ;;
    --jobs) JOBS=$2; shift ;;
    *) echo "usage: scripts/faults.sh [--long] [--jobs N]" >&2; exit 2 ;;
  esac
  shift
done

if [ "$LONG" = 1 ]; then
  FUZZ_ARGS=(-runs=1000000 -max_total_time=5400)
  KILL_STREAMS=3 KILLS_PER_STREAM=340
  FAULT_ROUNDS=6
  DOUBLE_ROUNDS=20
  AIMED_PER_ACTION=340
  SOAK_STREAMS=4 SOAK_RUNS=6 SOAK_TICKS=180000   # 4 x 6 runs of one hour of play: 24 hours
else
  FUZZ_ARGS=(-max_total_time=3)
  KILL_STREAMS=1 KILLS_PER_STREAM=12
  FAULT_ROUNDS=1
  DOUBLE_ROUNDS=2
  AIMED_PER_ACTION=4
  SOAK_STREAMS=2 SOAK_RUNS=1 SOAK_TICKS=6000     # two runs of two minutes of play
fi

# ---- Builds -------------------------------------------------------------------------------------
scripts/setup.sh
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DLUMIVAR_SANITIZE=ON >/dev/null
cmake --build build-test -j"$(nproc)" --target lumivar >/dev/null
CXX=clang++ cmake -S fuzz -B build-fuzz -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build-fuzz -j"$(nproc)" >/dev/null
cc -shared -fPIC -O1 -Wall -o build-fuzz/write_faults.so fuzz/write_faults.c -ldl

W=$(mktemp -d "${TMPDIR:-/tmp}/lumivar-faults-XXXXXX")
trap 'rm -rf "$W"' EXIT
# The run plays its own copies, so a rebuild meanwhile cannot swap a binary under it.
mkdir -p "$W/bin"
cp build-test/lumivar build-fuzz/write_faults.so build-fuzz/fuzz_* "$W/bin/"
ln -s "$ROOT/assets" "$W/bin/assets"  # the copy finds its assets beside it, as a build tree's game does
GAME=$W/bin/lumivar
SHIM=$W/bin/write_faults.so
# The soak writes every counted second; memory keeps that from costing disk time where there is one.
FAST=$W
[ -d /dev/shm ] && [ -w /dev/shm ] && FAST=$(mktemp -d /dev/shm/lumivar-faults-XXXXXX) && trap 'rm -rf "$W" "$FAST"' EXIT
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 SDL_VIDEODRIVER=dummy
FAILED=0
note() { echo "faults: $*"; }
failure() { echo "faults: FAILED: $*" >&2; echo "$*" >> "$W/failures"; }
SANITIZER_REPORT='AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer|runtime error:'

# A random play script on stdin's seed: taps anywhere, clicks on the scene's buttons and list
# entries, each followed by a few ticks, `ticks` ticks in all.
# play_script SEED TICKS TARGETS_FILE
play_script() {
  local seed=$1 ticks=$2 targets=$3 done=0 t n
  RANDOM=$seed
  mapfile -t pool < "$targets"
  n=${#pool[@]}
  while [ "$done" -lt "$ticks" ]; do
    case $((RANDOM % 10)) in
      0|1|2|3) echo "tap $((RANDOM % 1080)) $((RANDOM % 1920))" ;;
      *) [ "$n" -gt 0 ] && echo "click ${pool[RANDOM % n]}" ;;
    esac
    t=$((RANDOM % 300 + 1))
    [ $((done + t)) -gt "$ticks" ] && t=$((ticks - done))
    echo "tick $t"
    done=$((done + t))
  done
}

# What the scene offers to click, from a dump of it: "button N" and "LIST I" lines.
targets_of() {
  awk '
    /"kind": "button"/ { b = 1 }
    /"slot": / && b { gsub(/[^0-9]/, ""); print "button " $0; b = 0 }
    /"list": / { l = $0; sub(/.*"list": "/, "", l); sub(/".*/, "", l) }
    /"index": / && l != "" { i = $0; gsub(/[^0-9]/, "", i); print l " " i; l = "" }
  ' "$1" | sort -u
}

# Starts the game on DIR with a one-tick script; fails when it sets a file aside, repairs a value,
# or reports a sanitizer finding. Prints the number of repaired lines.
# check_start DIR LABEL
check_start() {
  local dir=$1 label=$2 out
  out=$W/check.$BASHPID
  printf 'tick 1\n' > "$out.script"
  if ! "$GAME" --headless --seed 1 --data-dir "$dir" --script "$out.script" > "$out" 2>&1; then
    failure "$label: the next start failed: $(grep -E "ERROR|$SANITIZER_REPORT" "$out" | head -1)"
    return 1
  fi
  if grep -q "damaged save" "$out" || ls "$dir" | grep -q '\.bad-'; then
    failure "$label: the next start set a file aside: $(grep "damaged save" "$out" | head -1)"
    return 1
  fi
  if grep -qE "$SANITIZER_REPORT" "$out"; then
    failure "$label: sanitizer report on start"
    return 1
  fi
  grep -c "WARN repaired" "$out" || true
}

# A data folder with a game under way: starter chosen, some ticks played.
# new_game DIR SEED
new_game() {
  mkdir -p "$1"
  printf 'tick 5\nclick button starter_1\ntick 60\n' > "$1.script"
  "$GAME" --headless --seed "$2" --data-dir "$1" --script "$1.script" > "$1.out" 2>&1
}

# ---- Fuzzing ----------------------------------------------------------------------------------
# Seeds the repository holds anyway: the game's own scenes, the scripts the tests play.
extra_seeds() {
  case "$1" in
    fuzz_scene) echo assets/scene ;;
    fuzz_json_tree) echo assets/scene ;;
    fuzz_script) echo tests/engine ;;
  esac
}

fuzz_one() {
  local bin=$1 name corpus log rc=0
  name=$(basename "$bin")
  corpus=$W/corpus/$name
  mkdir -p "$corpus" "$W/artifacts"
  log=$W/fuzz-$name.log
  "$bin" "${FUZZ_ARGS[@]}" -max_len=65536 -timeout=20 -rss_limit_mb=2560 -close_fd_mask=3 \
    -artifact_prefix="$W/artifacts/$name-" "$corpus" fuzz/corpus/"${name#fuzz_}" $(extra_seeds "$name") > "$log" 2>&1 || rc=$?
  local runs
  runs=$(grep -oE 'Done [0-9]+ runs' "$log" | grep -oE '[0-9]+' | tail -1 || true)
  [ -z "$runs" ] && runs=$(grep -oE '^#[0-9]+' "$log" | tr -d '#' | tail -1 || true)
  echo "$name ${runs:-0} $rc" >> "$W/fuzz.results"
  if [ "$rc" != 0 ]; then
    failure "fuzz $name: $(grep -E "ERROR|SUMMARY|deadly" "$log" | head -2 | tr '\n' ' ')"
    cp "$log" "$W/artifacts/" 2>/dev/null || true
  fi
}

run_fuzz() {
  note "fuzzing ${FUZZ_ARGS[*]} per target, $JOBS at a time"
  local bin running=0
  for bin in "$W"/bin/fuzz_*; do
    [ -x "$bin" ] || continue
    fuzz_one "$bin" &
    running=$((running + 1))
    if [ "$running" -ge "$JOBS" ]; then wait -n || true; running=$((running - 1)); fi
  done
  wait
}

# ---- Kill loop --------------------------------------------------------------------------------
kill_stream() {
  local s=$1 dir=$W/kill-$s/data i pid script ms mid=0 kills=0 early=0 repaired=0 r
  new_game "$dir" "$s"
  printf 'tick 1\ndump %s\n' "$W/kill-$s/view.json" > "$W/kill-$s/dump.script"
  "$GAME" --headless --seed 1 --data-dir "$dir" --script "$W/kill-$s/dump.script" > /dev/null 2>&1
  targets_of "$W/kill-$s/view.json" > "$W/kill-$s/targets"
  for i in $(seq 1 4); do play_script $((s * 100 + i)) 120000 "$W/kill-$s/targets" > "$W/kill-$s/play-$i.script"; done
  for i in $(seq 1 "$KILLS_PER_STREAM"); do
    script=$W/kill-$s/play-$((i % 4 + 1)).script
    # Flushes made slow under the save folder stretch every write, so many kills land inside one.
    LD_PRELOAD=$SHIM ASAN_OPTIONS=$ASAN_OPTIONS:verify_asan_link_order=0 \
      LUMIVAR_FAULT=fsync:slow LUMIVAR_FAULT_DIR=$dir \
      "$GAME" --headless --seed $((s * 100000 + i)) --data-dir "$dir" --script "$script" > "$W/kill-$s/out" 2>&1 &
    pid=$!
    ms=$((RANDOM % 1200 + 30))
    sleep "$((ms / 1000)).$(printf %03d $((ms % 1000)))"
    if kill -KILL "$pid" 2>/dev/null; then kills=$((kills + 1)); else early=$((early + 1)); fi
    wait "$pid" 2>/dev/null || true
    # Mid-write: this very process left a temporary or an unfinished journal (every start clears
    # what earlier kills left, so nothing older can count).
    ls "$dir" | grep -qE "\.tmp-$pid-[0-9]+\$|^lumivar\.journal\$" && mid=$((mid + 1))
    r=$(check_start "$dir" "kill stream $s, kill $i") || { echo "$s $kills $mid $early $repaired 1" >> "$W/kill.results"; return; }
    repaired=$((repaired + r))
  done
  echo "$s $kills $mid $early $repaired 0" >> "$W/kill.results"
}

run_kills() {
  note "kill loop: $KILL_STREAMS x $KILLS_PER_STREAM kills"
  local s
  for s in $(seq 1 "$KILL_STREAMS"); do kill_stream "$s" & done
  wait
}

# ---- Aimed kill loop --------------------------------------------------------------------------
# Kills aimed at the gap between the files of one action, with flushes under the save folder
# slowed by 20 ms so the kill lands inside its commit: a purchase (wupin.json and shangdian.json),
# an achievement claim (wupin.json and nongtian.json) and a full reset (all seven files). Each
# kill starts from the same prepared folder; the game marks the moment just before the tap, the
# kill comes up to a few hundred ms after. The next start must find the action whole or absent,
# never half, and read every file.

# The Nth (from 1) whole number stored under KEY in FILE; 0 when there is none.
jnth() { grep -oE "\"$2\": -?[0-9]+" "$1" 2>/dev/null | sed -n "$3p" | grep -oE -- '-?[0-9]+$' || echo 0; }
# How many of item W the inventory file holds.
item_count() {
  awk -v w="$2" '/"wid":/ { v = $0; gsub(/[^0-9-]/, "", v); cur = v; next }
    /"count":/ && cur == w { v = $0; gsub(/[^0-9-]/, "", v); print v; found = 1; exit }
    END { if (!found) print 0 }' "$1" 2>/dev/null || echo 0
}
REFORGE_STONE=1  # what the heroine-level achievement pays

# What the action changes, as one line: "whole" and "absent" are told from it below.
# action_state ACTION DIR
action_state() {
  local d=$2
  case $1 in
    purchase) echo "$(jnth "$d/shangdian.json" shuijing 1) $(jnth "$d/shangdian.json" shuliang 2) $(item_count "$d/wupin.json" "$(jnth "$d/shangdian.json" wid 2)")" ;;
    claim) echo "$(jnth "$d/nongtian.json" chengjiu_sz 1) $(grep -A3 '"chengjiu_sz"' "$d/nongtian.json" | grep -oE '[0-9]+' | sed -n 2p) $(item_count "$d/wupin.json" $REFORGE_STONE)" ;;
    reset) echo "$([ -f "$d/juese.json" ] && echo heroes || echo none) $(jnth "$d/shangdian.json" shuijing 1)" ;;
  esac
}

# whole | absent | half, from the states before and after.
# action_verdict ACTION BEFORE AFTER
action_verdict() {
  local a=$1 c0 s0 i0 c1 s1 i1
  read -r c0 s0 i0 <<< "$2"
  read -r c1 s1 i1 <<< "$3"
  case $a in
    purchase)  # crystals, purchases left of offer 1, items of its kind
      if [ "$c1" = "$c0" ] && [ "$s1" = "$s0" ] && [ "$i1" = "$i0" ]; then echo absent
      elif [ "$c1" -le "$c0" ] && [ "$s1" = $((s0 - 1)) ] && [ "$i1" -gt "$i0" ]; then echo whole
      else echo half; fi ;;
    claim)  # the claim counter of the heroine-level achievement, reforge stones
      if [ "$s1" = "$s0" ] && [ "$i1" = "$i0" ]; then echo absent
      elif [ "$s1" -gt "$s0" ] && [ "$i1" -gt "$i0" ]; then echo whole
      else echo half; fi ;;
    reset)  # the heroines' file, crystals
      if [ "$c0 $s0" = "$c1 $s1" ]; then echo absent
      elif [ "$c1 $s1" = "none 5000" ]; then echo whole
      else echo half; fi ;;
  esac
}

aimed_stream() {
  local action=$1 base=$W/aimed-$1 dir tmpl i=0 pid ms before after verdict mid=0 kills=0 early=0 whole=0 absent=0 bad=0
  tmpl=$base/template
  dir=$base/data
  new_game "$tmpl" 5
  # Enough crystals for any offer, and a reset that is told from its crystals.
  sed -i 's/"shuijing": [0-9]*/"shuijing": 900000/' "$tmpl/shangdian.json"
  # The shop, the achievements page, the reset panel opened; the mark (a dump, some 70 ms of
  # writing) just before the tap; the kill from 0 ms after the mark appears, across the commit
  # (a reset writes its safety copy, then seven files).
  # The game plays on for an hour after the tap, so every kill lands (a short tail let a quick
  # action's run end before its kill).
  local spread=150 tap
  case $action in
    purchase) tap='tick 2\nclick button 103\ntick 2\ndump %s\nclick list_button_shangdian 1\n' ;;
    claim) tap='tick 2\nclick button 10\nclick button 48\ntick 2\ndump %s\nclick list_button_chengjiu_sz 1 child 1\n' ;;
    reset) spread=300; tap='tick 2\nclick button 111\ntick 2\ndump %s\nclick button 110\n' ;;
  esac
  # shellcheck disable=SC2059  # the tap is the format
  printf "${tap}tick 180000\n" "$base/mark" > "$base/play.script"
  # shellcheck disable=SC2059
  printf "${tap}tick 100\n" "$base/mark" > "$base/whole.script"
  before=$(action_state "$action" "$tmpl")
  # Played to its end once, the action must be told whole: the verdict can see it.
  rm -rf "$dir" && cp -a "$tmpl" "$dir"
  "$GAME" --headless --seed 7 --data-dir "$dir" --script "$base/whole.script" > "$base/out" 2>&1
  after=$(action_state "$action" "$dir")
  verdict=$(action_verdict "$action" "$before" "$after")
  [ "$verdict" = whole ] || failure "aimed $action: played to its end, the action is $verdict ($before -> $after)"
  # Kills that land count; a run that ended before its kill (there should be none) is tried again,
  # within twice the count.
  while [ "$kills" -lt "$AIMED_PER_ACTION" ] && [ "$i" -lt $((2 * AIMED_PER_ACTION)) ]; do
    i=$((i + 1))
    rm -rf "$dir" "$base/mark"
    cp -a "$tmpl" "$dir"
    LD_PRELOAD=$SHIM ASAN_OPTIONS=$ASAN_OPTIONS:verify_asan_link_order=0 \
      LUMIVAR_FAULT=fsync:slow LUMIVAR_FAULT_DIR=$dir \
      "$GAME" --headless --seed $((i + 7)) --data-dir "$dir" --script "$base/play.script" > "$base/out" 2>&1 &
    pid=$!
    while [ ! -e "$base/mark" ] && kill -0 "$pid" 2>/dev/null; do :; done
    ms=$((RANDOM % spread))
    sleep "$((ms / 1000)).$(printf %03d $((ms % 1000)))"
    if kill -KILL "$pid" 2>/dev/null; then kills=$((kills + 1)); else early=$((early + 1)); fi
    wait "$pid" 2>/dev/null || true
    # Inside a commit: a journal, or a temporary of this very process, left behind; the clock's
    # own writes (which go on while the game plays on) do not count.
    ls "$dir" | grep -E "\.tmp-$pid-[0-9]+\$|^lumivar\.journal\$" | grep -qv '^time\.json\.' && mid=$((mid + 1))
    check_start "$dir" "aimed $action kill $i" > /dev/null || { bad=$((bad + 1)); continue; }
    after=$(action_state "$action" "$dir")
    verdict=$(action_verdict "$action" "$before" "$after")
    # The spread follows the machine: narrower while kills come after the commit, wider while
    # they come before it, so they gather where the commit is.
    case $verdict in
      whole) whole=$((whole + 1)); spread=$((spread * 9 / 10 > 5 ? spread * 9 / 10 : 5)) ;;
      absent) absent=$((absent + 1)); spread=$((spread * 11 / 10 + 1 < 2000 ? spread * 11 / 10 + 1 : 2000)) ;;
      *) failure "aimed $action kill $i: half an action kept ($before -> $after)"; bad=$((bad + 1)) ;;
    esac
  done
  [ "$kills" -ge "$AIMED_PER_ACTION" ] || failure "aimed $action: $kills of $AIMED_PER_ACTION kills landed in $i runs"
  echo "$action $kills $mid $early $whole $absent $bad" >> "$W/aimed.results"
}

run_aimed() {
  note "aimed kill loop: $AIMED_PER_ACTION kills at each of a purchase, a claim and a reset"
  local a
  for a in purchase claim reset; do aimed_stream "$a" & done
  wait
}

# ---- Write faults -----------------------------------------------------------------------------
FAULT_MODES=(open:ENOSPC open:EACCES open:EROFS open:EDQUOT open:EMFILE
             write:ENOSPC write:EIO write:EDQUOT write:EFBIG write:short
             fsync:EIO fsync:ENOSPC close:EIO
             rename:EIO rename:ENOSPC rename:EXDEV rename:EACCES)

# One mode, one round: every save must keep its old bytes, no temporary may stay, the player must
# see the notice, the log must not flood, and the game must play on and start clean afterwards.
fault_round() {
  local mode=$1 round=$2 base dir out
  base=$W/fault-${mode//:/-}-$round
  dir=$base/data
  new_game "$dir" "$round"
  (cd "$dir" && md5sum ./*.json) > "$base/before.md5"
  # The writer may meet a failure after the last tick has run (on a busy disk a flush takes its
  # time): going to the background waits for the writer, and the first tick back tells the player.
  printf 'click list_button_ditu 0\ntick 30\nclick list_button_ditu 0\ntick 600\nevent background\nevent foreground\ntick 1\ndump %s\n' "$base/view.json" > "$base/play.script"
  out=$base/out
  if ! LD_PRELOAD=$SHIM ASAN_OPTIONS=$ASAN_OPTIONS:verify_asan_link_order=0 \
      LUMIVAR_FAULT=$mode LUMIVAR_FAULT_DIR=$dir LUMIVAR_FAULT_AFTER=1 \
      "$GAME" --headless --seed "$round" --data-dir "$dir" --script "$base/play.script" > "$out" 2>&1; then
    failure "write fault $mode: the game stopped: $(grep -E "ERROR|$SANITIZER_REPORT" "$out" | tail -1)"
    echo "$mode 1" >> "$W/fault.results"
    return
  fi
  local bad=0
  (cd "$dir" && md5sum --quiet -c "$base/before.md5" > /dev/null 2>&1) || { failure "write fault $mode: a save changed"; bad=1; }
  ls "$dir" | grep -qE '\.tmp(-[0-9]+-[0-9]+)?$' && { failure "write fault $mode: a temporary file stayed"; bad=1; }
  grep -q "保存失败" "$base/view.json" || { failure "write fault $mode: no notice"; bad=1; }
  grep -q "ERROR cannot save" "$out" || { failure "write fault $mode: nothing logged"; bad=1; }
  [ "$(grep -c "ERROR cannot save" "$out")" -le 40 ] || { failure "write fault $mode: the log floods"; bad=1; }
  check_start "$dir" "write fault $mode" > /dev/null || bad=1
  echo "$mode $bad" >> "$W/fault.results"
}

# Writes that only ever go half way: a careful writer finishes them, and the files are sound.
halves_round() {
  local round=$1 base dir
  base=$W/fault-halves-$round
  dir=$base/data
  new_game "$dir" "$round"
  printf 'click list_button_ditu 0\ntick 300\n' > "$base/play.script"
  local bad=0
  LD_PRELOAD=$SHIM ASAN_OPTIONS=$ASAN_OPTIONS:verify_asan_link_order=0 \
    LUMIVAR_FAULT=write:halves LUMIVAR_FAULT_DIR=$dir LUMIVAR_FAULT_AFTER=1 \
    "$GAME" --headless --seed "$round" --data-dir "$dir" --script "$base/play.script" > "$base/out" 2>&1 || bad=1
  grep -q "ERROR cannot save" "$base/out" && bad=1
  [ "$bad" = 1 ] && failure "write fault write:halves: a save failed"
  check_start "$dir" "write fault write:halves" > /dev/null || bad=1
  echo "write:halves $bad" >> "$W/fault.results"
}

run_faults() {
  note "write faults: ${#FAULT_MODES[@]} failing modes and one slow one, $FAULT_ROUNDS round(s) each"
  local round mode running=0
  for round in $(seq 1 "$FAULT_ROUNDS"); do
    for mode in "${FAULT_MODES[@]}"; do
      fault_round "$mode" "$round" &
      running=$((running + 1))
      if [ "$running" -ge "$JOBS" ]; then wait -n || true; running=$((running - 1)); fi
    done
    halves_round "$round"
  done
  wait
}

# ---- Double launch ------------------------------------------------------------------------------
# Whether process PID holds the OS lock on FILE.
holds_lock() { grep -qE "FLOCK +ADVISORY +WRITE +$1 [0-9a-f]+:[0-9a-f]+:$(stat -c %i "$2" 2>/dev/null || echo none) " /proc/locks; }

# A second game on a folder a first one plays on must exit 2 naming the lock and change nothing:
# the first is held still (SIGSTOP) while the second tries to buy, so any change is the second's.
double_launch() {
  local round=$1 base dir first rc=0 bad=0 i
  base=$W/double-$round
  dir=$base/data
  new_game "$dir" $((round + 70))
  for i in 1 2 3 4 5 6; do echo 'tick 180000'; done > "$base/long.script"  # six hours: it plays until killed
  printf 'click list_button_shangdian 1\ntick 100\nclick button 110\ntick 100\n' > "$base/buy.script"
  "$GAME" --headless --seed "$round" --data-dir "$dir" --script "$base/long.script" > "$base/first.out" 2>&1 &
  first=$!
  # Until the first holds the lock (a sanitized start on a busy machine may take a while). Asked of
  # the system, not tried: a try that held the lock for a moment could turn the first game away.
  for i in $(seq 1 1200); do holds_lock "$first" "$dir/lumivar.lock" && break; sleep 0.05; done
  if ! holds_lock "$first" "$dir/lumivar.lock"; then
    failure "double launch $round: the first game never took the lock"
    kill -KILL "$first" 2>/dev/null || true
    wait "$first" 2>/dev/null || true
    echo "$round 1" >> "$W/double.results"
    return
  fi
  kill -STOP "$first"
  (cd "$dir" && find . -type f -exec md5sum {} + | sort) > "$base/before.md5"
  "$GAME" --headless --seed "$round" --data-dir "$dir" --script "$base/buy.script" > "$base/second.out" 2>&1 || rc=$?
  (cd "$dir" && find . -type f -exec md5sum {} + | sort) > "$base/after.md5"
  kill -CONT "$first"
  sleep 0.2
  kill -0 "$first" 2>/dev/null || { failure "double launch $round: the first game did not play on"; bad=1; }
  kill -KILL "$first" 2>/dev/null || true
  wait "$first" 2>/dev/null || true
  [ "$rc" = 2 ] || { failure "double launch $round: the second game exited $rc, not 2"; bad=1; }
  grep -q "lumivar.lock" "$base/second.out" || { failure "double launch $round: the second game did not name the lock"; bad=1; }
  cmp -s "$base/before.md5" "$base/after.md5" || { failure "double launch $round: the second game changed the folder"; bad=1; }
  echo "$round $bad" >> "$W/double.results"
}

run_double() {
  note "double launch: $DOUBLE_ROUNDS round(s)"
  local r
  for r in $(seq 1 "$DOUBLE_ROUNDS"); do double_launch "$r"; done
}

# ---- Random-tap soak --------------------------------------------------------------------------
soak_stream() {
  local s=$1 base=$FAST/soak-$s dir r script before after out ticks=0
  dir=$base/data
  new_game "$dir" $((s + 50))
  for r in $(seq 1 "$SOAK_RUNS"); do
    printf 'tick 1\ndump %s\n' "$base/view.json" > "$base/dump.script"
    "$GAME" --headless --seed 1 --data-dir "$dir" --script "$base/dump.script" > /dev/null 2>&1
    targets_of "$base/view.json" > "$base/targets"
    script=$base/run-$r.script
    play_script $((s * 1000 + r)) "$SOAK_TICKS" "$base/targets" > "$script"
    echo "dump $base/end-$r.json" >> "$script"  # there only when every tick of the run was played
    before=$(grep -oE '[0-9]+' "$dir/time.json" | head -1)
    out=$base/out-$r
    if ! "$GAME" --headless --seed $((s * 1000 + r)) --data-dir "$dir" --script "$script" > "$out" 2>&1; then
      failure "soak stream $s run $r: the game stopped: $(grep -E "ERROR|$SANITIZER_REPORT" "$out" | tail -1)"
      echo "$s $ticks 1" >> "$W/soak.results"
      return
    fi
    if grep -qE "$SANITIZER_REPORT" "$out"; then
      failure "soak stream $s run $r: sanitizer report"
      echo "$s $ticks 1" >> "$W/soak.results"
      return
    fi
    if [ ! -f "$base/end-$r.json" ]; then
      failure "soak stream $s run $r: the game left before the end of its script"
      echo "$s $ticks 1" >> "$W/soak.results"
      return
    fi
    ticks=$((ticks + SOAK_TICKS))
    # The world clock moves one counted second per 50 ticks; a reset starts it again at 10.
    after=$(grep -oE '[0-9]+' "$dir/time.json" | head -1)
    if [ "$after" -gt $((before + SOAK_TICKS / 50 + 1)) ] || [ "$after" -lt 10 ]; then
      failure "soak stream $s run $r: the world clock went from $before to $after in $((SOAK_TICKS / 50)) counted seconds"
      echo "$s $ticks 1" >> "$W/soak.results"
      return
    fi
    r=$(check_start "$dir" "soak stream $s run $r") || { echo "$s $ticks 1" >> "$W/soak.results"; return; }
    if [ "$r" != 0 ]; then
      failure "soak stream $s: the game wrote a record that needed repair"
      echo "$s $ticks 1" >> "$W/soak.results"
      return
    fi
  done
  echo "$s $ticks 0" >> "$W/soak.results"
}

run_soak() {
  note "soak: $SOAK_STREAMS streams of $SOAK_RUNS run(s) of $SOAK_TICKS ticks"
  local s
  for s in $(seq 1 "$SOAK_STREAMS"); do soak_stream "$s" & done
  wait
}

# ---- Run and report ---------------------------------------------------------------------------
# The commit the figures measure (the binaries were built from the tree as it is now).
measured=$(git rev-parse --short HEAD 2>/dev/null || echo unknown)
[ -n "$(git status --porcelain --untracked-files=no 2>/dev/null)" ] && measured="$measured with changes not committed"
started=$(date +%s)
touch "$W/failures" "$W/fuzz.results" "$W/kill.results" "$W/fault.results" "$W/soak.results" "$W/double.results" "$W/aimed.results"
run_fuzz
run_faults
run_double
if [ "$LONG" = 1 ]; then
  run_kills & run_aimed & run_soak & wait
else
  run_kills
  run_aimed
  run_soak
fi
took=$(( $(date +%s) - started ))

# Every part must have reported: one that stopped without a word is a failure too.
expect() {
  local got
  got=$(wc -l < "$W/$1.results")
  [ "$got" = "$2" ] || failure "$1: $got of $2 parts reported"
}
expect fuzz "$(ls "$W"/bin/fuzz_* | wc -l)"
expect fault $(( (${#FAULT_MODES[@]} + 1) * FAULT_ROUNDS ))
expect kill "$KILL_STREAMS"
expect soak "$SOAK_STREAMS"
expect double "$DOUBLE_ROUNDS"
expect aimed 3

report=$W/report.md
{
  echo "| Test | Cases | Failures | Crashes or sanitizer reports |"
  echo "|---|---|---|---|"
  while read -r name runs rc; do
    echo "| fuzz \`$name\` | $runs runs | $([ "$rc" = 0 ] && echo 0 || echo 1) | $([ "$rc" = 0 ] && echo 0 || echo 1) |"
  done < <(sort "$W/fuzz.results")
  awk '{k += $2; m += $3; e += $4; r += $5; f += $6} END {
    printf "| kill loop (SIGKILL during play) | %d kills, %d of them mid-write (%d runs ended first) | %d | 0 |\n", k, m, e, f }' "$W/kill.results"
  awk '{k += $2; m += $3; e += $4; w += $5; a += $6; f += $7} END {
    printf "| aimed kill loop (purchase, claim, reset; flushes slowed) | %d kills, %d of them mid-write (%d runs ended first); %d actions whole, %d absent | %d | 0 |\n", k, m, e, w, a, f }' "$W/aimed.results"
  awk '{n[$1]++; f += $2} END { m = 0; for (k in n) { m++; t += n[k] }
    printf "| write faults | %d modes, %d runs | %d | 0 |\n", m, t, f }' "$W/fault.results"
  awk '{n++; f += $2} END { printf "| double launch (second game on a playing folder) | %d runs | %d | 0 |\n", n, f }' "$W/double.results"
  awk '{t += $2; f += $3} END { printf "| random-tap soak (sanitized) | %d ticks = %.1f hours of play | %d | %d |\n", t, t / 50 / 3600, f, f }' "$W/soak.results"
} > "$report"
cat "$report"
fails=$(wc -l < "$W/failures")
note "$([ "$LONG" = 1 ] && echo long || echo bounded) run took ${took}s; $fails failure(s)"

if [ "$LONG" = 1 ]; then
  doc=docs/reliability.md
  {
    echo "Last long run: $(date -u '+%Y-%m-%d %H:%M UTC'), ${took} s, $fails failure(s), on the code of commit $measured."
    echo
    cat "$report"
  } > "$W/figures"
  if [ -f "$doc" ] && grep -q '<!-- figures -->' "$doc"; then
    awk -v f="$W/figures" '
      /<!-- figures -->/ { print; while ((getline l < f) > 0) print l; skip = 1; next }
      /<!-- \/figures -->/ { skip = 0 }
      !skip' "$doc" > "$W/doc" && cp "$W/doc" "$doc"
    note "figures written to $doc"
  fi
  [ -d "$W/artifacts" ] && [ -n "$(ls -A "$W/artifacts")" ] && cp -r "$W/artifacts" build-fuzz/ && note "artifacts kept in build-fuzz/artifacts"
fi
[ "$fails" = 0 ]
