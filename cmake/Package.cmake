# The Debian package, made by CPack from the install rules (scripts/package runs it).
# Depends is computed by dpkg-shlibdeps from the libraries the programs link.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kelvaron)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "real-time audiovisual demo: a flight through a solar system")
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "A camera flies down from high above a sun, past nine textured planets,\n"
  "while light shafts, the sun's fire, credits and a scroller follow the\n"
  "soundtrack: an XM module played by the program's own player. Every\n"
  "picture and the music are computed at build time. OpenGL 2.1 is enough.\n"
  "\n"
  "Also contains kelvaron-xm, which inspects, renders and plays XM modules.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KELVARON_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Added to the computed list: SDL opens the GL and EGL libraries at run time (for X11,
# and for Wayland or the off-screen driver), so no link shows them, and SDL's own
# package does not pull them; without them a fresh system has no GL driver at all.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libegl1")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
