# The base directory's content: data/ is copied into build/base/ on every
# build. Generated content (fonts, window styles) is added by data/*.cmake.
add_custom_target(base_data ALL
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/data ${KESTAL_BASE}
  COMMENT "Copying the base directory content")
file(GLOB KESTAL_DATA_RULES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/data/*.cmake)
foreach(rule ${KESTAL_DATA_RULES})
  include(${rule})
endforeach()
