#!/bin/bash
# The game as a user gets it:
#   install.sh staged BUILD SOURCE  - installed into a staging folder (DESTDIR), the program
#                                     runs from a folder that holds no data and replays the
#                                     committed demo to the same hash as the build tree's;
#                                     --data with an empty folder names it; the uninstall
#                                     takes away every file again and the folders that the
#                                     install created, and given another DESTDIR (before and
#                                     after), touches nothing there
#   install.sh files BUILD          - the menu entry, the AppStream metainfo and the manual
#                                     page pass their validators
#   install.sh package SOURCE       - the .deb that make package builds: lintian finds no error
set -u
mode=$1
work=$(mktemp -d)
dist=$(cd "$(dirname "$0")/../../dist" && pwd)
# The uninstall of the staging folder, by what its install noted in the
# build tree; at the end it takes that note away, whatever failed before.
uninstall_from() {
  DESTDIR="$2" cmake -DRECORDS="$1/install_records" -DPREFIX="$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$1/CMakeCache.txt")" \
    -P "$dist/uninstall.cmake"
}
trap '[ -n "${build:-}" ] && uninstall_from "$build" "$work/stage" >/dev/null 2>&1; rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

# Installs the build tree into $work/stage. The install writes its list of
# files into the build tree; a component of its own keeps that list apart
# from the one of a real install. What the uninstall reads is kept by the
# DESTDIR, apart from a real install's anyway.
stage() {
  DESTDIR="$work/stage" cmake --install "$1" --component Unspecified >"$work/install.log" 2>&1 ||
    fail "the install failed: $(cat "$work/install.log")"
  manifest="$1/install_manifest_Unspecified.txt"
}
# A file of the install, by the end of its path, in the staging folder.
staged() { echo "$work/stage$(grep "$1" "$manifest" | head -1)"; }

case $mode in
staged)
  build=$2 source=$3
  # Folders that were there before, one on the install's way and one of
  # another program's: the uninstall leaves them; it takes away the rest,
  # also after a second install over the first.
  prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
  mkdir -p "$work/stage$prefix/share/applications" "$work/stage$prefix/share/games/other"
  before=$(cd "$work/stage" && find . | sort)
  stage "$build"
  stage "$build"
  game=$(staged '/games/zorblix$')
  [ -x "$game" ] || fail "no program in games/ among: $(cat "$manifest")"
  expected=$(cd "$source/data" && "$build/src/zorblix" --timedemo "$source/bench/play.demo" | grep '^hash')
  [ -n "$expected" ] || fail "the build tree's program gives no hash"
  mkdir "$work/nowhere"
  got=$(cd "$work/nowhere" && "$game" --timedemo "$source/bench/play.demo" 2>"$work/stderr" | grep '^hash')
  [ "$got" = "$expected" ] || fail "installed: '$got', build tree: '$expected'; $(cat "$work/stderr")"
  (cd "$work/nowhere" && "$game" --timedemo "$source/bench/play.demo" --data "$work/nowhere" >/dev/null 2>"$work/stderr")
  status=$?
  [ "$status" = 1 ] || fail "--data with an empty folder: status $status"
  grep -q "no level files.*$work/nowhere" "$work/stderr" || fail "the error does not name the folder: $(cat "$work/stderr")"
  # Another DESTDIR, where no install went, holds the game's files of
  # another install: an uninstall given it removes nothing, and says so,
  # while the staging folder's install is there and after it is gone.
  mkdir -p "$work/other$prefix/games" "$work/other$prefix/share/games/zorblix"
  echo "another install's" >"$work/other$prefix/games/zorblix"
  echo "another install's" >"$work/other$prefix/share/games/zorblix/level1.inc"
  other=$(cd "$work/other" && find . -type f -exec md5sum {} + | sort; find . | sort)
  uninstall() { uninstall_from "$build" "$1"; }
  untouched() {
    [ "$(cd "$work/other" && find . -type f -exec md5sum {} + | sort; find . | sort)" = "$other" ] ||
      fail "the uninstall for another DESTDIR $1 changed what was there: $(cd "$work/other" && find . | sort)"
  }
  uninstall "$work/other" >"$work/uninstall.log" 2>&1 && fail "the uninstall for another DESTDIR succeeded"
  grep -q "nothing removed" "$work/uninstall.log" || fail "the uninstall for another DESTDIR does not say so: $(cat "$work/uninstall.log")"
  untouched "while the install is there"
  uninstall "$work/stage" >/dev/null || fail "the uninstall failed"
  after=$(cd "$work/stage" && find . | sort)
  [ "$after" = "$before" ] || fail "the uninstall did not leave the folders as they were: $(diff <(echo "$before") <(echo "$after"))"
  uninstall "$work/other" >"$work/uninstall.log" 2>&1 && fail "the uninstall for another DESTDIR succeeded after the install was gone"
  untouched "after the install was gone"
  uninstall "$work/stage" >/dev/null 2>&1 && fail "a second uninstall succeeded"
  echo "PASS: the installed program gives $got from an empty folder; the uninstall leaves what was there before, and nothing else; another DESTDIR's is left alone"
  ;;
files)
  build=$2
  stage "$build"
  share=$(dirname "$(staged '/applications/')")/..
  desktop-file-validate "$share"/applications/*.desktop || fail "desktop-file-validate"
  grep -q '^Categories=Game;ArcadeGame;$' "$share"/applications/*.desktop || fail "not in the menu's arcade games"
  exec=$(sed -n 's/^Exec=//p' "$share"/applications/*.desktop)
  [ -x "$work/stage$exec" ] || fail "the menu entry starts $exec, which the install does not hold"
  appstreamcli validate --no-net "$share"/metainfo/*.metainfo.xml || fail "appstreamcli validate"
  LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$share/man/man6/zorblix.6.gz" >"$work/man.txt" 2>"$work/man.err" ||
    fail "man cannot show the page"
  [ ! -s "$work/man.err" ] || fail "the manual page has warnings: $(cat "$work/man.err")"
  for option in $("$build/src/zorblix" --help | grep -o '^  --[a-z-]*'); do
    grep -q -- "^ *$option" "$work/man.txt" || fail "the manual page does not describe $option"
  done
  for size in 16 32 48 64 128 256; do
    file "$share/icons/hicolor/${size}x$size/apps/"*.png | grep -q "$size x $size, 8-bit/color RGBA" ||
      fail "no ${size}x$size icon with transparency"
  done
  echo "PASS: the menu entry, the metainfo, the manual page and the icons"
  ;;
package)
  source=$2
  make -C "$source" --no-print-directory package >"$work/package.log" 2>&1 || fail "make package: $(tail -20 "$work/package.log")"
  deb=$(ls "$source"/build/package/zorblix_*_*.deb)
  dpkg-deb -f "$deb" Section | grep -qx games || fail "not in the section games"
  dpkg-deb -f "$deb" Depends | grep -q 'timgm6mb-soundfont |' || fail "no General MIDI SoundFont among the dependencies"
  dpkg-deb -f "$deb" Depends | grep -q 'libsdl2' || fail "dpkg-shlibdeps found no libraries"
  lintian --fail-on error "$deb" >"$work/lintian.txt" 2>&1 || fail "lintian: $(cat "$work/lintian.txt")"
  grep '^[EW]:' "$work/lintian.txt"
  echo "PASS: $(basename "$deb"), lintian finds no error"
  ;;
*)
  fail "unknown mode $mode"
  ;;
esac
