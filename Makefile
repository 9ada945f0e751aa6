# A thin wrapper around CMake: every target installs what is missing first.
BUILD ?= build
PREFIX ?= /usr/local
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# More CMake settings for the configure step, e.g. CMAKE_ARGS=-DNAVRO_WERROR=ON.
CMAKE_ARGS ?=

.PHONY: all deps configure build run test install uninstall clean \
	cross cross-test cross-armhf cross-arm64 cross-test-armhf cross-test-arm64 \
	bundle bundle-armhf bundle-arm64 check-armv4t

all: build

# Playing needs the game's own build tools; the tests add theirs. The tests
# are built where GoogleTest is there (NAVRO_TESTS=AUTO); `make test`
# requires them, and `make run` after it in the same folder keeps them.
DEPS_OPTIONS ?=
TESTS_SETTING ?=
test: DEPS_OPTIONS += --test
test: TESTS_SETTING = -DNAVRO_TESTS=ON

deps:
	./scripts/install-deps $(DEPS_OPTIONS)

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_INSTALL_PREFIX=$(PREFIX) $(TESTS_SETTING) $(CMAKE_ARGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Through the launcher, as the installed game starts: full detail in a
# window that fits the screen, the player's files in $XDG_DATA_HOME/navro.
run: build
	$(BUILD)/launcher/navro-build $(ARGS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# What an install puts in place is noted per DESTDIR and prefix
# (scripts/install-tracked), so that uninstall with the same DESTDIR and
# PREFIX removes that, and only that.
install: build
	./scripts/install-tracked install $(BUILD) $(PREFIX)

uninstall:
	./scripts/install-tracked uninstall $(BUILD) $(PREFIX)

clean:
	rm -rf $(BUILD) $(BUILD)-armhf $(BUILD)-arm64

# Handheld builds for ARCH = armhf (32-bit ARM) or arm64, into $(BUILD)-ARCH
# with cmake/toolchain-ARCH.cmake. They take the data files made by the
# build for this machine, and their tests run under qemu.
ARCH ?= armhf
CROSS_BUILD = $(BUILD)-$(ARCH)

cross:
	./scripts/install-deps --cross $(ARCH)
	cmake -S . -B $(BUILD) -DCMAKE_INSTALL_PREFIX=$(PREFIX)
	cmake --build $(BUILD) -j $(JOBS) --target gamedata
	cmake -S . -B $(CROSS_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-$(ARCH).cmake \
	    -DNAVRO_HOST_BUILD=$(abspath $(BUILD))
	cmake --build $(CROSS_BUILD) -j $(JOBS)

# The unit, screen and tool tests; the end-to-end ones (ctest -L e2e) run the
# emulated game in Xvfb too, but their waits are set for a game running at
# full speed.
#
# Left out too, until they start the game through the emulator: the tests
# that find the game by its process name, trace it with strace or start it
# themselves (durability, process and signal tests), and the picture check
# against classic SDL.
CROSS_TEST_LABELS_OUT ?= e2e
CROSS_TEST_SKIP ?= ^(Durability\.|ReliabilityProcess|PictureIdentity\.OnClassicSdl)
cross-test: cross
	ctest --test-dir $(CROSS_BUILD) --output-on-failure -j $(JOBS) -LE '$(CROSS_TEST_LABELS_OUT)' -E '$(CROSS_TEST_SKIP)'

# The archive to copy onto a handheld: $(BUILD)-ARCH/navro-VERSION-ARCH.tar.gz.
bundle: cross
	cmake --build $(CROSS_BUILD) --target bundle

# The GP2X's own processor: every source of src/ compiled for ARMv4T.
check-armv4t:
	./scripts/install-deps --cross armhf
	./scripts/check-armv4t $(JOBS)

cross-armhf cross-arm64: cross-%:
	$(MAKE) cross ARCH=$*

cross-test-armhf cross-test-arm64: cross-test-%:
	$(MAKE) cross-test ARCH=$*

bundle-armhf bundle-arm64: bundle-%:
	$(MAKE) bundle ARCH=$*
