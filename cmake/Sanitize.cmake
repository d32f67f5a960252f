# KESTAL_SANITIZE builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer (clang only; the CMakePresets.json "sanitize"
# preset selects it). KESTAL_FUZZ adds the libFuzzer targets of fuzz/ on top.
# Uninstrumented libraries (SpiderMonkey, SDL, Mesa) run as they are; the
# presets set the sanitizer options for builds and tests, with
# sanitize/lsan.supp and the keep_loaded preload (sanitize/keep_loaded.c).
# Their tests also run with Mesa's shader cache off: its writer thread, still
# busy when a program that compiled shaders exits, makes the leak checker's
# thread tracer crash ("Tracer caught signal 11").
option(KESTAL_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(KESTAL_FUZZ "Build the libFuzzer targets (clang, implies KESTAL_SANITIZE)" OFF)
if(KESTAL_FUZZ)
  set(KESTAL_SANITIZE ON)
endif()
if(KESTAL_SANITIZE)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "KESTAL_SANITIZE and KESTAL_FUZZ need clang (use the sanitize preset)")
  endif()
  # SpiderMonkey is built without RTTI, so the vptr check (which needs the
  # type information of its classes) stays off.
  add_compile_options(-fsanitize=address,undefined -fno-sanitize=vptr -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined -fno-sanitize=vptr)
  if(KESTAL_FUZZ)
    # Coverage feedback everywhere; only the fuzz programs link libFuzzer's main.
    add_compile_options(-fsanitize=fuzzer-no-link)
  endif()
endif()
if(KESTAL_SANITIZE)
  add_library(keep_loaded SHARED ${CMAKE_SOURCE_DIR}/sanitize/keep_loaded.c)
  set_target_properties(keep_loaded PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/sanitize)
  target_compile_options(keep_loaded PRIVATE -fno-sanitize=all)
  target_link_options(keep_loaded PRIVATE -fno-sanitize=all)
endif()
