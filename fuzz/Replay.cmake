# The fuzz targets in the regular suite. g++ has no libFuzzer, so replay_<Name> runs each target's entry point
# over its seed inputs and seeded mutations of them (under the sanitizers when the build has them); Fuzz.Seeds
# first writes the seeds the game's writers make. Fuzz.ShortRun builds the clang fuzz build and runs every
# target under libFuzzer for a few seconds; it is skipped where clang is missing.
set(PLINTHRA_FUZZ_MUTATIONS 400 CACHE STRING "Mutated inputs each fuzz replay entry runs")
set(fuzz_dir ${CMAKE_SOURCE_DIR}/fuzz)
set(fuzz_seeds ${CMAKE_BINARY_DIR}/fuzz-seeds)

add_library(plinthra_fuzzreplay STATIC ${fuzz_dir}/FuzzSupport.cpp ${fuzz_dir}/ReplayMain.cpp)
target_link_libraries(plinthra_fuzzreplay PUBLIC plinthra_game)

add_executable(plinthra_fuzz_seeds ${fuzz_dir}/SeedMaker.cpp)
target_link_libraries(plinthra_fuzz_seeds PRIVATE plinthra_fuzzreplay)
add_test(NAME Fuzz.Seeds COMMAND plinthra_fuzz_seeds ${fuzz_seeds})
set_tests_properties(Fuzz.Seeds PROPERTIES FIXTURES_SETUP FuzzSeeds ENVIRONMENT "${TEST_ENV}")

file(STRINGS ${fuzz_dir}/targets.txt fuzz_lines REGEX "^[A-Za-z]")
foreach(line ${fuzz_lines})
  string(REPLACE " " ";" words "${line}")
  list(POP_FRONT words name)
  set(inputs)
  foreach(word ${words})
    if(word MATCHES "^assets/(.*)")
      list(APPEND inputs ${CMAKE_BINARY_DIR}/assets/${CMAKE_MATCH_1})
    elseif(word MATCHES "^seeds/(.*)")
      list(APPEND inputs ${fuzz_seeds}/${CMAKE_MATCH_1})
    else()
      list(APPEND inputs ${CMAKE_SOURCE_DIR}/${word})
    endif()
  endforeach()
  add_executable(replay_${name} ${fuzz_dir}/${name}Fuzz.cpp)
  target_link_libraries(replay_${name} PRIVATE plinthra_fuzzreplay)
  add_dependencies(replay_${name} plinthra_content)
  add_test(NAME Fuzz.Replay.${name} COMMAND replay_${name} --mutations ${PLINTHRA_FUZZ_MUTATIONS} ${inputs}
           WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  set_tests_properties(Fuzz.Replay.${name} PROPERTIES FIXTURES_REQUIRED FuzzSeeds ENVIRONMENT "${TEST_ENV}")
endforeach()

# Once per machine, in the plain build only: the sanitizer build would build and run the same again.
if(NOT PLINTHRA_SANITIZE)
  add_test(NAME Fuzz.ShortRun COMMAND ${CMAKE_SOURCE_DIR}/scripts/fuzz 3)
  set_tests_properties(Fuzz.ShortRun PROPERTIES
    ENVIRONMENT "PLINTHRA_FUZZ_BUILD_DIR=${CMAKE_BINARY_DIR}/fuzz-clang;${TEST_ENV}"
    SKIP_RETURN_CODE 77 TIMEOUT 900 PROCESSORS 4)
endif()
