#!/bin/bash
# The window as the desktop sees it, under a small window manager on a
# private X server (Xvfb):
#   window.sh redraw ZORBLIX DATA    - after Alt+Enter, Alt+Enter back, a window dragged to
#                                      another size and one uncovered, the still title menu stands
#                                      in the window at once, fitted to its size, black around it
#   window.sh paused ZORBLIX DATA    - the same in a paused game, with the pause sign
#   window.sh identity ZORBLIX DATA DESKTOP ICONS - the window's class is the menu entry's
#                                      StartupWMClass, and its icon (_NET_WM_ICON) the game's own
#                                      icons of ICONS/, pixel for pixel, at the sizes it gives
# Every wait is for the condition itself, with a generous upper bound.
set -u
mode=$1
game=$2
data=$3
desktop=${4:-}
icons=${5:-}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb.sh"
trap 'exit 1' TERM INT  # the cleanup on exit also when stopped from outside

export SDL_AUDIODRIVER=dummy

start_xvfb
start_wm

cd "$data" || fail "no data folder $data"
"$game" --window --scale 2 --trace "$work/trace.jsonl" >"$work/stdout" 2>"$work/stderr" &
game_pid=$!
wait_for_window
take_focus

# Where the game puts its picture in a window of W x H: the 4:3 shape as
# large as fits, centred; "X Y W H".
picture_rect() {
  local w=$1 h=$2 pw ph
  if [ $((w * 240)) -gt $((h * 320)) ]; then
    pw=$(((h * 320 + 120) / 240)) ph=$h
  else
    pw=$w ph=$(((w * 240 + 160) / 320))
  fi
  echo "$(((w - pw) / 2)) $(((h - ph) / 2)) $pw $ph"
}
# The game's 320 x 200 picture in the window shot SHOT.png (W x H) into
# OUT.png: the middle of each game pixel, where the scaler never mixes two.
game_picture() {
  local x y pw ph
  read -r x y pw ph <<<"$(picture_rect "$2" "$3")"
  convert "$work/$1.png" -crop "${pw}x$ph+$x+$y" +repage -filter point -resize '320x200!' "$work/$4.png" 2>/dev/null
}
# The window shows the picture REFERENCE.png (320 x 200) fitted to its size
# now, black around it: bar a few pixels at the edges of its colours (a stale
# or misplaced picture differs in thousands, and leaves pixels outside).
diff_pixels=none outside=none
shows_fitted() {
  local w h x y pw ph
  IFS=x read -r w h <<<"$(size)"
  [ -n "$w" ] && shot now && [ "$(identify -format '%wx%h' "$work/now.png")" = "${w}x$h" ] || return 1
  game_picture now "$w" "$h" now-game || return 1
  diff_pixels=$(compare -metric AE -fuzz 25% "$work/now-game.png" "$work/$1.png" null: 2>&1)
  read -r x y pw ph <<<"$(picture_rect "$w" "$h")"
  outside=$(convert "$work/now.png" -fill black -draw "rectangle $x,$y $((x + pw - 1)),$((y + ph - 1))" \
    -format '%[max]' info: 2>/dev/null)
  [ "$diff_pixels" -lt 320 ] && [ "$outside" = 0 ]
}
# Waits for the window to take the size given and to show REFERENCE fitted to it.
expect_fitted() {
  poll_until "" "has_size $2" && poll_until "" "shows_fitted $1" && return 0
  fail "$3: the window ($(size)) does not show the picture fitted to $2: $diff_pixels of its pixels differ, \
the black around it is at most $outside"
}

# Two shots of the window a tenth of a second apart are the same: the picture stands still.
still() {
  shot still1 && sleep 0.1 && shot still2 &&
    [ "$(compare -metric AE "$work/still1.png" "$work/still2.png" null: 2>&1)" = 0 ]
}
# The title menu, as the golden frame of its first entry shows it, in the window.
in_menu() { shows_fitted menu-golden; }
# Esc skips the story, then the opening; the banner turns, and the menu waits.
to_menu() {
  cp "$here/../golden/frames/menu-entry-1.png" "$work/menu-golden.png"
  for _ in 1 2 3 4 5; do
    timeout 5 xdotool key Escape 2>/dev/null
    poll_until 6 in_menu && return 0  # else the Esc came too early: once more
  done
  fail "the title menu never showed"
}
# The pause sign's colour, which the game's pictures do not use, is on the screen.
sign_shown() { shot now && [ "$(convert "$work/now.png" -fill black +opaque "rgb(255,200,0)" -format '%[max]' info:)" != 0 ]; }
ticks() { wc -l <"$work/trace.jsonl"; }
played() { [ "$(ticks)" -ge 200 ]; }

