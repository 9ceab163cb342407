# The package's files, under DESTDIR (set by CPack) and its install prefix.
execute_process(
  COMMAND ${CPACK_KESTRIX_SOURCE_DIR}/scripts/install-kestrix stage ${CPACK_KESTRIX_PROGRAM}
          $ENV{DESTDIR}${CPACK_PACKAGING_INSTALL_PREFIX} ${CPACK_PACKAGING_INSTALL_PREFIX}
  COMMAND_ERROR_IS_FATAL ANY)
