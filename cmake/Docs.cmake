# The script function reference, written at build time from the binding
# tables by function_reference (script/reference_main.cpp) into
# build/docs/functions.md. docs/functions.md in the sources is that file as
# committed; a test checks the two are the same.
add_executable(function_reference ${CMAKE_SOURCE_DIR}/script/reference_main.cpp)
target_link_libraries(function_reference PRIVATE kestal)
set(KESTAL_REFERENCE ${CMAKE_BINARY_DIR}/docs/functions.md)
add_custom_command(OUTPUT ${KESTAL_REFERENCE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/docs
  COMMAND function_reference ${KESTAL_REFERENCE}
  DEPENDS function_reference
  COMMENT "Writing the function reference")
add_custom_target(function_reference_doc ALL DEPENDS ${KESTAL_REFERENCE})
