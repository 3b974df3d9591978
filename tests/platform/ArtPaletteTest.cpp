#include "platform/art/ArtLibrary.h"
#include "platform/art/ColourVision.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

using namespace Engine;

namespace {

std::filesystem::path Assets() {
    return std::filesystem::current_path() / "assets";
}

} // namespace

// The board's colours stay tellable apart for players with the three common colour-vision deficiencies.
TEST(ArtPalette, BoardColoursStayApartUnderColourVisionDeficiencies) {
    ArtLibrary library;
    std::string error;
    ASSERT_TRUE(library.Load(Assets() / "art", Assets() / "fonts", &error)) << error;
    const auto& colours = library.BoardColours();
    ASSERT_EQ(colours.size(), 6u);

    struct Case {
        VisionDeficiency vision;
        const char* name;
        float least;
    };
    // Distances to the nearest unit: the closest pair (yellow and green for protans) measures 26.9.
    const Case cases[] = {{VisionDeficiency::None, "normal", 58},
                          {VisionDeficiency::Protan, "protan", 27},
                          {VisionDeficiency::Deutan, "deutan", 27},
                          {VisionDeficiency::Tritan, "tritan", 27}};
    for (const auto& c : cases) {
        EXPECT_GE(std::round(SmallestDeltaE(colours, c.vision)), c.least) << c.name;
    }
}

TEST(ArtPalette, SimulationKeepsGreysAndMergesRedWithGreenForRedGreenDeficiency) {
    const ColorF grey{0.5f, 0.5f, 0.5f, 1};
    for (auto vision : {VisionDeficiency::Protan, VisionDeficiency::Deutan, VisionDeficiency::Tritan}) {
        const ColorF seen = SimulateVision(grey, vision);
        EXPECT_NEAR(DeltaE76(ToLab(seen), ToLab(grey)), 0.0f, 1.0f);
    }
    EXPECT_NEAR(DeltaE76(ToLab({0, 0, 0, 1}), ToLab({1, 1, 1, 1})), 100.0f, 0.05f);

    // A classic confusion pair: far apart normally, close for deutans.
    const ColorF pair[] = {{0.8f, 0.3f, 0.1f, 1}, {0.45f, 0.5f, 0.1f, 1}};
    EXPECT_GT(SmallestDeltaE(pair, VisionDeficiency::None), 30.0f);
    EXPECT_LT(SmallestDeltaE(pair, VisionDeficiency::Deutan), 12.0f);
}
