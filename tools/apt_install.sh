#!/bin/sh
# Installs those of the Debian packages named that are missing (make deps).
# While another program holds apt's lock (an update running in the
# background, a software centre), it waits for the lock, up to
# APT_LOCK_WAIT seconds, and says so, rather than failing at once: apt-get
# waits for the package database itself (DPkg::Lock::Timeout), but not for
# the lists that apt-get update writes, so the update is tried again.
set -u
wait=${APT_LOCK_WAIT:-600}
sudo=
[ "$(id -u)" = 0 ] || sudo=sudo
missing=
for p in "$@"; do
  dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q 'install ok installed' || missing="$missing $p"
done
[ -n "$missing" ] || exit 0
echo "Installing:$missing (waiting up to $wait s for apt's lock when another program holds it)"
apt="$sudo apt-get -o DPkg::Lock::Timeout=$wait"
err=$(mktemp)
trap 'rm -f "$err"' EXIT
start=$(date +%s)
until $apt update 2>"$err"; do
  grep -q 'Could not get lock' "$err" || { cat "$err" >&2; exit 1; }
  [ $(($(date +%s) - start)) -lt "$wait" ] || { cat "$err" >&2; exit 1; }
  echo "Another program holds apt's lock; waiting for it: $(grep -o 'held by process.*' "$err" | head -1)"
  sleep 5
done
cat "$err" >&2
DEBIAN_FRONTEND=noninteractive $apt install -y $missing
