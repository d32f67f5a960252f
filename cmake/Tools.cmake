# Each tools/<name>/ becomes the program build/tools/<name>. A tool that needs a
# library beyond the engine's lists it in tools/<name>/libs.cmake. tools/tiled/
# is no program: it is the library of Tiled readers that the Tiled converters
# share.
file(GLOB KESTAL_TILED_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/tiled/*.cpp)
add_library(kestal_tiled STATIC ${KESTAL_TILED_SOURCES})
target_link_libraries(kestal_tiled PUBLIC kestal PkgConfig::TINYXML2)

file(GLOB KESTAL_TOOL_DIRS LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/tools/*)
foreach(dir ${KESTAL_TOOL_DIRS})
  get_filename_component(name ${dir} NAME)
  if(IS_DIRECTORY ${dir} AND NOT name STREQUAL "tiled")
    file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
    if(sources)
      add_executable(${name} ${sources})
      target_link_libraries(${name} PRIVATE kestal)
      set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KESTAL_TOOLS})
      if(EXISTS ${dir}/libs.cmake)
        include(${dir}/libs.cmake)
      endif()
    endif()
  endif()
endforeach()
