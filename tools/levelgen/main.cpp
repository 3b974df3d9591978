// levelgen: writes level files from recipes, one per line of a plan file or per argument.
#include "LevelGen.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return Korvani::Plinthra::LevelGen::Run(args, std::cout, std::cerr);
}
