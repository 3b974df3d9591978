# Copies what ships with the game into build/assets, beside the executable.
set(PLINTHRA_ASSET_DIR ${CMAKE_BINARY_DIR}/assets)

set(PLINTHRA_FONTS
  /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
  /usr/share/fonts/truetype/wqy/wqy-microhei.ttc
  /usr/share/fonts/truetype/noto/NotoColorEmoji.ttf)

set(font_outputs)
foreach(font ${PLINTHRA_FONTS})
  get_filename_component(font_name ${font} NAME)
  set(out ${PLINTHRA_ASSET_DIR}/fonts/${font_name})
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${font} ${out}
    DEPENDS ${font} COMMENT "Copying font ${font_name}" VERBATIM)
  list(APPEND font_outputs ${out})
endforeach()

file(GLOB_RECURSE content_files CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/content ${CMAKE_SOURCE_DIR}/content/*)
# Table sources are compiled below, not copied.
list(FILTER content_files EXCLUDE REGEX "^tables/.*\\.tsv$")
set(content_outputs)
foreach(rel ${content_files})
  set(out ${PLINTHRA_ASSET_DIR}/${rel})
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/content/${rel} ${out}
    DEPENDS ${CMAKE_SOURCE_DIR}/content/${rel} VERBATIM)
  list(APPEND content_outputs ${out})
endforeach()

# Data tables: the table compiler (tools/tablec) turns content/tables/<Name>.tsv into assets/tables/<Name>.bytes;
# a table with an error stops the build.
file(GLOB table_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/tables/*.tsv)
set(table_outputs)
foreach(tsv ${table_sources})
  get_filename_component(table ${tsv} NAME_WE)
  set(out ${PLINTHRA_ASSET_DIR}/tables/${table}.bytes)
  add_custom_command(OUTPUT ${out}
    COMMAND tablec ${PLINTHRA_ASSET_DIR}/tables ${tsv}
    DEPENDS ${tsv} tablec COMMENT "Compiling table ${table}" VERBATIM)
  list(APPEND table_outputs ${out})
endforeach()

add_custom_target(plinthra_content ALL DEPENDS ${font_outputs} ${content_outputs} ${table_outputs})

# Every sprite drawn ahead at 1x (tools/art), the scale the game draws its 540x960 frame at in every window,
# so a launch reads them instead of drawing them; the game checks the manifest's digest and draws from the
# recipes when it does not match. Redrawn when the art, the fonts or the drawing tool (and so the drawing code) change.
file(GLOB_RECURSE art_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/art/*)
set(drawn_manifests ${PLINTHRA_ASSET_DIR}/art-drawn/1/manifest.json)
add_custom_command(OUTPUT ${drawn_manifests}
  COMMAND art --assets ${PLINTHRA_ASSET_DIR} --drawn ${PLINTHRA_ASSET_DIR}/art-drawn --drawn-scales 1
  DEPENDS ${art_sources} ${PLINTHRA_FONTS} art COMMENT "Drawing the sprites at 1x" VERBATIM)
add_custom_target(plinthra_drawn_art ALL DEPENDS ${drawn_manifests})
