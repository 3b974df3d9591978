/*
 * Builds test data for a social network: a user entry as JSON glued from strings, and PNG bytes
 * made by writing an image to a temporary file and reading it back.
 */
#include "support/SocialGraph.h"

#include "platform/art/ArtImage.h"
#include "platform/art/ArtPng.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace Plinthra::Test {

std::string GraphUser(const std::string& id, const std::string& name, const std::string& picture) {
    // The values go in as they are, so they must hold no character that JSON needs escaped.
    return R"({"id":")" + id + R"(","name":")" + name + R"(","picture":{"data":{"url":")" + picture + R"("}}})";
}

std::string PngBytes(int w, int h, std::uint32_t rgba) {
    ::Engine::ArtImage image;
    image.width = w;
    image.height = h;
    image.rgba.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), rgba);
    const auto file = GameHarness::MakeTempDir("plinthra-png") / "p.png";
    EXPECT_TRUE(::Engine::WritePng(image, file));
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace Plinthra::Test
