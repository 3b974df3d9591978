// One animation of an animal bubble: its clip, how long one play lasts, and how many times it plays in a row.
#pragma once

#include <string>

namespace Korvani::Plinthra {

struct CatAniInfo {
    std::string name;
    float time = 0.0f; // seconds
    int loop = 1;
};

} // namespace Korvani::Plinthra
