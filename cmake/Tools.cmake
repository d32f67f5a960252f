# Each tools/<name>/ becomes the program build/tools/<name>. A tool that needs a
# library beyond the engine's lists it in tools/<name>/libs.cmake.

file(GLOB KESTAL_TOOL_DIRS LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/tools/*)
foreach(dir ${KESTAL_TOOL_DIRS})
  get_filename_component(name ${dir} NAME)
  if(IS_DIRECTORY ${dir})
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
