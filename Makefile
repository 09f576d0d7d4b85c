# Gyre: `make play` builds and starts the game, `make test` runs the whole suite.
# Both first install any Debian package the build, the game or the tests need.

PACKAGES := cmake g++ make pkg-config libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev \
            libsdl2-mixer-dev libstk-dev libsimpleini-dev libcli11-dev libfontconfig-dev \
            fonts-dejavu-core libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev \
            xvfb xauth sox clang-format desktop-file-utils
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
ARGS ?=

.PHONY: setup play build test bench install format clean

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

bench: setup
	cmake --preset bench
	cmake --build --preset bench -j $(JOBS)
	./build/bench/bench/gyre_bench

install: build
	cmake --install build/release --prefix $(PREFIX)

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build
