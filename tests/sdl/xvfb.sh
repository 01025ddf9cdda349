# Sourced by the scripts that run the real program under a private X server:
# a work folder, fail(), cleanup on exit, and start_xvfb.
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
  [ -n "$game_pid" ] && kill -KILL "$game_pid" 2>/dev/null
  [ -n "${wm_pid:-}" ] && kill "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# In the sanitizer build the leak check at exit takes longer than the second
# the program has to end in, and would mostly find the X11 and sound
# libraries' own memory; the game's leaks are the unit tests' business.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# A private X server on a free display number, which it tells us itself.
# -noreset: the server must not restart each time its last client (xdotool,
# import) goes, or the game could find it restarting.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=":$(cat "$work/display")"
}

# Waits up to S seconds for the program to end by itself; its status in $status.
wait_for_end() {
  local tenths=$(($1 * 10))
  for _ in $(seq "$tenths"); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$game_pid" 2>/dev/null && fail "still running after $1 s"
  wait "$game_pid"
  status=$?
  game_pid=
}

# Waits up to 10 s for the game's window; its id in $window.
wait_for_window() {
  window=
  for _ in $(seq 100); do
    window=$(timeout 5 xdotool search --name "^Zorblix - Veltrano 2000\$" 2>/dev/null | head -n 1)
    [ -n "$window" ] && return
    kill -0 "$game_pid" 2>/dev/null || fail "the program ended before its window opened"
    sleep 0.1
  done
  fail "no window captioned \"Zorblix - Veltrano 2000\" within 10 s"
}
