# Folders are layers. Every header is included by its path from the top of the
# tree ("platform/mfc/CDialog.h", "state/AppState.h"), but no target sees the
# whole tree: each library exposes only its own folder, through an include root
# in the build tree that holds a link to that folder alone. A target therefore
# reaches a header only through a link edge to the library that owns it, and an
# include that goes against the layers fails to build.

set(KX_INCLUDE_ROOTS ${CMAKE_BINARY_DIR}/include)

# The target and everything linking it include from root.
function(kx_use_include_root target root)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()

# kx_expose_folder(TARGET FOLDER): FOLDER (relative to the top of the tree)
# becomes visible, by its own path, to TARGET and to everything linking it.
function(kx_expose_folder target folder)
  if(NOT IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${folder})
    message(FATAL_ERROR "kx_expose_folder: ${folder} is not a folder of the tree")
  endif()
  set(root ${KX_INCLUDE_ROOTS}/${target})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  if(IS_SYMLINK ${parent})
    file(REMOVE ${parent})  # a link to the whole parent, from a layout before this one
  endif()
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  kx_use_include_root(${target} ${root})
endfunction()

# kx_folder_sources(VAR): the .cpp files of the calling folder; a folder
# without any is a mistake, not an empty library.
function(kx_folder_sources var)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR} holds no source file")
  endif()
  set(${var} ${sources} PARENT_SCOPE)
endfunction()

# kx_expose_files(TARGET FOLDER FILE...): like kx_expose_folder, but the
# include root's FOLDER holds only the headers given (paths from the top of the
# tree), each under its own name: a header left out cannot be included.
function(kx_expose_files target folder)
  set(root ${KX_INCLUDE_ROOTS}/${target})
  file(REMOVE_RECURSE ${root}/${folder})
  file(MAKE_DIRECTORY ${root}/${folder})
  foreach(header IN LISTS ARGN)
    get_filename_component(name ${header} NAME)
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${header} ${root}/${folder}/${name} SYMBOLIC)
  endforeach()
  kx_use_include_root(${target} ${root})
endfunction()

# kx_add_library(NAME [OBJECT] [PORTABLE] LINKS ... PRIVATE_LINKS ...
#                [WINDOWS_LINKS ...] [WINDOWS_KEEP base...] [WINDOWS_DROP base...]):
# the static (or object) library of the calling folder, from all its sources,
# exposing that folder.
# Built for Windows, a platform folder gives way to the real system: its
# windows/ folder holds headers of the same names that include the system's
# own, and the sources of what Windows lacks; they take the place of the
# stand-in's files of those names. Of the stand-in's other files (base names,
# .h and .cpp), only those in WINDOWS_KEEP serve Windows too; in a PORTABLE
# folder all of them do but those in WINDOWS_DROP. WINDOWS_LINKS replace LINKS.
function(kx_add_library name)
  cmake_parse_arguments(L "OBJECT;PORTABLE" "" "LINKS;PRIVATE_LINKS;WINDOWS_LINKS;WINDOWS_KEEP;WINDOWS_DROP" ${ARGN})
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  if(WIN32 AND DEFINED L_WINDOWS_LINKS)
    set(L_LINKS ${L_WINDOWS_LINKS})
  endif()
  if(WIN32 AND (IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/windows OR L_WINDOWS_KEEP OR L_WINDOWS_DROP))
    kx_windows_files(sources headers ${L_PORTABLE} "${L_WINDOWS_KEEP}" "${L_WINDOWS_DROP}")
    set(split TRUE)
  else()
    kx_folder_sources(sources)
    set(split FALSE)
  endif()
  if(NOT sources)
    # Windows has all of it: the folder's headers only include the system's.
    add_library(${name} INTERFACE)
  elseif(L_OBJECT)
    add_library(${name} OBJECT ${sources})
  else()
    add_library(${name} STATIC ${sources})
  endif()
  if(split)
    kx_expose_files(${name} ${folder} ${headers})
  else()
    kx_expose_folder(${name} ${folder})
  endif()
  if(sources)
    target_link_libraries(${name} PUBLIC ${L_LINKS} PRIVATE ${L_PRIVATE_LINKS})
  else()
    target_link_libraries(${name} INTERFACE ${L_LINKS} ${L_PRIVATE_LINKS})
  endif()
endfunction()

# The sources and headers (from the top of the tree) of the calling folder as
# Windows builds it; see kx_add_library.
function(kx_windows_files sources_var headers_var portable keep drop)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  file(GLOB own CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}/windows
    ${CMAKE_CURRENT_SOURCE_DIR}/windows/*.h ${CMAKE_CURRENT_SOURCE_DIR}/windows/*.cpp)
  file(GLOB standin CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
    ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(sources "")
  set(headers "")
  foreach(file IN LISTS own)
    if(file MATCHES "\\.cpp$")
      list(APPEND sources ${CMAKE_CURRENT_SOURCE_DIR}/windows/${file})
    else()
      list(APPEND headers ${folder}/windows/${file})
    endif()
  endforeach()
  foreach(base IN LISTS keep drop)
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${base}.h AND NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${base}.cpp)
      message(FATAL_ERROR "${folder}: no file ${base}.h or ${base}.cpp to keep or drop for Windows")
    endif()
  endforeach()
  foreach(file IN LISTS standin)
    get_filename_component(base ${file} NAME_WE)
    if(file IN_LIST own)
      continue()
    elseif(NOT portable AND NOT base IN_LIST keep)
      continue()
    elseif(base IN_LIST drop)
      continue()
    endif()
    if(file MATCHES "\\.cpp$")
      list(APPEND sources ${CMAKE_CURRENT_SOURCE_DIR}/${file})
    else()
      list(APPEND headers ${folder}/${file})
    endif()
  endforeach()
  set(${sources_var} ${sources} PARENT_SCOPE)
  set(${headers_var} ${headers} PARENT_SCOPE)
endfunction()
