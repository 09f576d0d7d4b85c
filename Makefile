# Gyre: `make play` builds and starts the game, `make test` runs the whole suite.
# Each first installs the Debian packages it needs that are missing.

# What building and running the game need: `make play`, `make build` and `make install` install
# these and no more.
BUILD_PACKAGES := cmake g++ make pkg-config libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev \
                  libsdl2-mixer-dev libstk-dev libcli11-dev libfontconfig-dev librsvg2-bin \
                  fonts-dejavu-core libtomlplusplus-dev libcpp-httplib-dev nlohmann-json3-dev \
                  ca-certificates
# What the tests, the benchmarks, the fuzzers and the packaging need besides.
TOOL_PACKAGES := libgtest-dev libgmock-dev libbenchmark-dev \
                 xvfb xauth xdotool sox clang-format desktop-file-utils appstream appstream-util \
                 groff-base dpkg-dev file lintian clang libclang-rt-14-dev \
                 zlib1g-dev libsqlite3-dev libpqxx-dev libssl-dev libunistring-dev \
                 postgresql redis-server libhiredis-dev chromium chromium-driver emscripten nodejs
# Every Debian package the project uses: a new one goes into one of the two lists above.
PACKAGES := $(BUILD_PACKAGES) $(TOOL_PACKAGES)
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
ARGS ?=

FRAME_SECONDS ?= 60

.PHONY: setup setup-build play build test plain-builds bench bench-frames bench-boards boards fuzz install package screenshots format clean \
        prove-builtin \
        web web-serve

# Installs the missing ones of $(NEEDED): everything for `setup`, what the game needs for
# `setup-build`.
setup: NEEDED = $(PACKAGES)
setup-build: NEEDED = $(BUILD_PACKAGES)
setup setup-build:
	@missing=""; for p in $(NEEDED); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  if [ "$$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi; \
	  $$sudo apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $$sudo apt-get install -y -qq --no-install-recommends $$missing; \
	fi

build: setup-build
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

play: build
	./build/release/gyre $(ARGS)

# The suite runs its unit, platform and end-to-end tests once more on a build under
# AddressSanitizer and UndefinedBehaviorSanitizer, and the threaded start-up with the unit,
# sound and platform tests (the demo's look-ahead thread, the archive writer) on one under
# ThreadSanitizer: each is a build of its own, made first.
test: setup web
	cmake --preset sanitize
	cmake --build --preset sanitize -j $(JOBS)
	cmake --preset tsan
	cmake --build --preset tsan -j $(JOBS) --target gyre gyre_unit_tests gyre_sound_tests \
	  gyre_platform_tests
	cmake --preset test -DGYRE_SANITIZED_BUILD=$(CURDIR)/build/sanitize \
	  -DGYRE_TSAN_PROGRAM=$(CURDIR)/build/tsan/gyre \
	  -DGYRE_WEB_BUILD=$(CURDIR)/build/web -DGYRE_WEB_NODE_RUNNER=$(CURDIR)/build/web-build/gyre-node.js
	cmake --build --preset test -j $(JOBS)
	ctest --test-dir build/test --output-on-failure -j $(JOBS)

# The web build in build/web (index.html, the script, the WebAssembly and its data) and the
# headless runner for node in build/web-build, with Debian's emscripten. Its libraries are
# built from Debian's sources once per set of versions, into ~/.cache/gyre/web-deps
# ($$XDG_CACHE_HOME/gyre/web-deps); after that only the game is built. emcc's optimiser needs
# Debian's acorn, which a node from elsewhere does not find by itself.
WEB_ENV := NODE_PATH=/usr/share/nodejs
web: setup
	@prefix=$$(cmake/web/build-deps.sh $(JOBS)) && \
	$(WEB_ENV) emcmake cmake -S . -B build/web-build -DCMAKE_BUILD_TYPE=Release -DGYRE_WERROR=ON \
	  -DBUILD_TESTING=OFF -DGYRE_WEB_DEPS=$$prefix -DGYRE_WEB_OUT=$(CURDIR)/build/web >/dev/null && \
	$(WEB_ENV) cmake --build build/web-build -j $(JOBS)

# The web build served on a loopback port (WEB_PORT, 8080 unless given): open the address it
# prints in a browser.
WEB_PORT ?= 8080
web-serve: web
	node web/serve.mjs build/web $(WEB_PORT)

# Each fuzz target for FUZZ_SECONDS, from the seeds in fuzz/corpus and what earlier runs found
# (kept in build/fuzz/corpus); an input that fails lands in build/fuzz/crashes. A crash, once
# fixed, goes into fuzz/corpus so every later run tries it first.
FUZZ_SECONDS ?= 60
FUZZ_TARGETS := settings_file input_script replay_file history_file user_dirs wav pack_file \
                boards_player_request boards_ticket_request boards_run_request \
                net_outbox_entry net_player_file net_answers
fuzz: setup
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS) --target $(addprefix gyre_fuzz_,$(FUZZ_TARGETS))
	for t in $(FUZZ_TARGETS); do \
	  mkdir -p build/fuzz/corpus/$$t build/fuzz/crashes/$$t && \
	  ./build/fuzz/fuzz/gyre_fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -timeout=10 \
	    -print_final_stats=1 -artifact_prefix=build/fuzz/crashes/$$t/ \
	    build/fuzz/corpus/$$t fuzz/corpus/$$t || exit 1; \
	done

