# Sourced by the scripts that run the real program on SDL's dummy display and
# sound device: common.sh, and the environment.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ZORBLIX_STATS=1
