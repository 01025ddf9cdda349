# The two commands that do everything on a fresh machine:
#   make run    install what is missing, build the game, and start it in data/
#   make test   install what is missing, build twice (optimised, and with
#               AddressSanitizer + UndefinedBehaviorSanitizer), run every test
#               (a short soak among them), and fuzz each reader for 20 s;
#               then build the web edition and test it in a headless browser
#   make web    build the web edition in build/web/; make serve serves it
# Options for the game go in ARGS, e.g. make run ARGS="--window --scale 3".
#   make install / make uninstall   PREFIX (default /usr/local) and DESTDIR
#   make package                    build/package/zorblix_<version>_<arch>.deb

PACKAGES := g++ cmake ninja-build pkg-config libsdl2-dev libsdl2-mixer-dev \
            libfluidsynth-dev libglib2.0-dev fluidsynth timgm6mb-soundfont libgtest-dev \
            libbenchmark-dev xvfb xauth xdotool evilwm x11-apps x11-utils imagemagick sox \
            libpng-dev desktop-file-utils appstream lintian man-db groff dpkg-dev file \
            clang libclang-rt-14-dev
# The web edition's compiler (its optimiser needs acorn) and the browser that tests it.
WEB_PACKAGES := emscripten node-acorn chromium
GAME := build/release/src/zorblix
PREFIX ?= /usr/local

# The long checks, by hand: make fuzz SECONDS=N, make soak TICKS=N [SOAK_ARGS=--broken-levels].
SECONDS ?= 60
TICKS ?= 1000000
SOAK_ARGS ?=

.PHONY: deps web-deps build run test test-release test-sanitize test-fuzz test-web web serve fuzz soak bench bench-web \
        bench-memory contact-sheet assets golden-record golden-bless install uninstall package clean

# Installs those of the packages named that are missing; while another
# program holds apt's lock, waits for it (APT_LOCK_WAIT seconds, 600 unless
# given) and says so.
define install
	@sh tools/apt_install.sh $(1)
endef

deps:
	$(call install,$(PACKAGES))

web-deps:
	$(call install,$(WEB_PACKAGES))

build: deps
	cmake --preset release
	cmake --build --preset release

# Builds the game alone (not the tests, tools and benchmarks) before it starts.
run: deps
	cmake --preset release
	cmake --build --preset release --target zorblix
	cd data && ../$(GAME) $(ARGS)

test: test-release test-sanitize test-fuzz test-web

test-release: deps
	cmake --preset release
	cmake --build --preset release
	ctest --preset release --parallel 2

test-sanitize: deps
	cmake --preset sanitize
	cmake --build --preset sanitize
	ctest --preset sanitize --parallel 2

test-fuzz:
	$(MAKE) fuzz SECONDS=20

# Each libFuzzer target of fuzz/ for SECONDS seconds (clang build in build/fuzz).
fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz
	fuzz/run.sh $(SECONDS)

# Random play on the sanitizer build for TICKS ticks, seed after seed.
soak: deps
	cmake --preset sanitize
	cmake --build --preset sanitize
	cd data && ../build/sanitize/tools/soak/zorblix-soak --game ../build/sanitize/src/zorblix --ticks $(TICKS) $(SOAK_ARGS)

# The web edition: the game built by emscripten (its JavaScript optimiser
# needs Debian's acorn) and the page around it (web/CMakeLists.txt), with
# the synthesiser from npm, pinned in web/package-lock.json.
WEB := build/web
WEB_ENV := NODE_PATH=/usr/share/nodejs

web/node_modules/.package-lock.json: web/package.json web/package-lock.json
	cd web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund

web: deps web-deps web/node_modules/.package-lock.json
	$(WEB_ENV) emcmake cmake -S . -B build/emscripten -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
	$(WEB_ENV) cmake --build build/emscripten

serve: web
	node web/serve.mjs $(WEB) $(or $(PORT),8000)

# The page's modules all copied, preloaded, and what they reach of the
# program exported, and what the program calls of the page given; make serve's server on a small folder; the page's SoundFont against
# Debian's, rendered by fluidsynth; the page in Debian's Chromium,
# headless: the title menu, level 1, and the committed demo's hash against
# the desktop program's; then the page by touch on a phone and with a game
# controller.
test-web: web build
	node tests/web/modules_test.mjs
	node tests/web/serve_test.mjs
	node tests/web/soundfont_test.mjs
	node tests/web/page_test.mjs $(WEB) $(GAME)
	node tests/web/touch_test.mjs $(WEB)

# The benchmarks, by hand: the tick and drawing headless, then presenting
# through the SDL backend (in a virtual 1280 x 800 screen when no display is set).
bench: build
	build/release/bench/bench_tick
	for b in bench_present bench_latency bench_screenshot; do \
	  if [ -n "$$DISPLAY" ]; then build/release/bench/$$b; \
	  else xvfb-run -a -s "-screen 0 1280x800x24 -noreset" build/release/bench/$$b; fi || exit 1; done
	cd data && ../$(GAME) --timedemo ../bench/play.demo

# The memory, the start of a piece and the time to the first frame in play
# with music, with the small SoundFont and with the largest in Debian (which
# this installs: about 150 MB).
bench-memory: build
	$(call install,fluid-soundfont-gm)
	bash bench/memory.sh $(GAME)

# Installs the program, its data, menu entry, icons, metainfo and manual page
# under PREFIX (in DESTDIR when given); uninstall removes what the installs
# to that PREFIX and DESTDIR put there and the folders they created, when
# empty now (give it the same PREFIX and DESTDIR), and nothing when no
# install went there.
install: deps
	cmake --preset release -DCMAKE_INSTALL_PREFIX=$(PREFIX)
	cmake --build --preset release
	DESTDIR="$(DESTDIR)" cmake --install build/release

uninstall:
	DESTDIR="$(DESTDIR)" cmake -DRECORDS=build/release/install_records -DPREFIX=$(PREFIX) -P dist/uninstall.cmake

# The Debian package, built under /usr in a tree of its own.
package: deps
	cmake --preset package
	cmake --build --preset package
	cpack --preset package
	@ls build/package/zorblix_*.deb

# The web edition's sizes, first frame, time demo and CPU share, by hand.
bench-web: web build
	node bench/web_bench.mjs $(WEB) $(GAME)

# Every picture at 4x with its number and name, on one sheet.
contact-sheet: build
	build/release/tools/art/zorblix-art --contact-sheet contact-sheet.bmp
	convert contact-sheet.bmp contact-sheet.png
	@echo "contact-sheet.png"

# Makes assets/ and data/ anew from the generators in tools/.
assets: build
	build/release/tools/art/zorblix-art --out assets/pictures
	build/release/tools/art/zorblix-art --icons assets/icons
	build/release/tools/sound/zorblix-sound --out assets/waves
	build/release/tools/music/zorblix-music --out data
	build/release/tools/levelc/zorblix-levelc --all tools/levels data

# The golden demos and frames of tests/golden/ (its README.md). After a
# deliberate change of play: the bot's demos and every demo's hashes anew.
# After a deliberate change of a screen: the pictures anew (look at them).
golden-record: build
	tests/golden/record.sh build/release

golden-bless: build
	cd data && ZORBLIX_GOLDEN=bless ../build/release/tests/golden/test_golden

clean:
	rm -rf build
