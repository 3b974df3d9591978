/*
 * Draws small scenes through Renderer and compares single pixels of the 540 by 960 frame with
 * expected colours. Most tests go through MakeHeadless, a BeginFrame and EndFrame pair,
 * ReadPixels, and then PixelAt with ExpectNear. Parameterised tables cover fills and textures, and
 * plain arithmetic tables cover Letterbox. The window tests count presented frames to show that an
 * unchanged frame is skipped, and one test drives a whole Runtime to show which frames of a
 * headless run get drawn.
 */
#include "platform/render/Letterbox.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/World.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// Relies on default RendererOptions being headless. EXPECT records a failure but does not stop, so
// null can be returned and callers assert on the result before using it.
std::unique_ptr<Renderer> MakeHeadless() {
    std::string error;
    auto renderer = Renderer::Create(RendererOptions{}, &error);
    EXPECT_NE(renderer, nullptr) << error;
    return renderer;
}

Color PixelAt(const std::vector<std::uint8_t>& rgba, int width, int x, int y) {
    // Rows are stored top to bottom, four bytes a pixel in the order r, g, b, a. In a 540 wide
    // frame, (539, 959) gives (959 * 540 + 539) * 4 = 2073596, the last four of 2073600 bytes.
    // There is no bounds check, so callers must pass a point inside the frame.
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x) * 4;
    return {rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
}

std::string Describe(Color c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a) + ")";
}

// Blending rounds differently per backend; one step either way is the same colour.
void ExpectNear(Color actual, Color expected, const std::string& where) {
    // Each channel may be off by up to 2, so 126 to 130 pass for 128. Alpha is printed on failure
    // but not compared.
    const auto near = [](int a, int b) { return std::abs(a - b) <= 2; };
    EXPECT_TRUE(near(actual.r, expected.r) && near(actual.g, expected.g) && near(actual.b, expected.b))
        << where << ": got " << Describe(actual) << ", want " << Describe(expected);
}

struct Probe {
    int x;
    int y;
    Color expected;
};

constexpr Color kBlack{0, 0, 0, 255};
constexpr Color kRed{255, 0, 0, 255};
constexpr Color kGreen{0, 255, 0, 255};
constexpr Color kBlue{0, 0, 255, 255};

