// An account that a sign-in stand-in reports; an empty id means nobody is signed in.
#pragma once

#include <string>

namespace Engine {

struct SdkAccount {
    std::string id{};
    std::string name{};
    // Empty: the stand-in hands out no token.
    std::string token{};
};

} // namespace Engine
