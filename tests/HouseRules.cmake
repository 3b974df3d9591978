# The layering rules of the source tree, checked on every file of src/:
# - only src/platform/ includes the C libraries' headers (SDL, Box2D, curl, OpenSSL, zlib, SQLite) or httplib;
# - src/platform/ includes nothing of the game;
# - game code writes log lines through DebugUtils, whose sink is the engine's log.
# Tests are free to use httplib for their fixture servers.
#   cmake -DROOT=<tree> -P HouseRules.cmake       checks <tree>/src, lists every breach and fails on any
#   cmake -DSELFTEST=<dir> -P HouseRules.cmake    plants each kind of breach (and allowed look-alikes) in
#                                                 small trees under <dir> and fails if the check misjudges one
cmake_minimum_required(VERSION 3.25)

set(library_header_regex "^[ \t]*#[ \t]*include[ \t]*[<\"](SDL[A-Za-z0-9_]*\\.h|SDL2/|box2d/|curl/|openssl/|zlib\\.h|zconf\\.h|sqlite3\\.h|httplib\\.h)")
set(game_header_regex "^[ \t]*#[ \t]*include[ \t]*[<\"](frame|forms|playerdata|board|levelscreens|map|services|app)/")
set(engine_log_regex "Engine::Log::(Info|Warning|Error|Write)[ \t]*\\(")

# Sets <out> to one line per breach in <root>/src: "<file>: <rule>: <line>".
function(check_tree root out)
    set(breaches)
    file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${root}
         ${root}/src/*.h ${root}/src/*.hpp ${root}/src/*.cpp ${root}/src/*.inl)
    list(SORT files)
    foreach(rel ${files})
        set(in_platform FALSE)
        if(rel MATCHES "^src/platform/")
            set(in_platform TRUE)
        endif()
        file(STRINGS ${root}/${rel} includes REGEX "^[ \t]*#[ \t]*include")
        foreach(line IN LISTS includes)
            if(NOT in_platform AND line MATCHES "${library_header_regex}")
                list(APPEND breaches "${rel}: a C library header outside src/platform: ${line}")
            endif()
            if(in_platform AND line MATCHES "${game_header_regex}")
                list(APPEND breaches "${rel}: src/platform includes the game: ${line}")
            endif()
        endforeach()
        if(NOT in_platform AND NOT rel STREQUAL "src/frame/DebugUtils.cpp")
            file(STRINGS ${root}/${rel} writes REGEX "${engine_log_regex}")
            foreach(line IN LISTS writes)
                # A semicolon inside the line splits it into list items; only the call's own item is kept.
                string(STRIP "${line}" line)
                if(NOT line MATCHES "${engine_log_regex}")
                    continue()
                endif()
                list(APPEND breaches "${rel}: a log line past DebugUtils: ${line}")
            endforeach()
        endif()
    endforeach()
    set(${out} "${breaches}" PARENT_SCOPE)
endfunction()

if(DEFINED ROOT)
    if(NOT IS_DIRECTORY ${ROOT}/src)
        message(FATAL_ERROR "no source tree at ${ROOT}/src")
    endif()
    check_tree(${ROOT} breaches)
    if(breaches)
        list(JOIN breaches "\n  " text)
        message(FATAL_ERROR "the source tree breaks its layering rules:\n  ${text}")
    endif()
    message(STATUS "layering rules kept")
elseif(DEFINED SELFTEST)
    # file | line | whether it breaks a rule (no semicolons: they would split the list)
    set(cases
        "src/board/Bubble.cpp|#include <SDL.h>|yes"
        "src/forms/Widget.h|#include <SDL_ttf.h>|yes"
        "src/main.cpp|#include <SDL2/SDL_video.h>|yes"
        "src/board/Bucket.cpp|#include <box2d/box2d.h>|yes"
        "src/services/Net.cpp|  #  include <curl/curl.h>|yes"
        "src/playerdata/Crypt.cpp|#include <openssl/evp.h>|yes"
        "src/playerdata/Pack.cpp|#include \"zlib.h\"|yes"
        "src/playerdata/Old.cpp|#include <sqlite3.h>|yes"
        "src/map/Fixture.cpp|#include <httplib.h>|yes"
        "src/platform/core/Log.cpp|#include \"frame/DebugUtils.h\"|yes"
        "src/platform/ui/Label.h|#include \"forms/FormBase.h\"|yes"
        "src/platform/net/Http.cpp|#include <services/SdkManager.h>|yes"
        "src/platform/scene/World.cpp|#include \"app/Root.h\"|yes"
        "src/board/GameLogic.cpp|    Engine::Log::Info(\"GameWin\", \"GameWin:DoGameWin\")|yes"
        "src/frame/GameSetup.cpp|Engine::Log::Write (Engine::LogLevel::Error, {}, text)|yes"
        "src/platform/render/Sdl.cpp|#include <SDL.h>|no"
        "src/platform/physics/World.cpp|#include <box2d/box2d.h>|no"
        "src/platform/core/Log.cpp|Engine::Log::Info(\"x\", \"y\")|no"
        "src/frame/DebugUtils.cpp|    Engine::Log::Info({}, line)|no"
        "src/platform/ui/Button.h|#include \"platform/ui/Label.h\"|no"
        "src/board/Bubble.cpp|#include \"platform/physics/Body.h\"|no"
        "src/board/Bubble.cpp|// the SDL renderer draws it: #include <SDL.h> is not needed here|no"
        "src/frame/NativeLogx.cpp|    m_logToken = Engine::Log::Subscribe(handler)|no"
        "src/map/MapForm.cpp|#include \"map/mapping/Tiles.h\"|no"
        "tests/support/TestHttpsServer.cpp|#include <httplib.h>|no")
    set(failures)
    set(index 0)
    foreach(entry IN LISTS cases)
        string(REPLACE "|" ";" fields "${entry}")
        list(GET fields 0 rel)
        list(GET fields 1 line)
        list(GET fields 2 breaks)
        math(EXPR index "${index} + 1")
        set(tree ${SELFTEST}/case${index})
        file(REMOVE_RECURSE ${tree})
        file(MAKE_DIRECTORY ${tree}/src)
        file(WRITE ${tree}/${rel} "// planted\n${line}\n")
        check_tree(${tree} found)
        if(breaks STREQUAL "yes" AND NOT found)
            list(APPEND failures "missed: ${rel}: ${line}")
        elseif(breaks STREQUAL "no" AND found)
            list(APPEND failures "wrongly reported: ${found}")
        endif()
    endforeach()
    file(REMOVE_RECURSE ${SELFTEST})
    if(failures)
        list(JOIN failures "\n  " text)
        message(FATAL_ERROR "the layering check misjudged:\n  ${text}")
    endif()
    message(STATUS "the layering check judged every planted case right")
else()
    message(FATAL_ERROR "pass -DROOT=<tree> or -DSELFTEST=<dir>")
endif()
