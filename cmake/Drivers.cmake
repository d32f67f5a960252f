# Each drivers/<name>/ becomes the plug-in system/video/<name>.so; a
# drivers/<name>/driver.cmake adds what that driver alone needs. The files
# directly in drivers/ are what several drivers share; each driver links in
# the pieces it uses.
file(GLOB KESTAL_DRIVER_SHARED CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/drivers/*.cpp)
add_library(kestal_driver_shared STATIC ${KESTAL_DRIVER_SHARED})
target_include_directories(kestal_driver_shared PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(kestal_driver_shared PRIVATE PkgConfig::KDEPS ${CMAKE_DL_LIBS})
set_target_properties(kestal_driver_shared PROPERTIES POSITION_INDEPENDENT_CODE ON)
file(GLOB KESTAL_DRIVER_DIRS LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/drivers/*)
set(KESTAL_DRIVERS)
foreach(dir ${KESTAL_DRIVER_DIRS})
  if(IS_DIRECTORY ${dir})
    get_filename_component(name ${dir} NAME)
    file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
    if(sources)
      add_library(${name} MODULE ${sources})
      list(APPEND KESTAL_DRIVERS ${name})
      target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
      target_link_libraries(${name} PRIVATE kestal_driver_shared kestal_pixels PkgConfig::KDEPS)
      # Only the entry points are exported, not the libraries inside.
      target_link_options(${name} PRIVATE -Wl,--exclude-libs,ALL)
      set_target_properties(${name} PROPERTIES PREFIX "" SUFFIX ".so"
        LIBRARY_OUTPUT_DIRECTORY ${KESTAL_BASE}/system/video)
      if(EXISTS ${dir}/driver.cmake)
        include(${dir}/driver.cmake)
      endif()
    endif()
  endif()
endforeach()