// Emptying the folder first keeps a file left by an earlier run from satisfying an existence
// check. Each caller needs its own name, or tests would wipe each other's files.
std::filesystem::path FreshTempDir(const std::string& name) {
    auto dir = std::filesystem::path(testing::TempDir()) / ("plinthra_render_" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

} // namespace

TEST(RenderHeadless, MakesThePortraitFrameWithoutAWindow) {
    auto renderer = MakeHeadless();
    ASSERT_NE(renderer, nullptr);
    EXPECT_TRUE(renderer->IsHeadless());
    EXPECT_EQ(renderer->Width(), 540);
    EXPECT_EQ(renderer->Height(), 960);
    renderer->BeginFrame(kBlue);
    renderer->EndFrame();
    const auto pixels = renderer->ReadPixels();
    ASSERT_EQ(pixels.size(), 540u * 960u * 4u);
    // This is the last pixel in the buffer, so the clear must have reached the whole way.
    ExpectNear(PixelAt(pixels, 540, 539, 959), kBlue, "bottom-right corner");
    std::vector<InputEvent> events;
    renderer->PollEvents(events);
    EXPECT_TRUE(events.empty());
}

TEST(RenderHeadless, RefusesAnEmptyFrameSize) {
    std::string error;
    RendererOptions options;
    // Only the width is zero; one empty side is enough for Create to return null and fill in the
    // error.
    options.width = 0;
    EXPECT_EQ(Renderer::Create(options, &error), nullptr);
    EXPECT_FALSE(error.empty());
}

TEST(RenderHeadless, RenderersComeAndGoInOneProcess) {
    // Declared outside the loop so that each texture outlives the renderer of its round. Rounds
    // two and three release the previous texture on assignment, while a newer renderer is alive;
    // the final reset releases the last one when none is left.
    std::shared_ptr<Texture> survivor;
    for (int round = 0; round < 3; ++round) {
        auto renderer = MakeHeadless();
        ASSERT_NE(renderer, nullptr);
        renderer->BeginFrame(kBlack);
        renderer->FillRect({0, 0, 10, 10}, kGreen);
        renderer->EndFrame();
        ExpectNear(PixelAt(renderer->ReadPixels(), 540, 5, 5), kGreen, "round " + std::to_string(round));
        // A texture kept past its renderer must be released safely afterwards.
        const std::uint32_t pixel = 0xFFFFFFFFu;
        survivor = renderer->CreateTexture(1, 1, &pixel);
        ASSERT_NE(survivor, nullptr);
    }
    survivor.reset();
}

// One row of the fill table: draw runs between BeginFrame and EndFrame, and the probes are read
// afterwards. The name becomes part of the test's name, so it may hold only letters, digits and
// underscores.
struct FillCase {
    const char* name;
    std::function<void(Renderer&)> draw;
    std::vector<Probe> probes;
};

// GoogleTest finds this by argument lookup, so it must stay in the same namespace as FillCase.
// Without it a failing case would be shown as raw bytes.
void PrintTo(const FillCase& c, std::ostream* os) {
    *os << c.name;
}

class RenderFill : public testing::TestWithParam<FillCase> {};

TEST_P(RenderFill, PaintsExactlyWhereAsked) {
    auto renderer = MakeHeadless();
    ASSERT_NE(renderer, nullptr);
    renderer->BeginFrame(kBlack);
    GetParam().draw(*renderer);
    renderer->EndFrame();
    const auto pixels = renderer->ReadPixels();
    for (const Probe& probe : GetParam().probes) {
        ExpectNear(PixelAt(pixels, 540, probe.x, probe.y), probe.expected,
                   "at " + std::to_string(probe.x) + "," + std::to_string(probe.y));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Render, RenderFill,
    testing::Values(FillCase{"Opaque",
                             [](Renderer& r) {
                                 // The rectangle is x, y, width, height, with the far edges left
                                 // out: it covers x 10 to 39 and y 20 to 59. The probes at (39,
                                 // 59), (40, 30) and (20, 60) sit on either side of those edges.
                                 r.FillRect({10, 20, 30, 40}, kRed);
                             },
                             {{10, 20, kRed}, {39, 59, kRed}, {40, 30, kBlack}, {20, 60, kBlack}, {9, 20, kBlack}}},
                    FillCase{"HalfAlphaBlends",
                             [](Renderer& r) {
                                 // White at alpha 128 over black gives 255 * 128 / 255 = 128 in
                                 // each channel.
                                 r.FillRect({0, 0, 540, 960}, {255, 255, 255, 128});
                             },
                             {{270, 480, {128, 128, 128, 255}}}},
                    FillCase{"LaterOverEarlier",
                             [](Renderer& r) {
                                 r.FillRect({0, 0, 100, 100}, kRed);
                                 // The two squares share x and y 50 to 99, so (75, 75) shows which
                                 // one was drawn last.
                                 r.FillRect({50, 50, 100, 100}, kBlue);
                             },
                             {{25, 25, kRed}, {75, 75, kBlue}, {125, 125, kBlue}}},
                    FillCase{"ClipLimits",
                             [](Renderer& r) {
                                 // Covers x and y 0 to 99, so (99, 99) is the last painted pixel
                                 // on the diagonal and (100, 50) is just outside.
                                 const RectF clip{0, 0, 100, 100};
                                 r.SetClip(&clip);
                                 r.FillRect({0, 0, 540, 960}, kBlue);
                             },
                             {{50, 50, kBlue}, {99, 99, kBlue}, {100, 50, kBlack}, {300, 500, kBlack}}},
                    FillCase{"EmptyClipDrawsNothing",
                             [](Renderer& r) {
                                 // A clip of no size must block all drawing. It is not the same as
                                 // a null clip, which lifts the limit.
                                 const RectF clip{10, 10, 0, 0};
                                 r.SetClip(&clip);
                                 r.FillRect({0, 0, 540, 960}, kBlue);
                             },
                             {{10, 10, kBlack}, {300, 500, kBlack}}},
                    FillCase{"ClearedClipDrawsEverywhere",
                             [](Renderer& r) {
                                 const RectF clip{0, 0, 10, 10};
                                 r.SetClip(&clip);
                                 r.SetClip(nullptr);
                                 r.FillRect({0, 0, 540, 960}, kGreen);
                             },
                             {{300, 500, kGreen}}}),
    [](const testing::TestParamInfo<FillCase>& p) { return std::string(p.param.name); });

// One row of the texture table. src counts only when useSrc is true; otherwise null is passed,
// which means the whole texture. The angle is in degrees.
struct TextureCase {
    const char* name;
    bool useSrc;
    RectF src;
    RectF dst;
    float angle;
    Color tint;
    bool flipX;
    std::vector<Probe> probes;
};

void PrintTo(const TextureCase& c, std::ostream* os) {
    *os << c.name;
}

class RenderTexture : public testing::TestWithParam<TextureCase> {};

// The texture is two pixels, red on the left and green on the right, both opaque. Scaling filters linearly, so
// the probes sit near the ends where the colours are pure.
TEST_P(RenderTexture, LandsWhereExpected) {
    auto renderer = MakeHeadless();
    ASSERT_NE(renderer, nullptr);
    // Packed with alpha in the highest byte, then blue, green and red in the lowest, so 0xFF0000FF
    // is opaque red and 0xFF00FF00 opaque green.
    const std::uint32_t pixels[2] = {0xFF0000FFu, 0xFF00FF00u};
    auto texture = renderer->CreateTexture(2, 1, pixels);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Width(), 2);
    EXPECT_EQ(texture->Height(), 1);
    const TextureCase& c = GetParam();
    renderer->BeginFrame(kBlack);
    renderer->DrawTexture(*texture, c.useSrc ? &c.src : nullptr, c.dst, c.angle, c.tint, c.flipX);
    renderer->EndFrame();
    const auto frame = renderer->ReadPixels();
    for (const Probe& probe : c.probes) {
        ExpectNear(PixelAt(frame, 540, probe.x, probe.y), probe.expected,
                   "at " + std::to_string(probe.x) + "," + std::to_string(probe.y));
    }
}

// Stretched covers x 100 to 119 and y 200 to 209, so 125 and 211 fall outside. SourceRect takes
// only the right pixel, which is green throughout. HalfTurn rotates about the centre of the
// target, so the picture stays in place and its ends swap, just as in FlippedX. A tint multiplies:
// alpha 128 leaves half of each colour over black, and red 128 halves the red end but leaves green
// alone.
INSTANTIATE_TEST_SUITE_P(
    Render, RenderTexture,
    testing::Values(
        TextureCase{"Stretched",
                    false,
                    {},
                    {100, 200, 20, 10},
                    0,
                    {},
                    false,
                    {{101, 205, kRed}, {118, 205, kGreen}, {125, 205, kBlack}, {101, 211, kBlack}}},
        TextureCase{"SourceRect", true, {1, 0, 1, 1}, {0, 0, 10, 10}, 0, {}, false, {{2, 2, kGreen}, {8, 8, kGreen}}},
        TextureCase{"FlippedX", false, {}, {0, 0, 20, 10}, 0, {}, true, {{1, 5, kGreen}, {18, 5, kRed}}},
        TextureCase{"HalfTurn", false, {}, {0, 0, 20, 10}, 180, {}, false, {{1, 5, kGreen}, {18, 5, kRed}}},
        TextureCase{"AlphaTint",
                    false,
                    {},
                    {0, 0, 20, 10},
                    0,
                    {255, 255, 255, 128},
                    false,
                    {{1, 5, {128, 0, 0, 255}}, {18, 5, {0, 128, 0, 255}}}},
        TextureCase{"ColourTint",
                    false,
                    {},
                    {0, 0, 20, 10},
                    0,
                    {128, 255, 255, 255},
                    false,
                    {{1, 5, {128, 0, 0, 255}}, {18, 5, kGreen}}}),
    [](const testing::TestParamInfo<TextureCase>& p) { return std::string(p.param.name); });

TEST(RenderHeadless, TextureAlphaBlendsOverTheFrame) {
    auto renderer = MakeHeadless();
    ASSERT_NE(renderer, nullptr);
    // Straight alpha: white at a quarter over blue.
    const std::uint32_t pixel = 0x40FFFFFFu;
    auto texture = renderer->CreateTexture(1, 1, &pixel);
    ASSERT_NE(texture, nullptr);
    renderer->BeginFrame(kBlue);
    renderer->DrawTexture(*texture, nullptr, {0, 0, 4, 4});
    renderer->EndFrame();
    // Alpha 0x40 is 64, so red and green become 255 * 64 / 255 = 64, while blue is 64 + 191 = 255.
    ExpectNear(PixelAt(renderer->ReadPixels(), 540, 1, 1), {64, 64, 255, 255}, "blended");
}

TEST(RenderHeadless, IgnoresTexturesOfAnotherRenderer) {
    auto first = MakeHeadless();
    auto second = MakeHeadless();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const std::uint32_t pixel = 0xFFFFFFFFu;
    auto texture = first->CreateTexture(1, 1, &pixel);
    ASSERT_NE(texture, nullptr);
    second->BeginFrame(kBlack);
    // The texture belongs to first, which is still alive, yet second must skip the draw and keep
    // its own frame black.
    second->DrawTexture(*texture, nullptr, {0, 0, 10, 10});
    second->EndFrame();
    ExpectNear(PixelAt(second->ReadPixels(), 540, 5, 5), kBlack, "foreign texture");
}

TEST(RenderHeadless, RefusesTexturesItCannotMake) {
    auto renderer = MakeHeadless();
    ASSERT_NE(renderer, nullptr);
    const auto dir = FreshTempDir("bad_images");
    std::ofstream(dir / "not_an_image.png") << "plain text, not a PNG";
    EXPECT_EQ(renderer->LoadTexture(dir / "missing.png"), nullptr);
    EXPECT_EQ(renderer->LoadTexture(dir / "not_an_image.png"), nullptr);
    EXPECT_EQ(renderer->CreateTexture(0, 4, nullptr), nullptr);
    // Null pixels with a valid size are not an error: the texture is made fully transparent, so
    // the red frame shows through it below. Only the zero width above is refused.
    auto blank = renderer->CreateTexture(3, 2, nullptr);
    ASSERT_NE(blank, nullptr);
    renderer->BeginFrame(kRed);
    renderer->DrawTexture(*blank, nullptr, {0, 0, 30, 20});
    renderer->EndFrame();
    ExpectNear(PixelAt(renderer->ReadPixels(), 540, 10, 10), kRed, "transparent texture");
}

TEST(RenderScreenshot, WritesThePngOfTheLastFrame) {
    const auto dir = FreshTempDir("screenshot");
    // The writing renderer is destroyed before the file is read, so what the second renderer shows
    // can only come from the PNG.
    const auto file = dir / "frame.png";
    {
        auto renderer = MakeHeadless();
        ASSERT_NE(renderer, nullptr);
        renderer->BeginFrame(kBlue);
        renderer->FillRect({200, 300, 40, 40}, kRed);
        renderer->EndFrame();
        ASSERT_TRUE(renderer->SaveScreenshot(file));
    }
    ASSERT_TRUE(std::filesystem::exists(file));

    // Load it back through another renderer and draw it 1:1.
    auto reader = MakeHeadless();
    ASSERT_NE(reader, nullptr);
    auto image = reader->LoadTexture(file);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Width(), 540);
    EXPECT_EQ(image->Height(), 960);
    reader->BeginFrame(kBlack);
    reader->DrawTexture(*image, nullptr, {0, 0, 540, 960});
    reader->EndFrame();
    const auto pixels = reader->ReadPixels();
    // The square covers x 200 to 239 and y 300 to 339. The image is drawn at its own size, so no
    // scaling shifts or blurs these positions.
    ExpectNear(PixelAt(pixels, 540, 210, 310), kRed, "inside the square");
    ExpectNear(PixelAt(pixels, 540, 100, 100), kBlue, "background");
}

