# Dependencies of the Windows build. SDL2 and Dear ImGui are not used there (the
# platform layer calls the Windows services itself); stb and CLI11 are header-only
# and come from the host's Debian packages, through a folder that holds just them,
# so that the host's C library headers never shadow the cross compiler's.
set(host_headers ${CMAKE_BINARY_DIR}/host-include)
file(MAKE_DIRECTORY ${host_headers})
foreach(dir stb CLI)
  if(NOT EXISTS ${host_headers}/${dir})
    file(CREATE_LINK /usr/include/${dir} ${host_headers}/${dir} SYMBOLIC)
  endif()
endforeach()

add_library(kelvaron_stb STATIC ${CMAKE_CURRENT_LIST_DIR}/stb_impl.c)
target_include_directories(kelvaron_stb SYSTEM PUBLIC ${host_headers}/stb)
add_library(PkgConfig::STB ALIAS kelvaron_stb)
set(STB_INCLUDE_DIRS ${host_headers}/stb)
set(CLI11_INCLUDE_DIR ${host_headers})

find_package(OpenGL REQUIRED COMPONENTS OpenGL)
set(GLU_LIBRARY glu32)
find_package(Threads REQUIRED)

# The assets come from the generators of a host build (they are host programs).
set(KELVARON_ASSET_DIR "" CACHE PATH "res/ folder of a host build, where the generated assets lie")
if(NOT KELVARON_ASSET_DIR)
  message(FATAL_ERROR "a Windows build needs -DKELVARON_ASSET_DIR=<host build>/res")
endif()
set(KELVARON_BENCH OFF CACHE BOOL "" FORCE)
enable_language(RC)

# A program's own resources, as Explorer and the loader read them: the sun icon (made by
# the host build's art generator), the version details and the manifest, from the
# templates in dist/windows/ filled in for `target`.
set(KELVARON_ICO ${KELVARON_ASSET_DIR}/kelvaron.ico)
if(NOT EXISTS ${KELVARON_ICO})
  message(FATAL_ERROR "${KELVARON_ICO} is missing: build the host build's kelvaron_resources target first")
endif()
function(kelvaron_program_resources target description)
  set(KELVARON_PROGRAM ${target})
  set(KELVARON_DESCRIPTION "${description}")
  set(KELVARON_VERSION_COMMAS "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0")
  set(KELVARON_VERSION_DOTS "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0")
  if(KELVARON_WINDOWS_ARCH STREQUAL "x86_64")
    set(KELVARON_MANIFEST_ARCH amd64)
  else()
    set(KELVARON_MANIFEST_ARCH x86)
  endif()
  set(KELVARON_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/${target}.manifest)
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_program.rc)
  configure_file(${CMAKE_SOURCE_DIR}/dist/windows/program.manifest.in ${KELVARON_MANIFEST} @ONLY)
  configure_file(${CMAKE_SOURCE_DIR}/dist/windows/program.rc.in ${rc} @ONLY)
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${KELVARON_ICO};${KELVARON_MANIFEST}")
  target_sources(${target} PRIVATE ${rc})
endfunction()

# The notices of the parts of mingw-w64's runtime that the static link puts into the
# programs (winpthreads, and the C runtime's start-up code, formatting and maths; the
# public-domain parts need none), for the zip's LICENSE.txt after the host build's own.
include(${CMAKE_CURRENT_LIST_DIR}/Notices.cmake)
string(REPLACE "_" "-" mingw_package "mingw-w64-${KELVARON_WINDOWS_ARCH}-dev")
kelvaron_notice(${mingw_package} KELVARON_MINGW_NOTICE FILES
  "*"
  "mingw-w64-crt/gdtoa/*"
  "mingw-w64-crt/gdtoa/qnan.c"
  "mingw-w64-crt/misc/basename.c"
  "mingw-w64-libraries/winpthreads/*"
  "mingw-w64-libraries/winpthreads/include/pthread.h")

