// What a screenshot of the board shows, read back from its PNG file: its size, whether it holds more than a
// flat fill, and the board colour that covers the disc of each plain bubble at its place on the screen.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Plinthra::Test {

class BoardHarness;

struct BoardPicture {
    bool readable = false;
    int width = 0;
    int height = 0;
    // Colours of a coarse grid of samples that differ clearly from one another.
    int distinctColours = 0;
    // Plain bubbles whose disc lies wholly on the screen, and what their discs showed.
    int bubblesSeen = 0;
    std::vector<std::string> mismatches; // "(row, col) red shows blue"
};

// Reads `png` and looks at each plain bubble of `board`'s grid where the board's camera puts it.
[[nodiscard]] BoardPicture ReadBoardPicture(const BoardHarness& board, const std::filesystem::path& png);

// The board colour (1 red, 2 yellow, 3 blue, 4 green, 5 purple, 6 orange) whose hue most of the clearly
// coloured pixels of a disc show; 0 when too few are coloured or no colour holds most of them.
[[nodiscard]] int BoardColourOfDisc(const std::vector<std::uint32_t>& rgba, int width, int height, float cx, float cy,
                                    float radius);

} // namespace Plinthra::Test