TEST(RenderScreenshot, RefusesMidFrameAndUnwritablePaths) {
    auto renderer = MakeHeadless();
    ASSERT_NE(renderer, nullptr);
    const auto dir = FreshTempDir("screenshot_refused");
    renderer->BeginFrame(kBlack);
    // Between BeginFrame and EndFrame the picture is unfinished, so the call must fail and leave
    // no file behind.
    EXPECT_FALSE(renderer->SaveScreenshot(dir / "mid.png"));
    renderer->EndFrame();
    EXPECT_FALSE(std::filesystem::exists(dir / "mid.png"));
    // The frame is finished here, so the missing folder is the reason to fail; SaveScreenshot does
    // not create it.
    EXPECT_FALSE(renderer->SaveScreenshot(dir / "no_such_folder" / "frame.png"));
}

TEST(RenderLetterbox, MapsWindowPointsToGamePixels) {
    // The area is the window's drawable size, and x and y are the widths of the left and top bars
    // in window pixels.
    struct Case {
        int areaW;
        int areaH;
        float scale;
        float x;
        float y;
    };
    // The smaller of the two ratios sets the scale and the rest is split into equal bars. For 1920
    // by 960 the ratios are 3.56 and 1, so the scale is 1 and the side bars are (1920 - 540) / 2 =
    // 690. For 270 by 960 the scale is 0.5, the frame is 480 high and the bars are (960 - 480) / 2
    // = 240.
    const Case cases[] = {
        {540, 960, 1.0f, 0, 0},    // the window as made
        {1080, 1920, 2.0f, 0, 0},  // a phone screen twice as dense
        {1920, 960, 1.0f, 690, 0}, // landscape desktop: bars left and right
        {540, 1200, 1.0f, 0, 120}, // tall phone: bars top and bottom
        {270, 960, 0.5f, 0, 240},  // narrow window shrinks the frame
    };
    for (const Case& c : cases) {
        const Letterbox box = Letterbox::Fit(540, 960, c.areaW, c.areaH);
        const std::string where = std::to_string(c.areaW) + "x" + std::to_string(c.areaH);
        EXPECT_FLOAT_EQ(box.scale, c.scale) << where;
        EXPECT_FLOAT_EQ(box.x, c.x) << where;
        EXPECT_FLOAT_EQ(box.y, c.y) << where;
        // The frame's corners come back as the game's corners.
        EXPECT_FLOAT_EQ(box.ToGameX(c.x), 0.0f) << where;
        // In the 270 by 960 case the bottom edge lies at 240 + 960 * 0.5 = 720, which must map
        // back to (720 - 240) / 0.5 = 960.
        EXPECT_FLOAT_EQ(box.ToGameY(c.y + 960 * c.scale), 960.0f) << where;
    }
    // An area of nothing gives scale 1, not 0, since no point could be mapped back through a zero
    // scale.
    const Letterbox minimised = Letterbox::Fit(540, 960, 0, 0);
    EXPECT_FLOAT_EQ(minimised.scale, 1.0f);
}

