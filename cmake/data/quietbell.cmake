# The demo game "The Quiet Bell" (games/quietbell). Its game.kgm, scripts and
# playlist are plain files in data/games/quietbell/; everything else is made
# here from cmake/data/quietbell/: pictures drawn by Python (tile sheets with
# their Tiled tilesets, sprite sheets, title, window pieces), the tilesets
# converted by tileset_from_sheet, the Tiled maps by map_from_tmx, the
# scripts' plan.js written from the maps' plans, music written by Python and
# sound effects made with sox.
set(QB_SOURCE ${CMAKE_SOURCE_DIR}/cmake/data/quietbell)
set(QB_STAGE ${CMAKE_BINARY_DIR}/quietbell)
set(QB_GAME ${KESTAL_BASE}/games/quietbell)
set(QB_TITLE_FONT /usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf)
find_program(SOX sox REQUIRED)
file(GLOB QB_ART_CODE CONFIGURE_DEPENDS ${QB_SOURCE}/art/*.py)
file(GLOB QB_MUSIC_CODE CONFIGURE_DEPENDS ${QB_SOURCE}/music/*.py)

set(QB_SHEETS outdoor indoor cave)
set(QB_PERSONS wren maren ilse tobin pip)
set(QB_WINDOW_PIECES upper_left top upper_right right lower_right bottom lower_left left
  background)
set(QB_SOUNDS talk cursor confirm cancel door pickup save bell bats drip water caw)

# Pictures
set(QB_PICTURES ${QB_STAGE}/images/title.png ${QB_STAGE}/images/lantern_light.png
  ${QB_STAGE}/images/glow.png)
foreach(sheet ${QB_SHEETS})
  list(APPEND QB_PICTURES ${QB_STAGE}/${sheet}.png ${QB_STAGE}/${sheet}.tsx)
endforeach()
foreach(sprite ${QB_PERSONS} jackdaw bat clapper)
  list(APPEND QB_PICTURES ${QB_STAGE}/sprites/${sprite}.png)
endforeach()
foreach(piece ${QB_WINDOW_PIECES})
  list(APPEND QB_PICTURES ${QB_STAGE}/window/${piece}.png)
endforeach()
add_custom_command(OUTPUT ${QB_PICTURES}
  COMMAND python3 -B ${QB_SOURCE}/make_art.py ${QB_STAGE}
  DEPENDS ${QB_SOURCE}/make_art.py ${QB_ART_CODE}
  COMMENT "Drawing The Quiet Bell's pictures")

set(QB_OUTPUTS)
foreach(image title lantern_light glow)
  add_custom_command(OUTPUT ${QB_GAME}/images/${image}.png
    COMMAND ${CMAKE_COMMAND} -E copy ${QB_STAGE}/images/${image}.png ${QB_GAME}/images/${image}.png
    DEPENDS ${QB_STAGE}/images/${image}.png)
  list(APPEND QB_OUTPUTS ${QB_GAME}/images/${image}.png)
endforeach()

# Tilesets: each Tiled tileset (.tsx: the sheet, tile names, collision and
# animations) becomes a tileset file. Maps: each Tiled map is converted beside
# its Tiled tileset, embedding the converted one
foreach(sheet ${QB_SHEETS})
  add_custom_command(OUTPUT ${QB_STAGE}/${sheet}.rts
    COMMAND tileset_from_sheet ${QB_STAGE}/${sheet}.tsx ${QB_STAGE}/${sheet}.rts
    DEPENDS tileset_from_sheet ${QB_PICTURES}
    COMMENT "Converting the tileset ${sheet}")
endforeach()
set(QB_MAP_SHEETS mossford:outdoor elder_house:indoor hollow:cave)
foreach(pair ${QB_MAP_SHEETS})
  string(REPLACE ":" ";" pair ${pair})
  list(GET pair 0 map)
  list(GET pair 1 sheet)
  add_custom_command(OUTPUT ${QB_GAME}/maps/${map}.rmp
    COMMAND ${CMAKE_COMMAND} -E copy ${QB_SOURCE}/maps/${map}.tmx ${QB_STAGE}/${map}.tmx
    COMMAND ${CMAKE_COMMAND} -E make_directory ${QB_GAME}/maps
    COMMAND map_from_tmx -tiles ${QB_STAGE}/${sheet}.rts ${QB_STAGE}/${map}.tmx
      ${QB_GAME}/maps/${map}.rmp
    DEPENDS map_from_tmx ${QB_SOURCE}/maps/${map}.tmx ${QB_STAGE}/${sheet}.rts
    COMMENT "Converting the map ${map}")
  list(APPEND QB_OUTPUTS ${QB_GAME}/maps/${map}.rmp)
endforeach()

# Spritesets: persons are 16x24 and stand on their feet; the creatures and the
# clapper are 16x16
function(qb_spriteset name)
  add_custom_command(OUTPUT ${QB_GAME}/spritesets/${name}.rss
    COMMAND ${CMAKE_COMMAND} -E make_directory ${QB_GAME}/spritesets
    COMMAND spriteset_from_sheet ${ARGN} ${QB_STAGE}/sprites/${name}.png
      ${QB_GAME}/spritesets/${name}.rss
    DEPENDS spriteset_from_sheet ${QB_STAGE}/sprites/${name}.png)
  set(QB_OUTPUTS ${QB_OUTPUTS} ${QB_GAME}/spritesets/${name}.rss PARENT_SCOPE)
endfunction()
foreach(person ${QB_PERSONS})
  qb_spriteset(${person} -frame 16x24 -delay 8 -base 4,19,11,23)
endforeach()
qb_spriteset(jackdaw -frame 16x16 -delay 12 -base 4,11,11,15)
qb_spriteset(bat -frame 16x16 -delay 5 -base 5,10,10,14)
qb_spriteset(clapper -frame 16x16 -delays 6,6,6,50 -base 3,9,12,14)

add_custom_command(OUTPUT ${QB_GAME}/windowstyles/quietbell.rws
  COMMAND ${CMAKE_COMMAND} -E make_directory ${QB_GAME}/windowstyles
  COMMAND windowstyle_builder -mode 0 -extensions 2 2 2 2 ${QB_STAGE}/window
    ${QB_GAME}/windowstyles/quietbell.rws
  DEPENDS windowstyle_builder ${QB_PICTURES}
  COMMENT "Building The Quiet Bell's window style")
add_custom_command(OUTPUT ${QB_GAME}/fonts/title.rfn
  COMMAND ${CMAKE_COMMAND} -E make_directory ${QB_GAME}/fonts
  COMMAND font_converter -size 22 -range 32-126 ${QB_TITLE_FONT} ${QB_GAME}/fonts/title.rfn
  DEPENDS font_converter ${QB_TITLE_FONT}
  COMMENT "Rendering The Quiet Bell's title font")
list(APPEND QB_OUTPUTS ${QB_GAME}/windowstyles/quietbell.rws ${QB_GAME}/fonts/title.rfn)

# What the scripts take from the plans that no map tells them
add_custom_command(OUTPUT ${QB_GAME}/scripts/plan.js
  COMMAND python3 -B ${QB_SOURCE}/make_plan.py ${QB_GAME}/scripts/plan.js
  DEPENDS ${QB_SOURCE}/make_plan.py ${QB_ART_CODE}
  COMMENT "Writing The Quiet Bell's plan.js")
list(APPEND QB_OUTPUTS ${QB_GAME}/scripts/plan.js)

# Music and sounds
add_custom_command(OUTPUT ${QB_GAME}/sounds/theme.mid ${QB_GAME}/sounds/village.mod
  COMMAND python3 -B ${QB_SOURCE}/make_music.py ${QB_GAME}/sounds
  DEPENDS ${QB_SOURCE}/make_music.py ${QB_MUSIC_CODE}
  COMMENT "Writing The Quiet Bell's music")
set(QB_SOUND_FILES ${QB_GAME}/sounds/cave.ogg)
foreach(sound ${QB_SOUNDS})
  list(APPEND QB_SOUND_FILES ${QB_GAME}/sounds/${sound}.wav)
endforeach()
add_custom_command(OUTPUT ${QB_SOUND_FILES}
  COMMAND python3 -B ${QB_SOURCE}/make_sounds.py ${QB_GAME}/sounds
  DEPENDS ${QB_SOURCE}/make_sounds.py
  COMMENT "Making The Quiet Bell's sounds with sox")
list(APPEND QB_OUTPUTS ${QB_GAME}/sounds/theme.mid ${QB_GAME}/sounds/village.mod
  ${QB_SOUND_FILES})

add_custom_target(quietbell_data ALL DEPENDS ${QB_OUTPUTS})
add_dependencies(quietbell_data base_data)
