// levelsolve: plays the level files with the real board and reports win rates, scores and stars.
#include "LevelSolver.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return Korvani::Plinthra::LevelSolver::Run(args, std::cout, std::cerr);
}
