# Sourced by the scripts that run the real program on SDL's dummy display and
# sound device: a work folder removed on exit, fail(), and the environment.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ZORBLIX_STATS=1
# Under the sanitizers, leaks are reported but for what the system's libraries keep.
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/lsan.supp}"
# The player's own settings and pictures stay out of the tests.
export XDG_CONFIG_HOME="$work/config" XDG_PICTURES_DIR="$work/pictures"
