# tests/<dir>/*.cpp build one GoogleTest program test_<dir>; tests/<dir>/test_*.py
# and test_*.sh are CTest cases run against the built base directory. Shared
# test helpers (C++ headers and Python modules) live in tests/lib/.
find_package(GTest REQUIRED)
include(GoogleTest)
set(KESTAL_TEST_ENV
  KESTAL_BUILD=${CMAKE_BINARY_DIR}
  KESTAL_BASE=${KESTAL_BASE}
  KESTAL_TOOLS=${KESTAL_TOOLS}
  KESTAL_SOURCE=${CMAKE_SOURCE_DIR}
  SDL_VIDEODRIVER=offscreen
  ALSOFT_DRIVERS=null)

file(GLOB KESTAL_TEST_DIRS LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/tests/*)
foreach(dir ${KESTAL_TEST_DIRS})
  get_filename_component(name ${dir} NAME)
  if(NOT IS_DIRECTORY ${dir} OR name STREQUAL "lib")
    continue()
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(sources)
    add_executable(test_${name} ${sources} ${CMAKE_SOURCE_DIR}/tests/lib/test_main.cpp)
    target_link_libraries(test_${name} PRIVATE kestal GTest::gtest GTest::gmock)
    target_include_directories(test_${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/lib)
    target_compile_definitions(test_${name} PRIVATE
      KESTAL_TEST_DATA="${dir}" KESTAL_BASE_DIR="${KESTAL_BASE}" KESTAL_TOOLS_DIR="${KESTAL_TOOLS}")
    # Discovered tests cannot take a list of variables as their environment
    # (the list is split on the way), so the programs' own main sets it.
    gtest_discover_tests(test_${name} DISCOVERY_TIMEOUT 60)
  endif()
  file(GLOB scripts CONFIGURE_DEPENDS ${dir}/test_*.py ${dir}/test_*.sh)
  foreach(script ${scripts})
    get_filename_component(case ${script} NAME_WE)
    if(script MATCHES "\\.py$")
      add_test(NAME ${name}.${case} COMMAND python3 ${script})
    else()
      add_test(NAME ${name}.${case} COMMAND bash ${script})
    endif()
    set_tests_properties(${name}.${case} PROPERTIES ENVIRONMENT "${KESTAL_TEST_ENV}"
      WORKING_DIRECTORY ${dir} TIMEOUT 600)
    # Tests with real X events check response times (a window close within
    # half a second), and timing tests check frame times: they run alone, not
    # beside a machine full of other tests.
    if(case MATCHES "_x11$|_timing$")
      set_tests_properties(${name}.${case} PROPERTIES RUN_SERIAL TRUE)
    endif()
  endforeach()
endforeach()

# input.so, the test-only video driver that is standard32.so plus SDL events
# pushed at chosen flips (tests/lib/input_driver.cpp). It is linked against
# standard32.so and finds it beside itself, so tests copy it into a base
# directory's system/video/.
add_library(input_driver MODULE ${CMAKE_SOURCE_DIR}/tests/lib/input_driver.cpp)
add_dependencies(input_driver standard32)
target_include_directories(input_driver PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(input_driver PRIVATE -Wl,--no-as-needed -L${KESTAL_BASE}/system/video
  -l:standard32.so -Wl,--as-needed PkgConfig::KDEPS ${CMAKE_DL_LIBS})
set_target_properties(input_driver PROPERTIES PREFIX "" OUTPUT_NAME input SUFFIX ".so"
  BUILD_RPATH "$ORIGIN" LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/testdrivers)
