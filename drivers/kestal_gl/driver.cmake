# kestal_gl loads OpenGL through libepoxy.
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
target_link_libraries(${name} PRIVATE PkgConfig::EPOXY)
set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden)
