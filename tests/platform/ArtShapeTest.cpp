/*
 * Checks shapes and the canvas by measuring what they paint rather than by comparing pictures. A
 * shape is filled in opaque white, the alpha of the pixels is summed, and the sum is compared with
 * an area worked out by geometry. The canvas tests use the same sum to show that blurring and
 * shrinking keep the total coverage.
 */
#include "platform/art/ArtShape.h"
#include "platform/art/ArtCanvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

using namespace Engine;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Sum of pixel coverage over a canvas: the area the anti-aliased shape paints.
float PaintedArea(const ArtShape& shape, int size = 128) {
    ArtCanvas canvas(size, size);
    // With opaque white, the alpha of a pixel equals its coverage. The shape must lie within the
    // canvas, since parts outside add nothing to the sum.
    canvas.Fill(shape, ColorF{1, 1, 1, 1});
    float area = 0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            area += canvas.At(x, y).a;
        }
    }
    return area;
}

// Adds the cross product of each edge, with j trailing i and starting at the last vertex to close
// the outline. The sum is twice the signed area, so abs makes the winding irrelevant.
float ShoelaceArea(const std::vector<Vec2>& p) {
    float twice = 0;
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
        twice += p[j].x * p[i].y - p[i].x * p[j].y;
    }
    return std::abs(twice) / 2;
}

struct AreaCase {
    std::string name;
    ArtShape shape;
    float expected;
};

} // namespace

TEST(ArtShape, PaintedAreaMatchesTheGeometryAtAnySize) {
    const Vec2 c{64.3f, 63.7f};
    std::vector<Vec2> star;
    // Ten vertices, 36 degrees apart from the top, alternate between radius 40 and 40*0.5 = 20,
    // giving the outline expected of Star with five points.
    for (int i = 0; i < 10; ++i) {
        const float r = i % 2 == 0 ? 40.0f : 20.0f;
        const float a = -kPi / 2 + static_cast<float>(i) * kPi / 5;
        star.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    // Growing rounds the corners: 40 by 20 grown by 5 gains side strips of 600 and four quarter
    // circles of 78.5 together. A ring straddles the original edge, so radius 30 and width 6 cover
    // 27 to 33.
    const AreaCase cases[] = {
        {"small circle", ArtShape::Circle(c, 3.2f), kPi * 3.2f * 3.2f},
        {"large circle", ArtShape::Circle(c, 47.5f), kPi * 47.5f * 47.5f},
        {"ellipse", ArtShape::Ellipse(c, {40, 18}, 30), kPi * 40 * 18},
        {"turned box", ArtShape::Box(c, {60, 30}, 0, 20), 60 * 30},
        {"star", ArtShape::Star(c, 40, 0.5f, 5), ShoelaceArea(star)},
        {"grown box", ArtShape::Box(c, {40, 20}).Grown(5), 40 * 20 + 2 * 5 * (40 + 20) + kPi * 25},
        {"ring", ArtShape::Circle(c, 30).Ring(6), kPi * (33 * 33 - 27 * 27)},
        {"moved circle", ArtShape::Circle({20, 20}, 10).Moved({40, 40}), kPi * 100},
    };
    for (const auto& test : cases) {
        EXPECT_NEAR(PaintedArea(test.shape), test.expected, test.expected * 0.006f + 0.5f) << test.name;
    }
}

TEST(ArtShape, RoundedBoxLosesTheCornersOfItsRadius) {
    // Each corner of radius r gives up r^2 - quarter of pi r^2.
    const float r = 8;
    // Each corner loses 64 - 50.3 = 13.7, about 55 in all. The tolerance is about 7, so a box with
    // square corners would fail.
    const float expected = 60 * 30 - 4 * (r * r - kPi * r * r / 4);
    EXPECT_NEAR(PaintedArea(ArtShape::Box({64, 64}, {60, 30}, r)), expected, expected * 0.004f);
}

TEST(ArtShape, EdgeCoverageIsTheShareOfThePixelInside) {
    // A box whose right edge lies at x = 10.3: the pixel [10, 11) is 30 % inside.
    const ArtShape box = ArtShape::Box({10.3f - 50.15f, 8}, {100.3f, 100});
    ArtCanvas canvas(16, 16);
    // The box reaches well past the canvas at the left, top and bottom, so only its right edge
    // influences these pixels.
    canvas.Fill(box, ColorF{1, 1, 1, 1});
    EXPECT_FLOAT_EQ(canvas.At(9, 8).a, 1.0f);
    EXPECT_NEAR(canvas.At(10, 8).a, 0.3f, 1e-4f);
    EXPECT_FLOAT_EQ(canvas.At(11, 8).a, 0.0f);
}

TEST(ArtShape, UnionAndIntersectionShareTheOverlap) {
    const ArtShape a = ArtShape::Circle({54, 64}, 30);
    const ArtShape b = ArtShape::Circle({78, 64}, 30);
    const float both = PaintedArea(ArtShape::Intersection({a, b}));
    const float either = PaintedArea(ArtShape::Union({a, b}));
    const float cut = PaintedArea(a.Minus(b));
    // Guards against an empty overlap, with which the sums below could hold without testing
    // anything.
    EXPECT_GT(both, 100.0f);
    EXPECT_NEAR(either + both, PaintedArea(a) + PaintedArea(b), 2.0f);
    EXPECT_NEAR(cut + both, PaintedArea(a), 2.0f);
}

TEST(ArtCanvas, PremultipliedLayersAndBlurKeepColourAndCoverage) {
    ArtCanvas canvas(40, 40);
    canvas.Fill(ArtShape::Box({20, 20}, {10, 10}), ColorF{1, 0, 0, 1}, 1.0f, 0.5f);
    const float before = [&] {
        float sum = 0;
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 40; ++x) {
                sum += canvas.At(x, y).a;
            }
        }
        return sum;
    }();
    for (int pass = 0; pass < 3; ++pass) {
        canvas.BoxBlur(2);
    }
    float after = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            after += canvas.At(x, y).a;
        }
    }
    EXPECT_NEAR(after, before, 0.01f); // a blur spreads coverage, never adds or loses it
    // Straight colour stays pure red wherever the soft edge reaches: no dark halo.
    const ArtImage image = canvas.ToImage();
    const std::uint8_t* edge = image.Pixel(13, 20);
    // The colour of a fully transparent pixel means nothing, so there must be some coverage before
    // red and green are judged.
    ASSERT_GT(edge[3], 0);
    EXPECT_GE(edge[0], 254);
    EXPECT_LE(edge[1], 1);
}

TEST(ArtCanvas, ShrinkingAveragesTheArea) {
    ArtCanvas canvas(64, 64);
    canvas.Fill(ArtShape::Box({32, 32}, {32, 64}), ColorF{1, 1, 1, 1});
    const ArtCanvas small = canvas.Resized(6, 6);
    float total = 0;
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) {
            total += small.At(x, y).a;
        }
    }
    EXPECT_NEAR(total, 18.0f, 1e-3f); // half of 36 pixels, as in the original
    // Each output pixel spans 10.67 source pixels; the second one is half inside the lit band [16, 48).
    EXPECT_NEAR(small.At(0, 3).a, 0.0f, 1e-4f);
    // This pixel spans 10.67 to 21.33, of which 16 to 21.33 is lit: 5.33 of 10.67.
    EXPECT_NEAR(small.At(1, 3).a, 0.5f, 1e-3f);
    EXPECT_NEAR(small.At(2, 3).a, 1.0f, 1e-4f);
}
