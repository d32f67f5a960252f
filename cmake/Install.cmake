# Installing: `cmake --install build`, and the Debian package that `cpack`
# makes from the same rules (build/kestal_<version>_<arch>.deb). The base
# directory goes to <prefix>/lib/kestal, holding the engine, config, the
# video drivers, system/, startup/, games/ and the file "installed", which
# sends what the engine writes to the user's XDG directories (files/
# UserDirectories.h). <prefix>/bin/kestal and kestal-config lead to the
# programs there; a desktop entry, an icon and the MIME type of .kpk
# packages let a desktop open a package with a double click.
set(KESTAL_INSTALL_BASE lib/kestal)
set(KESTAL_INSTALL_STAGE ${CMAKE_BINARY_DIR}/install)

install(TARGETS engine config RUNTIME DESTINATION ${KESTAL_INSTALL_BASE})
install(TARGETS ${KESTAL_DRIVERS} LIBRARY DESTINATION ${KESTAL_INSTALL_BASE}/system/video)
install(FILES ${CMAKE_SOURCE_DIR}/cmake/install/installed DESTINATION ${KESTAL_INSTALL_BASE})
# What runs of the build tree wrote there (saves, raw files, logs) stays out.
install(DIRECTORY ${KESTAL_BASE}/system ${KESTAL_BASE}/startup ${KESTAL_BASE}/games
  DESTINATION ${KESTAL_INSTALL_BASE}
  PATTERN "*.so" EXCLUDE
  REGEX "/(games/[^/]+|startup)/(save|other|logs)$" EXCLUDE)

file(MAKE_DIRECTORY ${KESTAL_INSTALL_STAGE})
file(CREATE_LINK ../${KESTAL_INSTALL_BASE}/engine ${KESTAL_INSTALL_STAGE}/kestal SYMBOLIC)
file(CREATE_LINK ../${KESTAL_INSTALL_BASE}/config ${KESTAL_INSTALL_STAGE}/kestal-config SYMBOLIC)
install(FILES ${KESTAL_INSTALL_STAGE}/kestal ${KESTAL_INSTALL_STAGE}/kestal-config DESTINATION bin)

install(FILES ${CMAKE_SOURCE_DIR}/cmake/install/kestal.desktop DESTINATION share/applications)
install(FILES ${CMAKE_SOURCE_DIR}/cmake/install/kestal-mime.xml DESTINATION share/mime/packages
  RENAME kestal.xml)
set(KESTAL_ICON_SIZES 32 48 64 128 256)
set(KESTAL_ICONS)
foreach(size ${KESTAL_ICON_SIZES})
  list(APPEND KESTAL_ICONS ${KESTAL_INSTALL_STAGE}/kestal_${size}.png)
  install(FILES ${KESTAL_INSTALL_STAGE}/kestal_${size}.png
    DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME kestal.png)
endforeach()
add_custom_command(OUTPUT ${KESTAL_ICONS}
  COMMAND python3 -B ${CMAKE_SOURCE_DIR}/cmake/install/make_icon.py ${KESTAL_INSTALL_STAGE}
    ${KESTAL_ICON_SIZES}
  DEPENDS ${CMAKE_SOURCE_DIR}/cmake/install/make_icon.py
  COMMENT "Drawing the icon")
add_custom_target(icon ALL DEPENDS ${KESTAL_ICONS})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestal)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "engine for tile-based role-playing games in JavaScript")
set(CPACK_PACKAGE_DESCRIPTION
  "Kestal runs tile-based role-playing games written in JavaScript: a game folder or a .kpk package with maps, tilesets, spritesets, fonts, window styles, pictures, sounds and music. It comes with the game The Quiet Bell.")
set(CPACK_PACKAGE_CONTACT "Kestal developers <kestal@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# MIDI music needs a General MIDI soundfont; without one it is silent.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "timgm6mb-soundfont | fluid-soundfont-gm")
include(CPack)
