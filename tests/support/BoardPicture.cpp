/*
 * Checks a screenshot against the live board. ReadBoardPicture decodes the PNG, projects each
 * plain coloured bubble of the grid to screen pixels and hands its inner disc to
 * BoardColourOfDisc. That function turns pixels into hues, lets each vote for the nearest palette
 * hue and returns a winner only with a clear majority. Bubble positions come from the board and
 * camera as they are at the call, not from the image, so call it before the game steps on from the
 * frame that was captured.
 */
#include "support/BoardPicture.h"

#include "board/Bubble.h"
#include "board/BubbleTypes.h"
#include "board/GameLogic.h"
#include "platform/art/ArtPng.h"
#include "platform/render/Camera.h"
#include "support/BoardHarness.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <set>
#include <tuple>

namespace KP = Korvani::Plinthra;

namespace Plinthra::Test {
namespace {

// The board palette's hues in degrees, by colour number (index 0 unused).
constexpr std::array<float, 7> kHues = {0.0f, 350.0f, 56.0f, 206.0f, 129.0f, 256.0f, 31.0f};
// Runs parallel to kHues: both are indexed by colour number, so a colour added to one needs its
// entry in the other.
constexpr std::array<const char*, 7> kNames = {"none", "red", "yellow", "blue", "green", "purple", "orange"};

struct Hsv {
    float h = 0.0f;
    float s = 0.0f;
    float v = 0.0f;
};

// Reads three bytes in the order red, green, blue and gives the hue in [0, 360). A grey pixel has
// no hue and keeps h = 0, which looks like red, so callers must check the saturation first.
Hsv ToHsv(const std::uint8_t* p) {
    const float r = p[0] / 255.0f;
    const float g = p[1] / 255.0f;
    const float b = p[2] / 255.0f;
    const float max = std::max({r, g, b});
    const float min = std::min({r, g, b});
    const float d = max - min;
    Hsv out;
    out.v = max;
    out.s = max > 0.0f ? d / max : 0.0f;
    if (d <= 0.0f) {
        return out;
    }
    if (max == r) {
        out.h = 60.0f * std::fmod((g - b) / d, 6.0f);
    } else if (max == g) {
        out.h = 60.0f * ((b - r) / d + 2.0f);
    } else {
        out.h = 60.0f * ((r - g) / d + 4.0f);
    }
    // The red branch goes negative when blue exceeds green: (255, 0, 128) gives about -30, which
    // becomes 330.
    if (out.h < 0.0f) {
        out.h += 360.0f;
    }
    return out;
}

// Measures distance around the colour circle, so hue 5 is 15 degrees from red's 350, not 345. Hue
// 90 is 34 from yellow and 39 from green, both beyond the limit of 20, and gives 0.
int NearestColour(float hue) {
    int best = 0;
    float bestDistance = 361.0f;
    for (int c = 1; c < static_cast<int>(kHues.size()); ++c) {
        float d = std::fabs(hue - kHues[static_cast<std::size_t>(c)]);
        d = std::min(d, 360.0f - d);
        if (d < bestDistance) {
            bestDistance = d;
            best = c;
        }
    }
    // Far from every board hue: the sky or a highlight, not a bubble's body.
    return bestDistance <= 20.0f ? best : 0;
}

const char* NameOf(int colour) {
    return colour >= 0 && colour < static_cast<int>(kNames.size()) ? kNames[static_cast<std::size_t>(colour)] : "?";
}

} // namespace

// Pixels outside the image are left out altogether, so a disc that is partly cut off is judged by
// the part that remains.
int BoardColourOfDisc(const std::vector<std::uint32_t>& rgba, int width, int height, float cx, float cy, float radius) {
    std::array<int, 7> votes{};
    int samples = 0;
    const int r = static_cast<int>(std::ceil(radius));
    for (int dy = -r; dy <= r; ++dy) {
        for (int dx = -r; dx <= r; ++dx) {
            if (static_cast<float>(dx * dx + dy * dy) > radius * radius) {
                continue;
            }
            const int x = static_cast<int>(std::lround(cx)) + dx;
            const int y = static_cast<int>(std::lround(cy)) + dy;
            if (x < 0 || y < 0 || x >= width || y >= height) {
                continue;
            }
            // Counted before the saturation test, so washed-out pixels still weigh against a
            // majority in the end.
            ++samples;
            const auto* p = reinterpret_cast<const std::uint8_t*>(&rgba[static_cast<std::size_t>(y) * width + x]);
            const Hsv hsv = ToHsv(p);
            // The white mark, the gloss and the dark rim say nothing about the colour.
            if (hsv.s < 0.35f || hsv.v < 0.3f) {
                continue;
            }
            ++votes[static_cast<std::size_t>(NearestColour(hsv.h))];
        }
    }
    // Slot 0 holds votes for no board colour and cannot win. The winner needs more than half of
    // all sampled pixels: with 100 samples, 51 votes are enough and 50 give 0.
    const auto best = std::max_element(votes.begin() + 1, votes.end());
    return samples > 0 && *best * 2 > samples ? static_cast<int>(best - votes.begin()) : 0;
}

BoardPicture ReadBoardPicture(const BoardHarness& board, const std::filesystem::path& png) {
    BoardPicture picture;
    const auto image = Engine::ReadPng(png);
    if (!image) {
        return picture;
    }
    picture.readable = true;
    picture.width = image->width;
    picture.height = image->height;

    // Dividing by 32 leaves 8 steps per channel, so 200 and 210 both land in step 6 and slight
    // shading adds few extra colours. A flat fill yields exactly one entry.
    std::set<std::tuple<int, int, int>> colours;
    for (int y = 4; y < image->height; y += 24) {
        for (int x = 4; x < image->width; x += 24) {
            const std::uint8_t* p = image->Pixel(x, y);
            colours.emplace(p[0] / 32, p[1] / 32, p[2] / 32);
        }
    }
    picture.distinctColours = static_cast<int>(colours.size());

    // The view the canvases draw with: the scene's camera, or the default framing without one.
    const Engine::Camera* camera = Engine::Camera::main();
    const Engine::CameraView view = camera != nullptr ? camera->view() : Engine::CameraView::Default();
    KP::GameLogic& logic = board.logic();
    const auto& rows = logic.BubbleInfo();
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        for (int col = 0; col < KP::GameLogic::GetColNum(row); ++col) {
            const KP::Bubble* bubble = logic.GetBubble(row, col);
            if (bubble == nullptr || bubble->BubbleType() != KP::BubbleTypes::BUBBLE || bubble->Color() < 1 ||
                bubble->Color() > 6) {
                continue;
            }
            const Engine::Vec3 world = bubble->WorldPosition();
            const Engine::Vec2 at = view.WorldToScreen(world);
            // The disc's pixel radius comes from projecting a second point one bubble radius to
            // the side, so it follows the camera's scale.
            const Engine::Vec2 edge = view.WorldToScreen({world.x + logic.BubbleWorldRadius(), world.y, world.z});
            const float radius = std::fabs(edge.x - at.x);
            if (radius < 4.0f || at.x - radius < 0.0f || at.y - radius < 0.0f ||
                at.x + radius > static_cast<float>(image->width) || at.y + radius > static_cast<float>(image->height)) {
                continue;
            }
            // Counted before the verdict, so that a caller can tell an empty mismatch list with
            // bubbles checked from one where no bubble was looked at.
            ++picture.bubblesSeen;
            // Only the inner 60 percent is sampled, which keeps the rim and neighbouring bubbles
            // out of the vote.
            const int shown = BoardColourOfDisc(image->rgba, image->width, image->height, at.x, at.y, radius * 0.6f);
            if (shown != bubble->Color()) {
                picture.mismatches.push_back("(" + std::to_string(row) + ", " + std::to_string(col) + ") " +
                                             NameOf(bubble->Color()) + " shows " + NameOf(shown));
            }
        }
    }
    return picture;
}

} // namespace Plinthra::Test
