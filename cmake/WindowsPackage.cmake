# `make windows`: what a Windows user downloads. The zip (CPack, from the
# install rules below) holds a working folder as Kestrix is started in it:
# the program's two faces (kestrix.exe for the desktop, kestrix.com for a
# console) and the template beside each other, the example simulation folder
# and the README. No trains.json beside the program: the working
# directory's would be converted whatever folder the user chose, so the
# example's lies only in its own folder, and the chosen folder's is read. The
# installer (res/windows/Kestrix.nsi) is made of the zip's files.
set(KX_PACKAGE_VERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH})

# The README as Windows' editors show it: CR LF line ends.
set(KESTRIX_VERSION ${KX_PACKAGE_VERSION})
configure_file(${PROJECT_SOURCE_DIR}/res/windows/README.txt ${CMAKE_BINARY_DIR}/package/README.txt
  @ONLY NEWLINE_STYLE CRLF)

install(TARGETS kestrix kestrix_console RUNTIME DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/res/Empty.xlsx ${CMAKE_BINARY_DIR}/package/README.txt DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/examples/veloran/trains.json DESTINATION veloran)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME kestrix)
set(CPACK_PACKAGE_VERSION ${KX_PACKAGE_VERSION})
set(KX_ZIP_NAME kestrix-${KX_PACKAGE_VERSION}-windows)
set(CPACK_PACKAGE_FILE_NAME ${KX_ZIP_NAME})
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
# Stripped: the symbols only make the download larger.
set(CPACK_STRIP_FILES ON)
include(CPack)

# `windows_packages` makes the zip, then the installer of the zip's files.
find_program(KESTRIX_MAKENSIS makensis REQUIRED DOC "NSIS, for the Windows installer")
set(kx_zip ${CMAKE_BINARY_DIR}/${KX_ZIP_NAME}.zip)
set(kx_setup ${CMAKE_BINARY_DIR}/kestrix-${KX_PACKAGE_VERSION}-setup.exe)
set(kx_stage ${CMAKE_BINARY_DIR}/package/stage)
add_custom_command(OUTPUT ${kx_zip} ${kx_setup}
  COMMAND ${CMAKE_CPACK_COMMAND} -G ZIP --config ${CMAKE_BINARY_DIR}/CPackConfig.cmake
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${kx_stage}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${kx_stage}
  COMMAND ${CMAKE_COMMAND} -E chdir ${kx_stage} ${CMAKE_COMMAND} -E tar xf ${kx_zip}
  # The installer keeps file times to two seconds, as FAT does, and its
  # uninstaller knows an unchanged file by its time: even seconds, then.
  COMMAND find ${kx_stage} -type f -exec sh -c "touch -d @$(( $(stat -c %Y \"$1\") / 2 * 2 )) \"$1\"" sh {} $<SEMICOLON>
  COMMAND ${KESTRIX_MAKENSIS} -V2 -DVERSION=${KX_PACKAGE_VERSION} -DSTAGE=${kx_stage}/${KX_ZIP_NAME}
          -DOUTFILE=${kx_setup} -DICON=${PROJECT_SOURCE_DIR}/res/Kestrix.ico "-DPUBLISHER=${KESTRIX_PUBLISHER}"
          ${PROJECT_SOURCE_DIR}/res/windows/Kestrix.nsi
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  DEPENDS kestrix kestrix_console ${PROJECT_SOURCE_DIR}/res/windows/Kestrix.nsi ${PROJECT_SOURCE_DIR}/res/Empty.xlsx
          ${PROJECT_SOURCE_DIR}/res/Kestrix.ico
          ${PROJECT_SOURCE_DIR}/examples/veloran/trains.json ${CMAKE_BINARY_DIR}/package/README.txt
  COMMENT "Making ${KX_ZIP_NAME}.zip and kestrix-${KX_PACKAGE_VERSION}-setup.exe"
  VERBATIM)
add_custom_target(windows_packages DEPENDS ${kx_zip} ${kx_setup})
