# The system directory's font and window style are built from sources: the
# font from a Debian-packaged TrueType font (fonts-dejavu-core), the window
# style from the PNG pieces in cmake/data/system_style/. The arrows and
# system.ini are plain files in data/system/.
set(KESTAL_SYSTEM_FONT_SOURCE /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
  CACHE FILEPATH "TrueType font rendered into system/system.rfn")
set(KESTAL_SYSTEM_DIR ${KESTAL_BASE}/system)
file(GLOB KESTAL_SYSTEM_STYLE_PIECES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/cmake/data/system_style/*.png)

add_custom_command(OUTPUT ${KESTAL_SYSTEM_DIR}/system.rfn
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KESTAL_SYSTEM_DIR}
  COMMAND font_converter -size 12 ${KESTAL_SYSTEM_FONT_SOURCE} ${KESTAL_SYSTEM_DIR}/system.rfn
  DEPENDS font_converter ${KESTAL_SYSTEM_FONT_SOURCE}
  COMMENT "Rendering the system font")

add_custom_command(OUTPUT ${KESTAL_SYSTEM_DIR}/system.rws
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KESTAL_SYSTEM_DIR}
  COMMAND windowstyle_builder -mode 2
    -colors 283c8ce6 283c8ce6 0c1440e6 0c1440e6 -extensions 0 0 0 0
    ${CMAKE_SOURCE_DIR}/cmake/data/system_style ${KESTAL_SYSTEM_DIR}/system.rws
  DEPENDS windowstyle_builder ${KESTAL_SYSTEM_STYLE_PIECES}
  COMMENT "Building the system window style")

add_custom_target(system_resources ALL
  DEPENDS ${KESTAL_SYSTEM_DIR}/system.rfn ${KESTAL_SYSTEM_DIR}/system.rws)
add_dependencies(system_resources base_data)
