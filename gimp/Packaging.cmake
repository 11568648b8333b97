# The plug-in packed for Debian as gimp-plugin-glissade, for the GIMP this
# tree builds for: the plug-in in GIMP's own plug-in folder, its guide, a
# copyright note and a change log. `cpack -G DEB` in the tree makes
# gimp-plugin-glissade_<version>_amd64.deb, depending on that GIMP.
file(STRINGS ${GLISSADE_ROOT}/resources/ProductVersion.h versionLine REGEX "^#define GLISSADE_VERSION ")
string(REGEX REPLACE ".*\"(.*)\".*" "\\1" GLISSADE_VERSION "${versionLine}")
set(GLISSADE_DEB_MAINTAINER "Oakhurst <glissade@oakhurst.invalid>" CACHE STRING "the Debian package's maintainer")

string(TIMESTAMP GLISSADE_BUILD_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(${GLISSADE_ROOT}/cmake/deb/gimp-changelog.in deb/changelog @ONLY)
execute_process(COMMAND gzip -9nkf changelog WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/deb COMMAND_ERROR_IS_FATAL ANY)
install(FILES ${GLISSADE_ROOT}/docs/gimp.md ${CMAKE_BINARY_DIR}/deb/changelog.gz
        DESTINATION share/doc/gimp-plugin-glissade COMPONENT gimp)
install(FILES ${GLISSADE_ROOT}/cmake/deb/gimp-copyright DESTINATION share/doc/gimp-plugin-glissade
        RENAME copyright COMPONENT gimp)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME gimp-plugin-glissade)
set(CPACK_PACKAGE_VERSION ${GLISSADE_VERSION})
set(CPACK_PACKAGE_VENDOR Oakhurst)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "edge-preserving smoothing filter for GIMP")
set(CPACK_PACKAGE_DESCRIPTION "Glissade removes noise and evens out surfaces in photographs while keeping
edges sharp. This plug-in brings it into GIMP @GLISSADE_GIMP_VERSION@ as Filters > Enhance >
Glissade, with a preview, for RGB and RGBA layers and selections, smoothing
8-bit and 16-bit images exactly as the glissade command-line tool does.")
string(CONFIGURE "${CPACK_PACKAGE_DESCRIPTION}" CPACK_PACKAGE_DESCRIPTION @ONLY)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_PACKAGING_INSTALL_PREFIX ${GLISSADE_GIMP_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${GLISSADE_DEB_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${gimpPackageDepends}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
