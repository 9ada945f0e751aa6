# 32-bit ARM Linux with hardware floating point (ARMv7, Debian's armhf), the
# processor of most of today's Linux handhelds.
#   cmake -S . -B build-armhf -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-armhf.cmake -DNAVRO_HOST_BUILD=$PWD/build
set(CMAKE_SYSTEM_PROCESSOR arm)
set(NAVRO_CROSS_ARCH armhf)
set(NAVRO_CROSS_TRIPLE arm-linux-gnueabihf)
set(NAVRO_QEMU_NAME qemu-arm-static)
include(${CMAKE_CURRENT_LIST_DIR}/cross-debian.cmake)
