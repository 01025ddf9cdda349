# The two commands that do everything on a fresh machine:
#   make run    install what is missing, build, and start the game in data/
#   make test   install what is missing, build twice (optimised, and with
#               AddressSanitizer + UndefinedBehaviorSanitizer), run every test
# Options for the game go in ARGS, e.g. make run ARGS="--window --scale 3".

PACKAGES := g++ cmake ninja-build pkg-config libsdl2-dev libsdl2-mixer-dev \
            libfluidsynth-dev libpng-dev fluidsynth timgm6mb-soundfont libgtest-dev \
            libbenchmark-dev xvfb xauth xdotool evilwm x11-apps imagemagick sox
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
GAME := build/release/src/zorblix

.PHONY: deps build run test test-release test-sanitize bench contact-sheet assets clean

deps:
	@missing=$$(for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing: $$missing"; \
	  $(SUDO) apt-get update && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y $$missing; \
	fi

build: deps
	cmake --preset release
	cmake --build --preset release

run: build
	cd data && ../$(GAME) $(ARGS)

test: test-release test-sanitize

test-release: deps
	cmake --preset release
	cmake --build --preset release
	ctest --preset release --parallel 2

test-sanitize: deps
	cmake --preset sanitize
	cmake --build --preset sanitize
	ctest --preset sanitize --parallel 2

# The benchmarks, by hand: the tick and drawing headless, then presenting
# through the SDL backend (in a virtual 1280 x 800 screen when no display is set).
bench: build
	build/release/bench/bench_tick
	if [ -n "$$DISPLAY" ]; then build/release/bench/bench_present; \
	else xvfb-run -a -s "-screen 0 1280x800x24 -noreset" build/release/bench/bench_present; fi
	cd data && ../$(GAME) --timedemo ../bench/play.demo

# Every picture at 4x with its number and name, on one sheet.
contact-sheet: build
	build/release/tools/art/zorblix-art --contact-sheet contact-sheet.bmp
	convert contact-sheet.bmp contact-sheet.png
	@echo "contact-sheet.png"

# Makes assets/ and data/ anew from the generators in tools/.
assets: build
	build/release/tools/art/zorblix-art --out assets/pictures
	build/release/tools/sound/zorblix-sound --out assets/waves
	build/release/tools/music/zorblix-music --out data
	build/release/tools/levelc/zorblix-levelc --all tools/levels data

clean:
	rm -rf build
