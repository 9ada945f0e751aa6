# What the handheld toolchain files share: Debian's cross compiler for
# NAVRO_CROSS_TRIPLE, the target's libraries unpacked by
# scripts/cross-sysroot (into build-sysroot-NAVRO_CROSS_ARCH/ unless
# NAVRO_SYSROOT says otherwise) and qemu's user-mode emulator, through which
# ctest runs the tests.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${NAVRO_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${NAVRO_CROSS_TRIPLE}-g++)

if(NOT NAVRO_SYSROOT)
  if(DEFINED ENV{NAVRO_SYSROOT})
    set(NAVRO_SYSROOT $ENV{NAVRO_SYSROOT})
  else()
    get_filename_component(NAVRO_SYSROOT ${CMAKE_CURRENT_LIST_DIR}/../build-sysroot-${NAVRO_CROSS_ARCH} ABSOLUTE)
  endif()
endif()
if(NOT EXISTS ${NAVRO_SYSROOT}/.packages)
  message(FATAL_ERROR "No ${NAVRO_CROSS_ARCH} libraries in ${NAVRO_SYSROOT}: run scripts/install-deps --cross ${NAVRO_CROSS_ARCH}")
endif()
# The compiler checks rerun this file in their own projects.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES NAVRO_SYSROOT)

set(CMAKE_SYSROOT ${NAVRO_SYSROOT})
set(CMAKE_LIBRARY_ARCHITECTURE ${NAVRO_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(ENV{PKG_CONFIG_SYSROOT_DIR} ${NAVRO_SYSROOT})
set(ENV{PKG_CONFIG_LIBDIR} "${NAVRO_SYSROOT}/usr/lib/${NAVRO_CROSS_TRIPLE}/pkgconfig:${NAVRO_SYSROOT}/usr/share/pkgconfig")

# qemu finds the target's dynamic loader and libraries under -L.
find_program(NAVRO_QEMU ${NAVRO_QEMU_NAME} REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${NAVRO_QEMU} -L ${NAVRO_SYSROOT})
