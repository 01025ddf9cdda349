#!/bin/bash
# The real program against files to write that cannot be written as asked,
# on SDL's dummy display and sound device:
#   files.sh record-fifo ZORBLIX DATA  - --record naming a pipe that nothing reads is refused
#   files.sh trace-fifo ZORBLIX DATA   - so is --trace: status 2, said at once, and no window opened
set -u
mode=$1
game=$2
data=$3
source "$(dirname "$0")/dummy.sh"
cd "$work" || exit 1

case $mode in
record-fifo | trace-fifo)
  mkfifo pipe
  # The limit only ends a program that hangs; one that refuses the pipe ends at once.
  timeout 60 "$game" --window --data "$data" --seed 1 "--${mode%-fifo}" pipe >/dev/null 2>stderr
  status=$?
  [ "$status" = 2 ] || fail "status $status (124: it waited for a reader): $(cat stderr)"
  grep -q "cannot write pipe (it is a pipe that nothing reads)" stderr || fail "no clear error: $(cat stderr)"
  # The backend tells its figures when it closes: none means no window was opened.
  grep -q "presents" stderr && fail "a window was opened first: $(cat stderr)"
  ;;
*)
  fail "no such case: $mode"
  ;;
esac
echo "PASS: $(head -1 stderr)"
