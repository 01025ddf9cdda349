#!/bin/sh
# Makes the golden demos that the autoplay bot plays anew, then the hashes
# of every golden demo: after a deliberate change of play (the levels, the
# rules, the bot). Run from the top of the source tree after a build:
#   make golden-record        (or tests/golden/record.sh build/release)
set -eu
build=$PWD/${1:-build/release}
golden=$PWD/tests/golden
cd data

# record NAME TAIL BOT-OPTIONS...: the bot plays with the options; the keys
# of TAIL (a file beside, or -) follow its last poll.
record() {
  name=$1 tail=$2
  shift 2
  "$build/tools/autoplay/zorblix-autoplay" "$@" --out "$golden/$name.part" > /dev/null
  if [ "$tail" != - ]; then
    sed -i '$d' "$golden/$name.part"  # the end mark; the tail brings its own
    grep -v '^#' "$golden/$tail" >> "$golden/$name.part"
  fi
  mv "$golden/$name.part" "$golden/$name.demo"
  echo "made $name.demo"
}

# Lives lost to each of the four ghosts, a game ended by its last life, and
# a careful second game: all four ghosts eaten after one power pellet, bonus items.
record lives - --seed 7 --minutes 3 --reckless-after 0
# All sixteen levels at the three speeds, with F11 and F9 when lives run
# short, the cut-scene, the victory; then the credits and a new game.
record victory victory.tail --seed 1 --minutes 60 --speed-up --cheat-below 3 --until-victory

ZORBLIX_GOLDEN=record "$build/tests/golden/test_golden"
