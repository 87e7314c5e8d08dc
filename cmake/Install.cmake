# What `cmake --install` puts where, in the usual Linux layout below the prefix:
#   bin/kelvaron, bin/kelvaron-xm
#   share/kelvaron/shaders/        the GLSL sources (found from bin/ as ../share/kelvaron)
#   share/applications/kelvaron.desktop, share/icons/hicolor/{256x256,48x48}/apps/kelvaron.png
#   share/metainfo/org.example.kelvaron.metainfo.xml   the software centres' listing
#   share/man/man6/kelvaron.6.gz, share/man/man1/kelvaron-xm.1.gz
#   share/doc/kelvaron/copyright   our licence and the notices of the fonts inside the programs
# The icon, the compressed manual pages and the notices are made at build time into
# the build's dist/ folder. Other systems install the programs only.
install(TARGETS kelvaron kelvaron-xm RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
  return()
endif()

set(KELVARON_MAINTAINER "kelvaron developers <kelvaron@example.org>"
    CACHE STRING "Maintainer named in the Debian package and its changelog")
# The date of the last changelog entry and of the release the software centres list
# (the same day, in each format's own form): fixed, so that the package's bytes do not
# depend on the day it was built.
set(KELVARON_CHANGELOG_DATE "Wed, 16 Dec 2026 12:00:00 +0000")
set(KELVARON_RELEASE_DATE 2026-12-16)
# The software centres' id (reverse-DNS, under the maintainer's domain) and the home
# page their listing and screenshot point to.
set(KELVARON_APPSTREAM_ID org.example.kelvaron)
set(KELVARON_HOMEPAGE "https://kelvaron.example.org" CACHE STRING "Home page named in the AppStream metadata")

set(dist_src ${CMAKE_SOURCE_DIR}/dist/linux)
set(dist ${CMAKE_BINARY_DIR}/dist)
file(MAKE_DIRECTORY ${dist})
find_program(KELVARON_GZIP gzip REQUIRED)

# Icons: the sun, drawn from the generated surface map by the art generator.
set(icon_files)
foreach(size 256 48)
  set(icon ${dist}/icons/${size}x${size}/kelvaron.png)
  add_custom_command(OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dist}/icons/${size}x${size}
    COMMAND kelvaron_art --icon ${icon} --icon-size ${size}
    DEPENDS kelvaron_art
    COMMENT "Drawing the ${size} px icon"
    VERBATIM)
  list(APPEND icon_files ${icon})
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# Compressed without a name or time stamp, so that the bytes stay the same.
function(kelvaron_gzip in out)
  add_custom_command(OUTPUT ${out}
    COMMAND sh -c "${KELVARON_GZIP} -9n -c \"$0\" > \"$1\"" ${in} ${out}
    DEPENDS ${in}
    VERBATIM)
endfunction()
kelvaron_gzip(${dist_src}/kelvaron.6 ${dist}/kelvaron.6.gz)
kelvaron_gzip(${dist_src}/kelvaron-xm.1 ${dist}/kelvaron-xm.1.gz)
configure_file(${dist_src}/changelog.in ${dist}/changelog @ONLY)
configure_file(${dist_src}/kelvaron.metainfo.xml.in ${dist}/${KELVARON_APPSTREAM_ID}.metainfo.xml @ONLY)
kelvaron_gzip(${dist}/changelog ${dist}/changelog.gz)

# The notices: our own note and licence, then the licence of each third-party part
# inside the programs as its Debian package states it.
include(${CMAKE_CURRENT_LIST_DIR}/Notices.cmake)
kelvaron_notice(fonts-dejavu-core dejavu_notice)
kelvaron_notice(fonts-liberation2 liberation_notice)
kelvaron_notice(libimgui-dev imgui_notice)
kelvaron_notice(libcli11-dev cli11_notice)
# Our own licence first, read from the sources' LICENSE so that the two cannot differ.
file(READ ${CMAKE_SOURCE_DIR}/LICENSE KELVARON_LICENCE)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/LICENSE)
configure_file(${dist_src}/copyright.in ${dist}/copyright.head @ONLY)
file(READ ${dist}/copyright.head notice)
file(CONFIGURE OUTPUT ${dist}/copyright
     CONTENT "${notice}${dejavu_notice}\n${liberation_notice}\n${imgui_notice}\n${cli11_notice}")

add_custom_target(kelvaron_dist ALL
  DEPENDS ${icon_files} ${dist}/kelvaron.6.gz ${dist}/kelvaron-xm.1.gz ${dist}/changelog.gz)

install(DIRECTORY ${CMAKE_SOURCE_DIR}/shaders/ DESTINATION ${CMAKE_INSTALL_DATADIR}/kelvaron/shaders
        FILES_MATCHING PATTERN "*.fs" PATTERN "*.vs")
install(FILES ${dist_src}/kelvaron.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${dist}/${KELVARON_APPSTREAM_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${dist}/kelvaron.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${dist}/kelvaron-xm.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${dist}/copyright ${dist}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

include(cmake/Package.cmake)