# A user's build as the README gives it, by clang, and a Debian maintainer's by GCC: the
# flags of dpkg-buildflags with every hardening (fortify, stack protector, PIE, full relro) and
# the build type None, as debhelper builds. The tests are on in both, and warnings are errors
# as in the presets. CI runs it after `make test`.
plain-builds: setup
	CXX=clang++ cmake -S . -B build/plain-clang -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON \
	  -DGYRE_WERROR=ON
	cmake --build build/plain-clang -j $(JOBS)
	ctest --test-dir build/plain-clang --output-on-failure -j $(JOBS)
	export DEB_BUILD_MAINT_OPTIONS=hardening=+all; \
	  CXX=g++ CXXFLAGS="$$(dpkg-buildflags --get CXXFLAGS) $$(dpkg-buildflags --get CPPFLAGS)" \
	  LDFLAGS="$$(dpkg-buildflags --get LDFLAGS)" \
	  cmake -S . -B build/plain-debian -DCMAKE_BUILD_TYPE=None -DBUILD_TESTING=ON -DGYRE_WERROR=ON \
	  -DGYRE_BOARDS=ON
	cmake --build build/plain-debian -j $(JOBS)
	ctest --test-dir build/plain-debian --output-on-failure -j $(JOBS)

# The built-in pack's whole proof: every attack and every sequence its director can draw,
# searched on all cores (a few minutes). When it passes, the verdict is kept by the pack's
# content hash in tests/search/builtin_pack.verdict, which the guard test checks is current.
BUILTIN_VERDICT := tests/search/builtin_pack.verdict
prove-builtin: setup
	cmake --preset release
	cmake --build --preset release -j $(JOBS) --target gyre
	./build/release/gyre --check-pack assets/packs/gyre.gyre-pack > build/release/prove-builtin.txt \
	  || { cat build/release/prove-builtin.txt; exit 1; }
	{ echo "# The built-in pack's whole proof, as make prove-builtin last ran it."; \
	  awk '/^passed: / { print "pack", $$2, $$3 } \
	       / sequences of up to / { print "sequences", $$1, "of up to", $$6, "attacks" }' \
	      build/release/prove-builtin.txt; \
	  echo "passed"; } > $(BUILTIN_VERDICT)
	tail -n 2 build/release/prove-builtin.txt

bench: setup
	cmake --preset bench
	cmake --build --preset bench -j $(JOBS)
	./build/bench/bench/gyre_bench

# The game's frames against a bare SDL program's, under the display there is or under Xvfb
# (wide enough for three windows side by side).
bench-frames: setup
	cmake --preset bench
	cmake --build --preset bench -j $(JOBS) --target gyre_frame_bench
	@if [ -n "$$DISPLAY" ]; then \
	  ./build/bench/bench/frames/gyre_frame_bench --seconds $(FRAME_SECONDS); \
	else \
	  xvfb-run -a -s '-screen 0 3840x1080x24' \
	    ./build/bench/bench/frames/gyre_frame_bench --seconds $(FRAME_SECONDS); \
	fi

# The leaderboard service, locally on SQLite: http://127.0.0.1:8080/ (BOARDS_DB and BOARDS_LISTEN
# to change where).
BOARDS_DB ?= sqlite:build/boards/boards.db
BOARDS_LISTEN ?= 127.0.0.1:8080
boards: setup
	cmake --preset release -DGYRE_BOARDS=ON
	cmake --build --preset release -j $(JOBS) --target gyre-boards
	mkdir -p build/boards
	./build/release/gyre-boards --db $(BOARDS_DB) --listen $(BOARDS_LISTEN) $(ARGS)

# The service's speed: verification against the headless simulation, reads at a million runs
# on SQLite, PostgreSQL and beside Redis, and the load test of 200 clients (LOAD_SECONDS each,
# on SQLite and on PostgreSQL with two servers). Each starts the servers it needs on loopback.
LOAD_SECONDS ?= 60
bench-boards: setup
	cmake --preset bench
	cmake --build --preset bench -j $(JOBS) --target gyre_bench gyre_boards_bench gyre_boards_load gyre-boards
	./build/bench/bench/gyre_bench --benchmark_filter='verification|headless_replay'
	./build/bench/bench/boards/gyre_boards_bench
	./build/bench/bench/boards/gyre_boards_load --seconds $(LOAD_SECONDS) \
	  --program ./build/bench/gyre-boards

install: build
	cmake --install build/release --prefix $(PREFIX)

# The Debian packages, in build/release/package: gyre, and gyre-boards for the service; the
# same bytes every time from the same sources.
package: setup
	cmake --preset release -DGYRE_BOARDS=ON
	cmake --build --preset release -j $(JOBS)
	cmake --build --preset release --target package
	cmake --build --preset release --target package_boards

# The pictures the AppStream metadata shows, rendered by the game itself into dist/screenshots,
# which keeps them in the tree for the project's site to serve.
SHOTS := dist/screenshots
SHOT_WORK := build/screenshots
screenshots: build
	mkdir -p $(SHOTS) $(SHOT_WORK)
	printf '2 click play_button\n3 key c down\n4 key c up\n' >$(SHOT_WORK)/invulnerable.txt
	./build/release/gyre --screenshot $(SHOTS)/title.png --steps 60 --seed 3
	./build/release/gyre --screenshot $(SHOTS)/walls.png --steps 900 --seed 3 \
	  --input $(SHOT_WORK)/invulnerable.txt --only-attack att_basic_wall_spam
	./build/release/gyre --screenshot $(SHOTS)/petals.png --steps 900 --seed 3 \
	  --input $(SHOT_WORK)/invulnerable.txt --only-attack att_flower_6
	./build/release/gyre --screenshot $(SHOTS)/emitters.png --steps 1500 --seed 3 \
	  --input $(SHOT_WORK)/invulnerable.txt --only-attack att_galaxy_3

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build
