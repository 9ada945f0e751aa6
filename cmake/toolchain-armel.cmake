# 32-bit ARM Linux without a floating-point unit (ARMv5TE, soft float,
# Debian's armel), the nearest of Debian's ports to the GP2X's ARM920T: its
# frame figures show what the floating point of a frame costs there.
#   cmake -S . -B build-armel -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-armel.cmake -DNAVRO_HOST_BUILD=$PWD/build
set(CMAKE_SYSTEM_PROCESSOR arm)
set(NAVRO_CROSS_ARCH armel)
set(NAVRO_CROSS_TRIPLE arm-linux-gnueabi)
set(NAVRO_QEMU_NAME qemu-arm-static)
include(${CMAKE_CURRENT_LIST_DIR}/cross-debian.cmake)
