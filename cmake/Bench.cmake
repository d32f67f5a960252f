# Each bench/*.cpp is a Google Benchmark program; bench/*.sh and *.py measure
# whole-program runs and are run by hand.
find_package(benchmark QUIET)
if(benchmark_FOUND)
  file(GLOB KESTAL_BENCHES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/*.cpp)
  foreach(source ${KESTAL_BENCHES})
    get_filename_component(name ${source} NAME_WE)
    add_executable(bench_${name} ${source})
    target_link_libraries(bench_${name} PRIVATE kestal benchmark::benchmark)
    if(EXISTS ${CMAKE_SOURCE_DIR}/bench/${name}.cmake)
      include(${CMAKE_SOURCE_DIR}/bench/${name}.cmake)
    endif()
  endforeach()
endif()
