# The Debian package, made by CPack from the install rules (scripts/package runs it).
# Depends is computed by dpkg-shlibdeps from the libraries the programs link, not
# listed by hand.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kelvaron)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "real-time audiovisual demo: a flight through a solar system")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "A camera flies down from high above a sun past nine textured planets while light\n"
  "shafts, the sun's fire, credits and a scroller follow the soundtrack, an XM module\n"
  "played by the program's own player. Every picture and the music are computed at\n"
  "build time; OpenGL 2.1 is enough.\n"
  "\n"
  "Also contains kelvaron-xm, which inspects, renders and plays XM modules.")
string(JOIN "" CPACK_DEBIAN_PACKAGE_DESCRIPTION ${CPACK_DEBIAN_PACKAGE_DESCRIPTION})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KELVARON_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
