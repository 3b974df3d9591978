// What the scripted social network and the picture server answer with: the graph paths the game reads, a
// user entry of the graph's replies, and the PNG bytes of a one-colour picture.
#pragma once

#include <cstdint>
#include <string>

namespace Plinthra::Test {

inline constexpr const char* kGraphMe = "me?fields=picture,name";
inline constexpr const char* kGraphFriends = "me/friends?fields=picture, name";

// A user as the graph lists it: id, name and picture address.
[[nodiscard]] std::string GraphUser(const std::string& id, const std::string& name, const std::string& picture);

// PNG bytes of a w x h picture in one colour.
[[nodiscard]] std::string PngBytes(int w, int h, std::uint32_t rgba);

} // namespace Plinthra::Test