TEST(RenderLetterbox, LargestWindowKeepsThePortraitShapeInsideTheScreen) {
    struct Case {
        const char* screen;
        int areaW; // usable part less the window's frame
        int areaH;
        int w;
        int h;
    };
    // The width is rounded down first and the height follows from the rounded width. At 1366 by
    // 700 the height limits: 700 * 9 / 16 = 393.75 gives 393, and 393 * 16 / 9 = 698.7 gives 698,
    // not 700. At 300 by 2000 the width limits, and 300 * 16 / 9 gives 533. An unknown screen
    // falls back to the game's own size.
    const Case cases[] = {
        {"1366 x 768 laptop, task bar and title bar", 1366, 700, 393, 698},
        {"1920 x 1080 desktop", 1920, 1010, 568, 1009},
        {"a screen the game's size", 540, 960, 540, 960},
        {"portrait phone", 1080, 1920, 1080, 1920},
        {"narrow and tall", 300, 2000, 300, 533},
        {"screen size unknown", 0, 0, 540, 960},
    };
    for (const Case& c : cases) {
        const Letterbox::Size size = Letterbox::LargestWindow(540, 960, c.areaW, c.areaH);
        EXPECT_EQ(size.w, c.w) << c.screen;
        EXPECT_EQ(size.h, c.h) << c.screen;
        // The unknown screen has area 0, which the fallback size of 540 by 960 cannot fit into, so
        // it is left out of this check.
        if (c.areaW > 0) {
            EXPECT_LE(size.w, c.areaW) << c.screen;
            EXPECT_LE(size.h, c.areaH) << c.screen;
        }
        // 9:16 within a pixel of rounding.
        EXPECT_NEAR(static_cast<double>(size.h) * 9.0 / 16.0, size.w, 1.0) << c.screen;
    }
}

