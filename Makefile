# A thin wrapper around CMake: every target installs what is missing first.
BUILD ?= build
PREFIX ?= /usr/local
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all deps configure build run test install uninstall clean \
	cross cross-test cross-armhf cross-arm64 cross-test-armhf cross-test-arm64 \
	bundle bundle-armhf bundle-arm64 check-armv4t

all: build

deps:
	./scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_INSTALL_PREFIX=$(PREFIX)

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
cross-test: cross
	ctest --test-dir $(CROSS_BUILD) --output-on-failure -j $(JOBS) -LE e2e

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
