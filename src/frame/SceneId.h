// The scene ids: rows of the scene table. The main scene shows the map; the level scene holds the board.
#pragma once

#include <array>

namespace Korvani::Plinthra {

enum class SceneId : int {
    Launcher = 1,
    Main = 2,
    Game = 3,
};

inline constexpr std::array kAllSceneIds = {SceneId::Launcher, SceneId::Main, SceneId::Game};

} // namespace Korvani::Plinthra