namespace {

// A renderer on a real window, without vsync so frames are not held back.
std::unique_ptr<Renderer> WindowRenderer(std::string* error) {
    RendererOptions options;
    options.headless = false;
    options.vsync = false;
    return Renderer::Create(options, error);
}

} // namespace

// Needs a display (Xvfb): runs when PLINTHRA_WINDOW_TESTS=1 is in the environment.
TEST(RenderWindow, DrawsPresentsAndKeepsTheFrameReadable) {
    const char* enabled = std::getenv("PLINTHRA_WINDOW_TESTS");
    if (enabled == nullptr || std::string(enabled) != "1") {
        GTEST_SKIP() << "window tests are off (set PLINTHRA_WINDOW_TESTS=1 under a display)";
    }
    std::string error;
    auto renderer = WindowRenderer(&error);
    ASSERT_NE(renderer, nullptr) << error;
    EXPECT_FALSE(renderer->IsHeadless());
    const std::uint32_t pixel = 0xFF00FF00u;
    auto texture = renderer->CreateTexture(1, 1, &pixel);
    ASSERT_NE(texture, nullptr);
    std::vector<InputEvent> events;
    // The three frames are alike. The picture must still be readable after the last EndFrame, at
    // the game's size and not the window's.
    for (int frame = 0; frame < 3; ++frame) {
        renderer->PollEvents(events);
        renderer->BeginFrame(kBlue);
        renderer->FillRect({0, 0, 100, 100}, kRed);
        renderer->DrawTexture(*texture, nullptr, {200, 200, 50, 50});
        renderer->EndFrame();
    }
    const auto pixels = renderer->ReadPixels();
    ASSERT_EQ(pixels.size(), 540u * 960u * 4u);
    ExpectNear(PixelAt(pixels, 540, 50, 50), kRed, "fill");
    ExpectNear(PixelAt(pixels, 540, 225, 225), kGreen, "texture");
    ExpectNear(PixelAt(pixels, 540, 400, 800), kBlue, "clear");
    const auto dir = FreshTempDir("window_screenshot");
    EXPECT_TRUE(renderer->SaveScreenshot(dir / "window.png"));
}

