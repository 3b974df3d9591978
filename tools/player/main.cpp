// plinthra_player: plays the game headless from launch through the map's levels and reports each level.
#include "GamePlayer.h"

#include <iostream>

int main(int argc, char** argv) {
    return Korvani::Plinthra::GamePlayer::Run(argc, argv, std::cout, std::cerr);
}
