# Every library the engine links, gathered into one interface target.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(KDEPS REQUIRED IMPORTED_TARGET
  mozjs-102 sdl2 SDL2_image openal sndfile libopenmpt fluidsynth zlib libzstd libcrypto
  tinyxml2)
find_library(MNG_LIBRARY mng REQUIRED)
find_path(MNG_INCLUDE libmng.h REQUIRED)

add_library(kestal_deps INTERFACE)
target_link_libraries(kestal_deps INTERFACE PkgConfig::KDEPS ${MNG_LIBRARY} Threads::Threads ${CMAKE_DL_LIBS})
target_include_directories(kestal_deps INTERFACE ${MNG_INCLUDE})

# Libraries only the tools need.
pkg_check_modules(FREETYPE IMPORTED_TARGET freetype2)