TEST(RenderWindow, OpensAsLargeAsTheScreenAllowsAndSwitchesFullScreen) {
    const char* enabled = std::getenv("PLINTHRA_WINDOW_TESTS");
    if (enabled == nullptr || std::string(enabled) != "1") {
        GTEST_SKIP() << "window tests are off (set PLINTHRA_WINDOW_TESTS=1 under a display)";
    }
    std::string error;
    auto renderer = WindowRenderer(&error);
    ASSERT_NE(renderer, nullptr) << error;
    std::vector<InputEvent> events;
    renderer->PollEvents(events);
    int w = 0;
    int h = 0;
    renderer->WindowSize(&w, &h);
    // Without this a window of 0 by 0 would pass the shape check below.
    ASSERT_GT(w, 0);
    EXPECT_NEAR(static_cast<double>(h) * 9.0 / 16.0, w, 1.0) << w << "x" << h;
    EXPECT_FALSE(renderer->IsFullScreen());
    renderer->ToggleFullScreen();
    // Events are polled after each toggle, before the window's state is read again.
    renderer->PollEvents(events);
    EXPECT_TRUE(renderer->IsFullScreen());
    renderer->ToggleFullScreen();
    renderer->PollEvents(events);
    EXPECT_FALSE(renderer->IsFullScreen());
    // The game's frame stays its own size whatever the window does.
    EXPECT_EQ(renderer->Width(), 540);
    EXPECT_EQ(renderer->Height(), 960);
}

// A headless run that draws only the frames asked for: the last frame of a fixed run is drawn (and what a
// screenshot writes is that frame), the others are not; a screenshot of a frame that was not drawn draws it.
TEST(RenderScreenshot, AHeadlessRunDrawsOnlyTheFrameItWrites) {
    const auto dir = FreshTempDir("drawn-when-due");
    RuntimeOptions options;
    options.headless = true;
    options.audio = false;
    // With this off, a fixed run draws its last frame only; the others still run their update
    // hooks.
    options.drawEveryFrame = false;
    options.fixedDelta = 1.0f / 60.0f;
    options.dataDir = dir / "data";
    Runtime runtime(options);
    std::string error;
    ASSERT_TRUE(runtime.Init(&error)) << error;
    World::RegisterScene("DrawnWhenDue", [] {});
    ASSERT_TRUE(runtime.LoadStartScene("DrawnWhenDue"));
    int frame = 0;
    std::vector<int> drawn;
    // Counts in EarlyUpdate, which runs whether or not the frame is drawn, so the Render hook sees
    // the number of the current frame, starting at 1.
    runtime.AddHook(FramePhase::EarlyUpdate, [&frame] { ++frame; });
    // Each frame paints its own column, so the picture tells which frame it shows.
    runtime.AddHook(FramePhase::Render, [&] {
        drawn.push_back(frame);
        runtime.renderer()->FillRect({static_cast<float>(frame * 20), 100, 20, 20}, kRed);
    });
    EXPECT_EQ(runtime.Run(5), 0);
    EXPECT_EQ(drawn, std::vector<int>{5});
    // Frame 5 paints x 100 to 119 and y 100 to 119, and the probe at (110, 110) is the middle of
    // that square.
    ExpectNear(PixelAt(runtime.renderer()->ReadPixels(), 540, 5 * 20 + 10, 110), kRed, "the last frame's column");

    runtime.Frame();
    EXPECT_EQ(drawn, std::vector<int>{5}) << "a frame nobody asked for is not drawn";
    // This runs the Render hook for frame 6 without another EarlyUpdate, so the counter stays at 6
    // and the square lands at x 120 to 139.
    ASSERT_TRUE(runtime.SaveScreenshot(dir / "frame.png"));
    EXPECT_EQ(drawn, (std::vector<int>{5, 6})) << "the screenshot draws the frame it writes";
    ExpectNear(PixelAt(runtime.renderer()->ReadPixels(), 540, 6 * 20 + 10, 110), kRed, "the screenshot's frame");
    // The hooks refer to locals declared after the runtime, which are destroyed before it, so the
    // runtime is shut down while they still exist.
    runtime.Shutdown();
}

