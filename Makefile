# A thin wrapper around CMake: every target installs what is missing first.
BUILD ?= build
PREFIX ?= /usr/local
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# More CMake settings for the configure step, e.g. CMAKE_ARGS=-DNAVRO_WERROR=ON.
CMAKE_ARGS ?=

.PHONY: all deps configure build run test install uninstall clean

all: build

deps:
	./scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_INSTALL_PREFIX=$(PREFIX) $(CMAKE_ARGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# The game keeps its settings and best scores in its working directory.
run: build
	cd $(BUILD) && ./navro gamedata/

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

install: build
	cmake --install $(BUILD)

uninstall:
	@test -f $(BUILD)/install_manifest.txt || { echo "nothing installed from $(BUILD)"; exit 1; }
	xargs rm -f < $(BUILD)/install_manifest.txt

clean:
	rm -rf $(BUILD)
