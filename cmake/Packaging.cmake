# The command-line tool installed on Linux and packed for Debian: the tool in
# bin/ and its manual page (tools/glissade), the README in share/doc/glissade/.
# `cpack` in the build tree makes glissade_<version>_amd64.deb, its
# dependencies found by dpkg-shlibdeps.

# the product's version, from the one place it is written
file(STRINGS ${PROJECT_SOURCE_DIR}/resources/ProductVersion.h versionLine REGEX "^#define GLISSADE_VERSION ")
string(REGEX REPLACE ".*\"(.*)\".*" "\\1" GLISSADE_VERSION "${versionLine}")

# Installing and packing build nothing of their own: the tool and its page
# are built with the tree (and before the package's tests), not the whole
# tree again with its fuzzers.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(GLISSADE_DEB_MAINTAINER "Oakhurst <glissade@oakhurst.invalid>" CACHE STRING "the Debian package's maintainer")

# Debian wants a copyright note and a change log beside the README; the change
# log's one entry points to the README's change notes. Compressed without a
# name or time stamp, as Debian keeps them.
string(TIMESTAMP GLISSADE_BUILD_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(${PROJECT_SOURCE_DIR}/cmake/deb/changelog.in deb/changelog @ONLY)
execute_process(COMMAND gzip -9nkf changelog WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/deb COMMAND_ERROR_IS_FATAL ANY)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/cmake/deb/copyright
              ${CMAKE_BINARY_DIR}/deb/changelog.gz
        DESTINATION share/doc/glissade)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME glissade)
set(CPACK_PACKAGE_VERSION ${GLISSADE_VERSION})
set(CPACK_PACKAGE_VENDOR Oakhurst)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "edge-preserving smoothing of image files")
set(CPACK_PACKAGE_DESCRIPTION "Glissade removes noise and evens out surfaces in photographs while keeping
edges sharp. This command-line tool smooths PNG, JPEG, TIFF and netpbm files,
8 or 16 bits a channel, with the engine of the Glissade filter plug-in, one
file or a batch at a time, a band of rows at a time.")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${GLISSADE_DEB_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
