# Each drivers/<name>/ becomes the plug-in system/video/<name>.so; a
# drivers/<name>/driver.cmake adds what that driver alone needs.
file(GLOB KESTAL_DRIVER_DIRS LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/drivers/*)
foreach(dir ${KESTAL_DRIVER_DIRS})
  if(IS_DIRECTORY ${dir})
    get_filename_component(name ${dir} NAME)
    file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
    if(sources)
      add_library(${name} MODULE ${sources})
      target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
      target_link_libraries(${name} PRIVATE kestal_pixels PkgConfig::KDEPS)
      # Only the entry points are exported, not the pixel library inside.
      target_link_options(${name} PRIVATE -Wl,--exclude-libs,ALL)
      set_target_properties(${name} PROPERTIES PREFIX "" SUFFIX ".so"
        LIBRARY_OUTPUT_DIRECTORY ${KESTAL_BASE}/system/video)
      if(EXISTS ${dir}/driver.cmake)
        include(${dir}/driver.cmake)
      endif()
    endif()
  endif()
endforeach()
