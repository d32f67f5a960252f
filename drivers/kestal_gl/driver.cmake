# kestal_gl loads OpenGL through libepoxy and reads its window settings with
# standard32's reader, from kestal_gl.ini beside it.
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
target_link_libraries(${name} PRIVATE PkgConfig::EPOXY)
target_sources(${name} PRIVATE ${CMAKE_SOURCE_DIR}/drivers/standard32/Settings.cpp)
set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden)
