# Cross-building for Windows with Debian's mingw-w64 compilers.
#
#   cmake -S . -B build-win32 --toolchain cmake/mingw-w64.cmake \
#         -DKELVARON_ASSET_DIR=<a host build>/res
#
# KELVARON_WINDOWS_ARCH picks the target: i686 (the 32-bit program, the default) or
# x86_64 (the same sources for 64-bit Windows; wine runs it where the host cannot run
# 32-bit code). The posix thread model gives std::thread; SSE2 arithmetic makes float
# and double behave as on x86-64 (no x87 excess precision); the runtime libraries are
# linked in, so the programs need nothing beyond the DLLs every Windows has.
set(CMAKE_SYSTEM_NAME Windows)
set(KELVARON_WINDOWS_ARCH i686 CACHE STRING "i686 or x86_64")
set(CMAKE_SYSTEM_PROCESSOR ${KELVARON_WINDOWS_ARCH})
set(triple ${KELVARON_WINDOWS_ARCH}-w64-mingw32)

set(CMAKE_C_COMPILER ${triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triple}-g++-posix)
set(CMAKE_RC_COMPILER ${triple}-windres)
set(CMAKE_AR ${triple}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${triple}-ranlib CACHE FILEPATH "")

set(CMAKE_FIND_ROOT_PATH /usr/${triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(arch_flags "")
set(cxx_arch_flags "")
set(arch_link_flags "")
if(KELVARON_WINDOWS_ARCH STREQUAL "i686")
  # 32-bit Windows enters callbacks (window and dialog procedures, the console's
  # handler, thread starts) with the stack aligned to 4 bytes only, while SSE2 code
  # keeps 16-byte values on the stack: every function that needs more than 4 realigns
  # its own frame. GCC does so for this target already whenever SSE is on; the flag
  # keeps it so whatever the compiler's default (the code is the same with it).
  set(arch_flags "-msse2 -mfpmath=sse -mstackrealign")
  # msvcrt's malloc returns 8-byte-aligned blocks on 32-bit Windows, but the compiler
  # assumes plain new gives 16: types aligned more strictly than 8 (the music's mix
  # buffer) must go through the aligned operator new, which really aligns them.
  set(cxx_arch_flags "-faligned-new=8")
  # The whole 4 GB on 64-bit Windows instead of 2: the demo holds its decoded images.
  set(arch_link_flags "-Wl,--large-address-aware")
endif()
set(CMAKE_C_FLAGS_INIT "${arch_flags}")
set(CMAKE_CXX_FLAGS_INIT "${arch_flags} ${cxx_arch_flags}")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++ ${arch_link_flags}")

# CTest starts the tests through scripts/wine-run, which picks wine of the target's
# architecture and, for i686 where the kernel runs no 32-bit code, emulates it.
if(EXISTS /usr/lib/wine)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run ${KELVARON_WINDOWS_ARCH})
endif()
