#!/bin/bash
# The program's exit statuses, headless, one case a line: 2 when what the
# command line gives is refused before anything runs, 1 when the program
# cannot start or go on (a file it writes among them), 0 when the game ends.
#   exit_statuses.sh ZORBLIX SOURCE
set -u
game=$1
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/empty"
demo=$source/bench/play.demo
# Demos under a second name: a link, a hard link (each its own, so that a case that
# wrongly writes one leaves the next case's whole).
cp "$demo" "$work/mine.demo" && ln -s mine.demo "$work/soft.demo"
cp "$demo" "$work/ours.demo" && ln "$work/ours.demo" "$work/hard.demo"
failed=0
while IFS='|' read -r expected args; do
  [ -n "$expected" ] || continue
  eval "set -- $args"
  (cd "$work" && "$game" "$@" >/dev/null 2>"$work/stderr")
  status=$?
  if [ "$status" != "$expected" ]; then
    echo "FAIL: zorblix $args: status $status, expected $expected: $(head -c 300 "$work/stderr")"
    failed=1
  fi
done <<EOF_CASES
0|--headless --data "$source/data"
2|--no-such-option
2|--scale 0
2|--record "$work/a.demo" --play "$demo"
2|--timedemo "$source/tests/shell/fixtures/unknown-state.demo"
2|--headless --data "$source/data" --record "$work/one" --trace "$work/one"
2|--headless --data "$source/data" --record "$work/one" --trace "$work/empty/../one"
2|--timedemo "$work/mine.demo" --data "$source/data" --trace "$work/soft.demo"
2|--headless --play "$work/ours.demo" --data "$source/data" --trace "$work/hard.demo"
0|--headless --data "$source/data" --record /dev/null --trace /dev/null
1|--headless --data "$work/empty"
1|--headless --data "$source/data" --record "$work/missing/a.demo"
1|--headless --data "$source/data" --trace "$work/missing/a.jsonl"
1|--timedemo "$demo" --data "$source/data" --trace /dev/full
EOF_CASES
[ "$failed" = 0 ] && echo "PASS: every status as the manual page says"
exit "$failed"
