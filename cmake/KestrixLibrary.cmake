# Folders are layers. Every header is included by its path from the top of the
# tree ("platform/mfc/CDialog.h", "state/AppState.h"), but no target sees the
# whole tree: each library exposes only its own folder, through an include root
# in the build tree that holds a link to that folder alone. A target therefore
# reaches a header only through a link edge to the library that owns it, and an
# include that goes against the layers fails to build.

set(KX_INCLUDE_ROOTS ${CMAKE_BINARY_DIR}/include)

# kx_expose_folder(TARGET FOLDER): FOLDER (relative to the top of the tree)
# becomes visible, by its own path, to TARGET and to everything linking it.
function(kx_expose_folder target folder)
  if(NOT IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${folder})
    message(FATAL_ERROR "kx_expose_folder: ${folder} is not a folder of the tree")
  endif()
  set(root ${KX_INCLUDE_ROOTS}/${target})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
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

# kx_add_library(NAME [OBJECT] LINKS ...): the static (or object) library of
# the calling folder, from all its sources, exposing that folder.
function(kx_add_library name)
  cmake_parse_arguments(L "OBJECT" "" "LINKS;PRIVATE_LINKS" ${ARGN})
  kx_folder_sources(sources)
  if(L_OBJECT)
    add_library(${name} OBJECT ${sources})
  else()
    add_library(${name} STATIC ${sources})
  endif()
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  kx_expose_folder(${name} ${folder})
  target_link_libraries(${name} PUBLIC ${L_LINKS} PRIVATE ${L_PRIVATE_LINKS})
endfunction()
