# Sourced by the set-up scripts: apt-get that waits while another apt run (an update, another
# build's set-up) holds its locks, instead of failing at once.
apt_get() {
  local err i
  for i in $(seq 120); do
    if err=$(apt-get -o DPkg::Lock::Timeout=300 "$@" 2>&1 >/dev/null); then return 0; fi
    grep -qE "Could not get lock|Unable to lock|Unable to acquire" <<<"$err" || { echo "$err" >&2; return 1; }
    sleep 5
  done
  echo "$err" >&2
  return 1
}