namespace {

// What one window frame draws; each case changes one thing of it.
struct StillPicture {
    Color clear = kBlue;
    RectF clip{0, 0, 540, 960};
    RectF fill{0, 0, 100, 100};
    Color fillColour = kRed;
    std::shared_ptr<Texture> texture;
    RectF dst{200, 200, 50, 50};
    float angle = 0;
    Color tint{};
    bool flipX = false;
    std::vector<GeometryVertex> triangle{{300, 300, kGreen, 0, 0}, {400, 300, kGreen, 1, 0}, {300, 400, kGreen, 0, 1}};
    // When set, DrawFrame reads the pixels after the draws but before EndFrame and keeps them in
    // readPixels.
    bool readMidway = false;
    std::vector<std::uint8_t> readPixels;
};

// Polling comes first, so window events pushed by a test are taken in before the frame they should
// affect. The draws are issued in the same order each time, so two calls with an unchanged picture
// give the same frame.
void DrawFrame(Renderer& renderer, StillPicture& p) {
    std::vector<InputEvent> events;
    renderer.PollEvents(events);
    renderer.BeginFrame(p.clear);
    renderer.SetClip(&p.clip);
    renderer.FillRect(p.fill, p.fillColour);
    renderer.DrawTexture(*p.texture, nullptr, p.dst, p.angle, p.tint, p.flipX);
    // A null texture fills the triangle with its corner colours alone.
    renderer.DrawGeometry(nullptr, p.triangle, {0, 1, 2});
    renderer.SetClip(nullptr);
    if (p.readMidway) {
        p.readPixels = renderer.ReadPixels();
    }
    renderer.EndFrame();
}

void PushWindowEvent(std::uint8_t which) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = which;
    // SDL returns 1 only when the event was queued. The event takes effect at the next PollEvents,
    // inside the following DrawFrame. On failure ASSERT leaves this helper but not the test that
    // called it.
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

const std::uint32_t kGreenPixel = 0xFF00FF00u;

} // namespace

