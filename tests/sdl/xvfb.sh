# Sourced by the scripts that run the real program under a private X server:
# a work folder, fail(), cleanup on exit, start_xvfb, and ways to wait for
# what the program shows or writes. Every wait is for the thing itself, with
# a deadline far beyond what a busy machine under the sanitizers needs
# (Deadline seconds), never a fixed time that must be long enough.
work=$(mktemp -d)
xvfb_pid=
game_pid=

fail() {
  echo "FAIL: $*"
  [ -n "${SMOKE_KEEP:-}" ] && cp -r "$work" "$SMOKE_KEEP"  # to look at what went wrong
  [ -s "$work/stderr" ] && { echo "--- the program's stderr:"; cat "$work/stderr"; }
  exit 1
}

cleanup() {
  # The error box's forked copy of the program goes with it.
  [ -n "$game_pid" ] && { pkill -KILL -P "$game_pid" 2>/dev/null; kill -KILL "$game_pid" 2>/dev/null; }
  [ -n "${wm_pid:-}" ] && kill "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# In the sanitizer build the leak check runs as the program ends, leaving
# out only what the system's libraries keep (tests/lsan.supp).
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/lsan.supp}"

now_ms() { echo $(($(date +%s%N) / 1000000)); }

Deadline=${SMOKE_DEADLINE:-90}

# Waits up to Deadline seconds (or $2) until the command line in $1 succeeds;
# fails saying $3 otherwise. The program must live meanwhile unless $4 is "any".
wait_until() {
  local until=$(($(now_ms) + ${2:-$Deadline} * 1000))
  while ! eval "$1"; do
    [ "${4:-}" != any ] && [ -n "$game_pid" ] && ! kill -0 "$game_pid" 2>/dev/null && fail "ended while waiting: $3"
    [ "$(now_ms)" -lt "$until" ] || fail "$3 (waited ${2:-$Deadline} s)"
    sleep 0.1
  done
}

# A private X server on a free display number, which it tells us itself.
# -noreset: the server must not restart each time its last client (xdotool,
# import) goes, or the game could find it restarting.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  wait_until '[ -s "$work/display" ]' "" "Xvfb did not start (SMOKE_KEEP=DIR keeps its log)" any
  export DISPLAY=":$(cat "$work/display")"
}

# Waits up to Deadline seconds (or S) for the program to end; its status in $status.
wait_for_end() {
  wait_until '! kill -0 "$game_pid" 2>/dev/null' "${1:-$Deadline}" "still running" any
  wait "$game_pid"
  status=$?
  game_pid=
}

# Waits for the game's window; its id in $window.
wait_for_window() {
  window=
  wait_until 'window=$(timeout 5 xdotool search --name "^Zorblix - Veltrano 2000\$" 2>/dev/null | head -n 1); [ -n "$window" ]' \
    "" "no window captioned \"Zorblix - Veltrano 2000\""
}

# Waits until the program has written a line matching the pattern into the file.
wait_for_line() { wait_until "grep -q -- '$2' '$1' 2>/dev/null" "" "never wrote \"$2\" into $(basename "$1")"; }
