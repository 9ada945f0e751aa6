# 64-bit ARM Linux (AArch64, Debian's arm64), the processor of the newer
# Linux handhelds.
#   cmake -S . -B build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-arm64.cmake -DNAVRO_HOST_BUILD=$PWD/build
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(NAVRO_CROSS_ARCH arm64)
set(NAVRO_CROSS_TRIPLE aarch64-linux-gnu)
set(NAVRO_QEMU_NAME qemu-aarch64-static)
include(${CMAKE_CURRENT_LIST_DIR}/cross-debian.cmake)
