// levelcheck: checks level files or folders of them; exit code 0 when every file passes.
#include "board/LevelCheck.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return Korvani::Plinthra::LevelCheck::Run(args, std::cout, std::cerr);
}
