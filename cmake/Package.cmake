# `make deb`: the Debian package of the install layout, filled by the same
# script as `make install` (scripts/install-kestrix stage) under /usr, its
# dependencies read from the program's shared libraries.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestrix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH})
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT "${KESTRIX_PUBLISHER} <kestrix@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Turn the Veloran train simulator's trains.json into a spreadsheet")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Kestrix copies a template workbook into the simulation folder chosen and fills it with one row per train, "
    "its attributes in the columns picked for them, then marks every Wait and Stock reference green when it "
    "names a train and red when it does not. A dialog for the desktop, and a batch mode for scripts.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The files come from the install script alone, not from install() rules.
set(CPACK_INSTALL_CMAKE_PROJECTS "")
# Run by CPack with DESTDIR naming the package's tree (cmake/StagePackage.cmake).
set(CPACK_KESTRIX_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_KESTRIX_PROGRAM ${CMAKE_BINARY_DIR}/kestrix)
set(CPACK_INSTALL_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/StagePackage.cmake)
include(CPack)
