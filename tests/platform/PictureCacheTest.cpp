// Downloaded pictures: the header's size is read before decoding, oversized and foreign bytes are refused,
// and the cache keeps the most recently used pictures only.
#include "platform/net/PictureCache.h"
#include "platform/art/ArtImage.h"
#include "platform/art/ArtPng.h"
#include "platform/net/Http.h"
#include "platform/render/PictureDecode.h"
#include "platform/scene/World.h"
#include "support/GameHarness.h"
#include "support/TestHttpsServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

using Plinthra::Test::GameHarness;
using Plinthra::Test::Reply;
using Plinthra::Test::TestHttpsServer;

namespace {
std::string Png(int w, int h) {
    Engine::ArtImage image;
    image.width = w;
    image.height = h;
    image.rgba.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0xFF102030u);
    const auto file = GameHarness::MakeTempDir("plinthra-png") / "p.png";
    EXPECT_TRUE(Engine::WritePng(image, file));
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The first bytes of a JPEG whose frame says h x w, after an APP0 segment.
std::string JpegHeader(int w, int h) {
    std::string b = "\xFF\xD8\xFF\xE0";
    b += std::string("\x00\x10", 2) + "JFIF" + std::string(10, '\0');
    b += "\xFF\xC0";
    b += std::string("\x00\x11\x08", 3);
    b += static_cast<char>(h >> 8);
    b += static_cast<char>(h & 0xFF);
    b += static_cast<char>(w >> 8);
    b += static_cast<char>(w & 0xFF);
    return b;
}
} // namespace

TEST(PictureDecode, ReadsTheSizeFromTheHeaderAndRefusesWhatIsTooLargeOrNoPicture) {
    const std::string png = Png(20, 10);
    struct Case {
        const char* name;
        std::string bytes;
        std::optional<std::pair<int, int>> size;
    };
    const Case cases[] = {
        {"png", png, std::pair{20, 10}},
        {"jpeg", JpegHeader(640, 480), std::pair{640, 480}},
        {"png cut in its header", png.substr(0, 20), std::nullopt},
        {"jpeg without a frame", std::string("\xFF\xD8\xFF\xE0\x00\x02", 6), std::nullopt},
        {"text", "<html>hello</html>", std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Engine::PictureDecode::HeaderSize(c.bytes), c.size) << c.name;
    }
    const auto decoded = Engine::PictureDecode::Decode(png, 32);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->width, 20);
    EXPECT_EQ(decoded->rgba.size(), 200u);
    EXPECT_EQ(decoded->rgba[0], 0xFF102030u);
    EXPECT_FALSE(Engine::PictureDecode::Decode(png, 16).has_value()) << "wider than allowed";
    EXPECT_FALSE(Engine::PictureDecode::Decode(JpegHeader(64, 64), 512).has_value()) << "a header alone";
}

TEST(PictureCache, KeepsTheMostRecentlyUsedPicturesOnly) {
    TestHttpsServer server;
    for (const char* name : {"/a.png", "/b.png", "/c.png"}) {
        server.Get(name, [](const auto&) { return Reply{200, Png(4, 4), "image/png"}; });
    }
    Engine::World::RegisterScene("Empty", [] {});
    Plinthra::Test::HarnessOptions o;
    o.bootGame = false;
    o.startScene = "Empty";
    GameHarness h(o);
    Engine::Http::SetCaBundle(server.CaFile());
    Engine::PictureCache::Clear();
    Engine::PictureCache::Limits limits;
    limits.capacity = 2;
    Engine::PictureCache::SetLimits(limits);
    const auto fetch = [&](const char* path) {
        bool done = false;
        Engine::SpritePtr got;
        Engine::PictureCache::Fetch(server.Url(path), [&](Engine::SpritePtr s) {
            got = std::move(s);
            done = true;
        });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done && std::chrono::steady_clock::now() < deadline) {
            h.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return got;
    };
    ASSERT_NE(fetch("/a.png"), nullptr);
    ASSERT_NE(fetch("/b.png"), nullptr);
    EXPECT_NE(Engine::PictureCache::Cached(server.Url("/a.png")), nullptr) << "a is now the most recent";
    ASSERT_NE(fetch("/c.png"), nullptr);
    EXPECT_EQ(Engine::PictureCache::Size(), 2u);
    EXPECT_NE(Engine::PictureCache::Cached(server.Url("/a.png")), nullptr);
    EXPECT_EQ(Engine::PictureCache::Cached(server.Url("/b.png")), nullptr) << "the least recently used went";
    EXPECT_NE(Engine::PictureCache::Cached(server.Url("/c.png")), nullptr);
    Engine::PictureCache::SetLimits({});
    Engine::PictureCache::Clear();
    Engine::Http::Shutdown();
    Engine::Http::SetCaBundle({});
}
