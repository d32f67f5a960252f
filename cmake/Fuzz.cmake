# fuzz/targets/<reader>.cpp -> libFuzzer program build/fuzz/fuzz_<reader>
# (KESTAL_FUZZ builds, clang). CTest runs fuzz.corpus first, which writes the
# seed corpora to build/fuzz/corpus/, then each target for
# KESTAL_FUZZ_SECONDS seconds as fuzz.<reader>; new inputs collect in
# build/fuzz/work/<reader>/ and any crash is written there.
if(NOT KESTAL_FUZZ)
  return()
endif()
set(KESTAL_FUZZ_SECONDS 8 CACHE STRING "Seconds each fuzz target runs under CTest")
set(KESTAL_FUZZ_DIR ${CMAKE_BINARY_DIR}/fuzz)

add_executable(make_fuzz_corpus ${CMAKE_SOURCE_DIR}/fuzz/make_corpus.cpp)
target_link_libraries(make_fuzz_corpus PRIVATE kestal)
set_target_properties(make_fuzz_corpus PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KESTAL_FUZZ_DIR})

if(BUILD_TESTING)
  add_test(NAME fuzz.corpus COMMAND bash ${CMAKE_SOURCE_DIR}/fuzz/make_corpus.sh
    ${CMAKE_BINARY_DIR} ${KESTAL_FUZZ_DIR}/corpus)
  set_tests_properties(fuzz.corpus PROPERTIES FIXTURES_SETUP fuzz_corpus)
endif()

file(GLOB KESTAL_FUZZ_TARGETS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/targets/*.cpp)
foreach(source ${KESTAL_FUZZ_TARGETS})
  get_filename_component(name ${source} NAME_WE)
  add_executable(fuzz_${name} ${source})
  target_link_libraries(fuzz_${name} PRIVATE kestal)
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  # Targets that open what they read in the runtime load the null display
  # driver from the built base directory.
  target_compile_definitions(fuzz_${name} PRIVATE KESTAL_BASE_DIR="${KESTAL_BASE}")
  set_target_properties(fuzz_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KESTAL_FUZZ_DIR})
  if(BUILD_TESTING)
    add_test(NAME fuzz.${name} COMMAND bash ${CMAKE_SOURCE_DIR}/fuzz/run_target.sh
      $<TARGET_FILE:fuzz_${name}> ${KESTAL_FUZZ_SECONDS} ${KESTAL_FUZZ_DIR}/corpus/${name}
      ${KESTAL_FUZZ_DIR}/work/${name})
    set_tests_properties(fuzz.${name} PROPERTIES FIXTURES_REQUIRED fuzz_corpus
      ENVIRONMENT "SDL_VIDEODRIVER=offscreen;ALSOFT_DRIVERS=null" TIMEOUT 300)
  endif()
endforeach()
