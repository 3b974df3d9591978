// An account that a sign-in stand-in reports; an empty id means nobody is signed in.
#pragma once

#include <string>

namespace Engine {

struct SdkAccount {
    std::string id{};
    std::string name{};
    // Empty: the stand-in hands out no token.
    std::string token{};
    // The social stand-in's friends: a local JSON file {"friends": [...], "invitable": [...]}, each entry
    // {"id", "name", "picture"}. Without one the social stand-in stays signed out.
    std::string friendsFile{};
};

} // namespace Engine
