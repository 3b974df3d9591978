# Interface sounds and music loops, synthesised from content/sound/recipes.json into assets/Audio at build time.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(PLINTHRA_SOUND_STAMP ${PLINTHRA_ASSET_DIR}/Audio/.generated)
add_custom_command(OUTPUT ${PLINTHRA_SOUND_STAMP}
  COMMAND Python3::Interpreter ${CMAKE_CURRENT_LIST_DIR}/synth.py ${CMAKE_SOURCE_DIR}/content/sound/recipes.json
          ${PLINTHRA_ASSET_DIR}/Audio
  COMMAND ${CMAKE_COMMAND} -E touch ${PLINTHRA_SOUND_STAMP}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/synth.py ${CMAKE_SOURCE_DIR}/content/sound/recipes.json
  COMMENT "Synthesising sounds and music" VERBATIM)
add_custom_target(plinthra_sounds ALL DEPENDS ${PLINTHRA_SOUND_STAMP})
add_dependencies(plinthra_content plinthra_sounds)
