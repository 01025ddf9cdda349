# Sourced by every script that runs the real program (through xvfb.sh or
# dummy.sh): a work folder, fail(), cleanup on exit, the player's own files
# kept out, and the waits. Every wait is for the thing itself, with a
# deadline far beyond what a busy machine under the sanitizers needs
# (Deadline seconds), never a fixed time that must be long enough.
work=$(mktemp -d)
game_pid=
xvfb_pid=
wm_pid=

fail() {
  echo "FAIL: $*"
  [ -n "${SMOKE_KEEP:-}" ] && cp -r "$work" "$SMOKE_KEEP"  # to look at what went wrong
  [ -s "$work/stderr" ] && { echo "--- the program's stderr:"; cat "$work/stderr"; }
  exit 1
}

cleanup() {
  # The error box's forked copy of the program goes with it.
  [ -n "$game_pid" ] && { pkill -KILL -P "$game_pid" 2>/dev/null; kill -KILL "$game_pid" 2>/dev/null; }
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# In the sanitizer build the leak check runs as the program ends, leaving
# out only what the system's libraries keep (tests/lsan.supp).
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/lsan.supp}"

# The player's own settings and pictures stay out of the tests.
export XDG_CONFIG_HOME="$work/config" XDG_PICTURES_DIR="$work/pictures"
settings="$XDG_CONFIG_HOME/zorblix/settings.conf"

now_ms() { echo $(($(date +%s%N) / 1000000)); }

Deadline=${SMOKE_DEADLINE:-90}

# True as soon as the command line in $2 succeeds, false once $1 seconds
# (Deadline when empty) have gone by without. The program must live
# meanwhile unless $3 is "any".
poll_until() {
  local until=$(($(now_ms) + ${1:-$Deadline} * 1000))
  while ! eval "$2"; do
    [ "${3:-}" != any ] && [ -n "$game_pid" ] && ! kill -0 "$game_pid" 2>/dev/null && fail "ended while waiting for: $2"
    [ "$(now_ms)" -lt "$until" ] || return 1
    sleep 0.1
  done
}

# Waits up to Deadline seconds (or $2) until the command line in $1
# succeeds; fails saying $3 otherwise. The program must live meanwhile
# unless $4 is "any".
wait_until() { poll_until "${2:-}" "$1" "${4:-}" || fail "$3 (waited ${2:-$Deadline} s)"; }

# Waits up to Deadline seconds (or S) for the program to end; its status in $status.
wait_for_end() {
  wait_until '! kill -0 "$game_pid" 2>/dev/null' "${1:-$Deadline}" "still running" any
  wait "$game_pid"
  status=$?
  game_pid=
}

# Waits until the program has written a line matching the pattern into the file.
wait_for_line() { wait_until "grep -q -- '$2' '$1' 2>/dev/null" "" "never wrote \"$2\" into $(basename "$1")"; }