# FLAC and Ogg Vorbis for kelvaron-xm: libsndfile and the codecs under it, static, as
# scripts/windows-codecs builds them for the architecture (the cross builds' scripts pass
# its prefix). Without it the tool writes WAV alone. Linked in the order each library
# needs the next; their notices follow mingw-w64's in the zip.
set(KELVARON_WINDOWS_CODECS "" CACHE PATH "prefix of scripts/windows-codecs ARCH; empty: kelvaron-xm writes WAV only")
set(KELVARON_CODEC_NOTICES "")
if(KELVARON_WINDOWS_CODECS)
  set(KELVARON_CODEC_NOTICES [=[

The codecs of kelvaron-xm.exe
-----------------------------

kelvaron-xm.exe writes FLAC and Ogg Vorbis files with libsndfile and the libraries
under it, built from Debian's sources of them and linked into the program: libFLAC,
libvorbis with its encoder, libogg, and libopus (which libsndfile is built with).
libsndfile is under the GNU LGPL version 2.1 or later; the others are under BSD
licences. Their notices follow, as Debian's source packages state them:
]=])
  add_library(kelvaron_sndfile INTERFACE)
  foreach(lib sndfile FLAC opus vorbisenc vorbis ogg)
    set(archive ${KELVARON_WINDOWS_CODECS}/lib/lib${lib}.a)
    if(NOT EXISTS ${archive})
      message(FATAL_ERROR "${archive} is missing: KELVARON_WINDOWS_CODECS must be a prefix that scripts/windows-codecs made")
    endif()
    target_link_libraries(kelvaron_sndfile INTERFACE ${archive})
  endforeach()
  target_include_directories(kelvaron_sndfile SYSTEM INTERFACE ${KELVARON_WINDOWS_CODECS}/include)
  add_library(PkgConfig::SNDFILE ALIAS kelvaron_sndfile)

  # The paragraphs of the files that the libraries are built from (the programs, tests,
  # documents and other processors' code left out).
  set(libogg_files "*")
  set(libvorbis_files "*")
  set(flac_files "include/FLAC++/*" "src/libFLAC/include/private/md5.h")
  set(opus_files "*" "celt/laplace.*" "celt/x86/celt_lpc_sse.h" "celt/bands.*" "celt/ecintrin.h"
    "celt/arch.h" "include/opus.h" "include/opus_projection.h" "celt/os_support.h" "celt/cwrs.*"
    "celt/x86/pitch_sse.h" "celt/float_cast.h" "celt/_kiss_fft_guts.h" "src/mlp.c" "celt/entcode.c"
    "celt/kiss_fft.c" "silk/LPC_fit.c" "silk/NSQ.h")
  set(libsndfile_files "*" "src/GSM610/*" "src/ALAC/*" "src/ALAC/shift.h" "src/G72x/*" "src/*ima_oki*"
    "src/aiff.c" "src/id3.h" "src/ogg.c" "src/ogg_opus.c" "src/ogg_vorbis.c" "src/flac.c" "src/cart.c"
    "src/chunk.c" "src/sd2.c" "src/broadcast.c" "src/wve.c" "src/dwvw.c" "src/file_io.c" "src/rf64.c")
  foreach(package libsndfile flac libvorbis libogg opus)
    set(doc ${KELVARON_WINDOWS_CODECS}/share/doc/${package})
    file(STRINGS ${doc}/version version LIMIT_COUNT 1)
    kelvaron_notice(${package} notice FILES ${${package}_files} COPYRIGHT ${doc}/copyright
      ORIGIN "debian/copyright of Debian's source package ${package} ${version}")
    string(APPEND KELVARON_CODEC_NOTICES "\n${notice}")
  endforeach()
endif()
configure_file(${CMAKE_SOURCE_DIR}/dist/windows/runtime-notices.txt.in
               ${CMAKE_BINARY_DIR}/dist/runtime-notices.txt @ONLY)
