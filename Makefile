# Gyre: `make play` builds and starts the game, `make test` runs the whole suite.
# Both first install any Debian package the build, the game, the tests or the packaging need.

PACKAGES := cmake g++ make pkg-config libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev \
            libsdl2-mixer-dev libstk-dev libsimpleini-dev libcli11-dev libfontconfig-dev \
            fonts-dejavu-core libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev \
            xvfb xauth sox clang-format desktop-file-utils appstream groff-base dpkg-dev file \
            lintian clang
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
ARGS ?=

.PHONY: setup play build test plain-builds bench fuzz install package screenshots format clean

setup:
	@missing=""; for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  if [ "$$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi; \
	  $$sudo apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $$sudo apt-get install -y -qq --no-install-recommends $$missing; \
	fi

build: setup
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

play: build
	./build/release/gyre $(ARGS)

test: setup
	cmake --preset sanitize
	cmake --build --preset sanitize -j $(JOBS)
	cmake --preset test -DGYRE_SANITIZED_TESTS=$(CURDIR)/build/sanitize/tests/gyre_unit_tests
	cmake --build --preset test -j $(JOBS)
	ctest --test-dir build/test --output-on-failure -j $(JOBS)

# A user's build as the README gives it, with no preset and the tests on, by each compiler;
# warnings are errors here as in the presets. CI runs it after `make test`.
plain-builds: setup
	for c in gcc:g++ clang:clang++; do dir=build/plain-$${c%%:*}; \
	  CXX=$${c#*:} cmake -S . -B $$dir -DCMAKE_BUILD_TYPE=Release -DGYRE_WERROR=ON && \
	  cmake --build $$dir -j $(JOBS) && \
	  ctest --test-dir $$dir --output-on-failure -j $(JOBS) || exit 1; \
	done

bench: setup
	cmake --preset bench
	cmake --build --preset bench -j $(JOBS)
	./build/bench/bench/gyre_bench

# The readers of outside data under libFuzzer, FUZZ_SECONDS each (clang builds them).
FUZZ_SECONDS ?= 60
fuzz: setup
	CXX=clang++ cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGYRE_PROGRAM=OFF \
	  -DGYRE_FUZZ=ON -DGYRE_SANITIZE=ON -DGYRE_WERROR=ON
	cmake --build build/fuzz -j $(JOBS) --target gyre_fuzz_settings_file gyre_fuzz_input_script
	for t in settings_file input_script; do mkdir -p build/fuzz/corpus/$$t && \
	  ./build/fuzz/fuzz/gyre_fuzz_$$t -max_total_time=$(FUZZ_SECONDS) build/fuzz/corpus/$$t \
	    fuzz/corpus/$$t || exit 1; done

install: build
	cmake --install build/release --prefix $(PREFIX)

# The Debian package, in build/release/package.
package: build
	cmake --build --preset release --target package

# The pictures the AppStream metadata shows, rendered by the game itself into build/screenshots.
SHOTS := build/screenshots
screenshots: build
	mkdir -p $(SHOTS)
	printf '2 click play_button\n3 key c down\n4 key c up\n' >$(SHOTS)/invulnerable.txt
	./build/release/gyre --screenshot $(SHOTS)/title.png --steps 60 --seed 3 --data-dir $(SHOTS)/data
	./build/release/gyre --screenshot $(SHOTS)/walls.png --steps 900 --seed 3 --data-dir $(SHOTS)/data \
	  --input $(SHOTS)/invulnerable.txt --only-attack att_basic_wall_spam
	./build/release/gyre --screenshot $(SHOTS)/petals.png --steps 900 --seed 3 --data-dir $(SHOTS)/data \
	  --input $(SHOTS)/invulnerable.txt --only-attack att_flower_6
	./build/release/gyre --screenshot $(SHOTS)/emitters.png --steps 1500 --seed 3 --data-dir $(SHOTS)/data \
	  --input $(SHOTS)/invulnerable.txt --only-attack att_galaxy_3

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build