case $mode in
  redraw | paused)
    expect_size 640x480 "at the start"
    to_menu
    if [ "$mode" = paused ]; then
      timeout 5 xdotool key Return 2>/dev/null  # a new game
      wait_until played "" "the game was not played"
      timeout 5 xdotool key p 2>/dev/null
      wait_until sign_shown "" "no pause sign"
      paused_at=$(ticks)
    fi
    wait_until still "" "the picture does not stand still"
    shot before
    game_picture before 640 480 before
    timeout 5 xdotool key alt+Return 2>/dev/null
    expect_fitted before 1280x800 "after Alt+Enter"
    timeout 5 xdotool key alt+Return 2>/dev/null
    expect_fitted before 640x480 "after Alt+Enter back to the window"
    timeout 5 xdotool windowsize "$window" 900 500 2>/dev/null
    expect_fitted before 900x500 "after the window was dragged to 900 x 500"
    # Another window over it, then gone: the picture is uncovered whole.
    xlogo -geometry 1280x800+0+0 2>/dev/null &
    cover_pid=$!
    covered() { timeout 5 xdotool search --name '^xlogo$' >/dev/null 2>&1; }
    wait_until covered "" "no window to cover the game's"
    kill "$cover_pid"
    wait "$cover_pid" 2>/dev/null
    expect_fitted before 900x500 "after another window covered it and went"
    if [ "$mode" = paused ]; then
      sign_shown || fail "the pause sign went"
      [ "$(ticks)" = "$paused_at" ] || fail "the game went on while paused: $paused_at ticks, then $(ticks)"
    fi
    ;;
  identity)
    class=$(sed -n 's/^StartupWMClass=//p' "$desktop")
    [ -n "$class" ] || fail "no StartupWMClass in $desktop"
    got=$(xprop -id "$window" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = //p')
    [ "$got" = "\"$class\", \"$class\"" ] || fail "WM_CLASS is $got, not \"$class\" as StartupWMClass says"
    # _NET_WM_ICON: width, height and the pixels (ARGB) of each size, one after another.
    xprop -id "$window" -notype 32c _NET_WM_ICON | sed 's/^[^=]*= *//' | tr -d ' ' | tr ',' '\n' >"$work/icon.txt"
    [ -s "$work/icon.txt" ] && grep -q '^[0-9]' "$work/icon.txt" || fail "no _NET_WM_ICON on the window"
    sizes=
    at=1
    total=$(wc -l <"$work/icon.txt")
    while [ "$at" -le "$total" ]; do
      w=$(sed -n "${at}p" "$work/icon.txt") h=$(sed -n "$((at + 1))p" "$work/icon.txt")
      [ "$w" = "$h" ] && [ -f "$icons/${w}x$h.png" ] || fail "an icon of ${w}x$h, which is not one of the game's"
      # The PNG's pixels as ARGB numbers.
      convert "$icons/${w}x$h.png" -depth 8 rgba:- | od -An -v -t u1 -w4 |
        awk '{ printf "%.0f\n", $4 * 16777216 + $1 * 65536 + $2 * 256 + $3 }' >"$work/want.txt"
      sed -n "$((at + 2)),$((at + 1 + w * h))p" "$work/icon.txt" >"$work/got.txt"
      cmp -s "$work/want.txt" "$work/got.txt" || fail "the ${w}x$h icon on the window is not $icons/${w}x$h.png"
      sizes="$sizes ${w}x$h"
      at=$((at + 2 + w * h))
    done
    for size in 16x16 32x32 48x48; do
      [[ " $sizes " == *" $size "* ]] || fail "no $size icon on the window (it has:$sizes)"
    done
    echo "class $class; icons$sizes"
    ;;
  *)
    fail "unknown mode $mode"
    ;;
esac

timeout 5 xdotool windowfocus --sync "$window" key alt+F4 2>/dev/null
wait_for_end 10
[ "$status" = 0 ] || fail "status $status after Alt+F4"
echo "PASS: $mode"
