# `make windows`: what a Windows user downloads. The zip (CPack, from the
# install rules below) holds a working folder as Kestrix is started in it:
# the program, the template and a trains.json beside each other, the example
# simulation folder and the README. The installer (res/windows/Kestrix.nsi) is
# made of the zip's files.
set(KX_PACKAGE_VERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH})

# The spreadsheet application's CLSID, from the one place it is written, for
# the README's registry line and the installer.
file(READ ${PROJECT_SOURCE_DIR}/platform/spreadsheet/Install.h kx_install_header)
string(REGEX MATCH "kSpreadsheetApplicationClass = {[^;]*}}" kx_clsid_text "${kx_install_header}")
string(REGEX MATCHALL "0x[0-9a-fA-F]+" kx_clsid_parts "${kx_clsid_text}")
list(LENGTH kx_clsid_parts kx_clsid_count)
if(NOT kx_clsid_count EQUAL 11)
  message(FATAL_ERROR "Cannot read the spreadsheet application's CLSID from platform/spreadsheet/Install.h")
endif()
# Its text form: 8-4-4-4-12 hexadecimal digits, each part zero-padded.
set(KESTRIX_SPREADSHEET_CLSID "")
set(kx_clsid_widths 8 4 4 2 2 2 2 2 2 2 2)
foreach(kx_index RANGE 10)
  list(GET kx_clsid_parts ${kx_index} kx_part)
  list(GET kx_clsid_widths ${kx_index} kx_width)
  string(SUBSTRING ${kx_part} 2 -1 kx_part)
  string(LENGTH ${kx_part} kx_length)
  math(EXPR kx_padding "${kx_width} - ${kx_length}")
  string(REPEAT 0 ${kx_padding} kx_zeros)
  if(kx_index MATCHES "^[1-3]$|^5$")
    string(APPEND KESTRIX_SPREADSHEET_CLSID "-")
  endif()
  string(APPEND KESTRIX_SPREADSHEET_CLSID ${kx_zeros}${kx_part})
endforeach()
string(TOUPPER ${KESTRIX_SPREADSHEET_CLSID} KESTRIX_SPREADSHEET_CLSID)

# The README as Windows' editors show it: CR LF line ends.
set(KESTRIX_VERSION ${KX_PACKAGE_VERSION})
configure_file(${PROJECT_SOURCE_DIR}/res/windows/README.txt ${CMAKE_BINARY_DIR}/package/README.txt
  @ONLY NEWLINE_STYLE CRLF)

install(TARGETS kestrix RUNTIME DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/res/Empty.xlsx ${PROJECT_SOURCE_DIR}/examples/veloran/trains.json
  ${CMAKE_BINARY_DIR}/package/README.txt DESTINATION .)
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
  COMMAND ${KESTRIX_MAKENSIS} -V2 -DVERSION=${KX_PACKAGE_VERSION} -DSTAGE=${kx_stage}/${KX_ZIP_NAME}
          -DCLSID=${KESTRIX_SPREADSHEET_CLSID} -DOUTFILE=${kx_setup} ${PROJECT_SOURCE_DIR}/res/windows/Kestrix.nsi
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  DEPENDS kestrix ${PROJECT_SOURCE_DIR}/res/windows/Kestrix.nsi ${PROJECT_SOURCE_DIR}/res/Empty.xlsx
          ${PROJECT_SOURCE_DIR}/examples/veloran/trains.json ${CMAKE_BINARY_DIR}/package/README.txt
  COMMENT "Making ${KX_ZIP_NAME}.zip and kestrix-${KX_PACKAGE_VERSION}-setup.exe"
  VERBATIM)
add_custom_target(windows_packages DEPENDS ${kx_zip} ${kx_setup})