// Runs under SDL's dummy video driver as well as on a display.
TEST(RenderWindow, PresentsAFrameOnlyWhenItsDrawsDiffer) {
    // change runs between two otherwise equal frames, and presented tells whether the second of
    // them must reach the window.
    struct Case {
        const char* name;
        std::function<void(StillPicture&, Renderer&)> change;
        bool presented;
    };
    // Differences too small to notice still count, such as half a pixel or alpha 254 instead of
    // 255. The window events, Invalidate and a read in mid-frame leave the draws as they were but
    // must force a presentation all the same.
    const Case cases[] = {
        {"nothing changes", [](StillPicture&, Renderer&) {}, false},
        {"the clear colour", [](StillPicture& p, Renderer&) { p.clear = kBlack; }, true},
        {"a fill moves half a pixel", [](StillPicture& p, Renderer&) { p.fill.x = 0.5f; }, true},
        {"a fill's alpha", [](StillPicture& p, Renderer&) { p.fillColour.a = 254; }, true},
        {"a picture moves", [](StillPicture& p, Renderer&) { p.dst.y += 1; }, true},
        {"a picture turns", [](StillPicture& p, Renderer&) { p.angle = 1; }, true},
        {"a picture is mirrored", [](StillPicture& p, Renderer&) { p.flipX = true; }, true},
        {"a picture's tint", [](StillPicture& p, Renderer&) { p.tint.a = 128; }, true},
        {"the clip", [](StillPicture& p, Renderer&) { p.clip.h = 500; }, true},
        {"a triangle's corner colour", [](StillPicture& p, Renderer&) { p.triangle[2].color = kRed; }, true},
        {"a picture released and made again from the same pixels",
         [](StillPicture& p, Renderer& r) {
             // Releasing the old texture first lets the new one take its address, so comparing
             // pointers alone could miss the change.
             p.texture.reset();
             p.texture = r.CreateTexture(1, 1, &kGreenPixel);
         },
         true},
        {"the window is exposed", [](StillPicture&, Renderer&) { PushWindowEvent(SDL_WINDOWEVENT_EXPOSED); }, true},
        {"the window is resized", [](StillPicture&, Renderer&) { PushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED); },
         true},
        {"the window is restored", [](StillPicture&, Renderer&) { PushWindowEvent(SDL_WINDOWEVENT_RESTORED); }, true},
        {"the picture on screen is called stale", [](StillPicture&, Renderer& r) { r.Invalidate(); }, true},
        {"the frame is read while drawn", [](StillPicture& p, Renderer&) { p.readMidway = true; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto renderer = WindowRenderer(&error);
        ASSERT_NE(renderer, nullptr) << error;
        StillPicture picture;
        picture.texture = renderer->CreateTexture(1, 1, &kGreenPixel);
        ASSERT_NE(picture.texture, nullptr);
        // A few equal frames let a newly opened window settle, so that later counts are measured
        // from a steady state. The first frame has nothing before it to match, hence at least one
        // presentation.
        for (int frame = 0; frame < 3; ++frame) {
            DrawFrame(*renderer, picture);
        }
        const std::uint64_t settled = renderer->PresentedFrames();
        EXPECT_GE(settled, 1u);
        // This read falls between frames, and the check after the next DrawFrame shows that it
        // does not force a presentation as a mid-frame read does.
        const auto before = renderer->ReadPixels();
        DrawFrame(*renderer, picture);
        EXPECT_EQ(renderer->PresentedFrames(), settled) << "the same frame again is not presented";

        c.change(picture, *renderer);
        DrawFrame(*renderer, picture);
        // If one frame was presented so far, a case that counts as a change must bring the total
        // to exactly 2, and one that does not must leave it at 1.
        const std::uint64_t changed = settled + (c.presented ? 1 : 0);
        EXPECT_EQ(renderer->PresentedFrames(), changed);
        if (!c.presented) {
            EXPECT_TRUE(renderer->ReadPixels() == before) << "a skipped frame leaves the last picture";
        }
        if (picture.readMidway) {
            ASSERT_EQ(picture.readPixels.size(), 540u * 960u * 4u);
            ExpectNear(PixelAt(picture.readPixels, 540, 50, 50), kRed, "the fill read while the frame is drawn");
            // Reading in mid-frame forces a presentation by itself, so it must be off before the
            // last frame, which is expected to be skipped.
            picture.readMidway = false;
        }
        // The changed frame is now the one to compare with, and a pushed event or Invalidate
        // counts once, so repeating the frame adds nothing.
        DrawFrame(*renderer, picture);
        EXPECT_EQ(renderer->PresentedFrames(), changed) << "the changed frame once more is not presented";
    }
}

// Headless frames are drawn as they are issued, every one of them, alike or not.
TEST(RenderHeadless, DrawsEveryFrameEvenWhenAlike) {
    auto renderer = MakeHeadless();
    ASSERT_NE(renderer, nullptr);
    StillPicture picture;
    picture.texture = renderer->CreateTexture(1, 1, &kGreenPixel);
    // A headless read in mid-frame must already show the fill, which proves that draws are not
    // held back until EndFrame.
    picture.readMidway = true;
    for (int frame = 1; frame <= 3; ++frame) {
        DrawFrame(*renderer, picture);
        // The count goes 1, 2, 3 although the frames are equal; on a window the repeats would be
        // skipped.
        EXPECT_EQ(renderer->PresentedFrames(), static_cast<std::uint64_t>(frame));
        ExpectNear(PixelAt(picture.readPixels, 540, 50, 50), kRed, "the fill, read while the frame is drawn");
    }
}
