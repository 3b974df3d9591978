/*
 * Feeds hand-made letter quads to the text effects and checks the vertices and colours they leave,
 * then repeats the curve on a mesh from a real label. Letters builds the input, an effect on a
 * UiWorld node rewrites that mesh in place through ModifyMesh, and small helpers read positions,
 * centres and angles back. CircleText and CurvedText leave four vertices a letter, while FontCurve
 * and TextGradientColor leave a triangle list of six, so the quad helpers suit the first two.
 */
#include "UiWorld.h"

#include "forms/CircleText.h"
#include "forms/CurvedText.h"
#include "forms/FontCurve.h"
#include "forms/TextGradientColor.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

using namespace Korvani::Plinthra;
using Engine::Color;
using Engine::GameObject;
using Engine::UiMesh;
using Engine::UiVertex;
using Engine::Vec2;
using Engine::Vec3;
using Plinthra::Test::UiWorld;

namespace {

struct Box {
    float x0, y0, x1, y1;
};

// Letters as a text lays them out: one quad each, top-left, top-right, bottom-right, bottom-left.
UiMesh Letters(const std::vector<Box>& boxes, Color color = {255, 255, 255, 255}) {
    UiMesh mesh;
    for (const Box& b : boxes) {
        // Heights grow upwards but the second texture coordinate grows downwards: the top corners
        // pair y1 with 0, the bottom ones y0 with 1.
        const UiVertex q[4] = {{{b.x0, b.y1, 0}, color, {0, 0}},
                               {{b.x1, b.y1, 0}, color, {1, 0}},
                               {{b.x1, b.y0, 0}, color, {1, 1}},
                               {{b.x0, b.y0, 0}, color, {0, 1}}};
        mesh.AddQuad(q);
    }
    return mesh;
}

// Five letters 20 wide and 30 tall, side by side.
std::vector<Box> FiveLetters() {
    std::vector<Box> boxes;
    for (int i = 0; i < 5; ++i) {
        const auto x = static_cast<float>(i * 20);
        boxes.push_back({x, 0, x + 20, 30});
    }
    return boxes;
}

Vec3 Vertex(const UiMesh& mesh, int i) {
    // at() throws on an index past the mesh, so an effect that drops vertices fails the test
    // instead of reading stray memory.
    return mesh.vertices().at(static_cast<std::size_t>(i)).position;
}

Vec3 QuadCentre(const UiMesh& mesh, int quad) {
    // The midpoint of two opposite corners stays the centre when the quad is turned. It needs four
    // vertices a quad and does not work on a triangle list.
    return (Vertex(mesh, quad * 4) + Vertex(mesh, quad * 4 + 2)) * 0.5f;
}

// Degrees of the quad's top edge from the x axis, counter-clockwise.
float TopEdgeAngle(const UiMesh& mesh, int quad) {
    const Vec3 d = Vertex(mesh, quad * 4 + 1) - Vertex(mesh, quad * 4);
    return std::atan2(d.y, d.x) * 180.0f / std::numbers::pi_v<float>;
}

float Distance(Vec3 a, Vec3 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

template <class Effect> Effect* EffectOn(UiWorld& world) {
    // Anchors and pivot in the middle put the rectangle at x -100 to 100, which the expected lifts
    // and full-rectangle colours below count on.
    GameObject* text = world.Node("Text", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 40});
    return text->AddComponent<Effect>();
}

} // namespace

TEST(CircleText, StandsLettersOnTheCircleTurnedToFollowIt) {
    UiWorld world;
    auto* circle = EffectOn<CircleText>(world);
    circle->radius = 100;
    // Letters centred at x = -40, 0 and 40, at height 15.
    const std::vector<Box> boxes = {{-50, 0, -30, 30}, {-10, 0, 10, 30}, {30, 0, 50, 30}};
    struct Case {
        float spaceCoff;
    };
    for (const Case& c : {Case{1.0f}, Case{0.5f}}) {
        circle->spaceCoff = c.spaceCoff;
        UiMesh mesh = Letters(boxes);
        circle->ModifyMesh(mesh);
        // The circle's top touches the letters' middle height: its centre is a radius below it.
        const Vec3 hub{0, 15 - 100.0f, 0};
        for (int q = 0; q < 3; ++q) {
            const float x = (boxes[static_cast<std::size_t>(q)].x0 + boxes[static_cast<std::size_t>(q)].x1) / 2;
            // With spaceCoff 0.5 the letter at x 40 stands at arc 20, an angle of 20 / 100 = 0.2
            // radians, so its top edge tilts by about -11.5 degrees.
            const float arc = c.spaceCoff * x; // distance along the circle from its top
            const Vec3 centre = QuadCentre(mesh, q);
            EXPECT_NEAR(Distance(centre, hub), 100.0f, 1e-3f) << "letter " << q;
            // The arguments are swapped from the usual y, x, so the angle is counted clockwise
            // from straight up; times the radius it is the arc again.
            EXPECT_NEAR(std::atan2(centre.x - hub.x, centre.y - hub.y) * 100.0f, arc, 1e-3f) << "letter " << q;
            EXPECT_NEAR(TopEdgeAngle(mesh, q), -arc / 100.0f * 180.0f / std::numbers::pi_v<float>, 1e-3f)
                << "letter " << q << " turns with the circle";
            EXPECT_NEAR(Distance(Vertex(mesh, q * 4), Vertex(mesh, q * 4 + 1)), 20.0f, 1e-3f) << "keeps its size";
        }
    }
    // An angle of arc / radius has no value here, so the mesh must come back unchanged, down to
    // exact equality of the vertices.
    circle->radius = 0;
    UiMesh straight = Letters(boxes);
    circle->ModifyMesh(straight);
    EXPECT_EQ(straight.vertices(), Letters(boxes).vertices()) << "radius 0 leaves the text straight";
}

TEST(CurvedText, DropsAndTiltsLettersAwayFromTheMiddleOne) {
    UiWorld world;
    auto* curved = EffectOn<CurvedText>(world);
    UiMesh mesh = Letters(FiveLetters());
    const UiMesh before = mesh;
    curved->ModifyMesh(mesh);
    // A run of ModifyMesh leaves the width of a letter, 20 here, in this field.
    EXPECT_FLOAT_EQ(curved->lenghOfWord, 20.0f);
    for (int c = 0; c < 4; ++c) {
        // Vertices 8 to 11 are the third quad, index 2 of five.
        EXPECT_EQ(Vertex(mesh, 8 + c), Vertex(before, 8 + c)) << "the middle letter stays";
    }
    // Two letters from the middle at 5 degrees each on a 600 arc: the chord is 104.6 across and 9.1 down.
    struct Case {
        int quad;
        Vec2 centre;
    };
    // Each expected centre is the letter's own centre moved onto the middle letter's at x 50, then
    // out by the arc's offset. Letter 0 goes to 10 + 40 - 104 = -54 and 15 - 9 = 6. The offsets
    // are whole numbers: 600 * sin 10 degrees is about 104.19 and must arrive as 104, which the
    // tolerance of 1e-4 enforces.
    for (const Case& c : {Case{0, {10 + 40 - 104, 15 - 9}}, Case{1, {30 + 20 - 52, 15 - 2}},
                          Case{3, {70 - 20 + 52, 15 - 2}}, Case{4, {90 - 40 + 104, 15 - 9}}}) {
        const Vec3 centre = QuadCentre(mesh, c.quad);
        EXPECT_NEAR(centre.x, c.centre.x, 1e-4f) << "letter " << c.quad;
        EXPECT_NEAR(centre.y, c.centre.y, 1e-4f) << "letter " << c.quad;
    }
    // Tilted more the further out.
    const float nearTilt = std::abs(Vertex(mesh, 4).y - Vertex(before, 4).y + 2);
    // Adding the whole drop back, 9 here and 2 for the nearer letter, leaves the height that the
    // tilt alone gave the top-left corner.
    const float farTilt = std::abs(Vertex(mesh, 0).y - Vertex(before, 0).y + 9);
    EXPECT_GT(farTilt, nearTilt);
    EXPECT_GT(nearTilt, 0.0f);

    UiMesh one = Letters({{0, 0, 20, 30}});
    curved->ModifyMesh(one);
    EXPECT_EQ(one.vertices(), Letters({{0, 0, 20, 30}}).vertices()) << "a single letter stays where it is";
}

TEST(FontCurve, LiftsLettersAlongTheTextWidth) {
    UiWorld world;
    auto* curve = EffectOn<FontCurve>(world); // 200 wide, pivot in the middle
    UiMesh mesh = Letters({{-100, 0, -80, 30}, {-10, 0, 10, 30}, {80, 0, 100, 30}});
    curve->ModifyMesh(mesh);
    // A quad becomes top-left, top-right, bottom-right, then bottom-right, bottom-left, top-left,
    // so letter n starts at vertex 6n.
    ASSERT_EQ(mesh.currentVertCount(), 18) << "a triangle list, six vertices a letter";
    struct Case {
        int vertex;
        float y;
    };
    // Rising linearly by 10 from the left edge to the right edge.
    for (const Case& c : {Case{0, 30}, Case{1, 31}, Case{2, 1}, Case{4, 0}, Case{6, 34.5f}, Case{8, 5.5f}, Case{12, 39},
                          Case{13, 40}, Case{14, 10}}) {
        // Vertex 6 is the second letter's top-left at x -10: (-10 + 100) / 200 = 0.45 of the way,
        // a lift of 4.5 and a height of 34.5.
        EXPECT_NEAR(Vertex(mesh, c.vertex).y, c.y, 1e-4f) << "vertex " << c.vertex;
    }
    // The curve follows the rectangle's width.
    Engine::RectOf(curve->gameObject())->SetSize({400, 40});
    curve->curveMultiplier = 2;
    // A box without width gives its corners one x, so one vertex is enough to check. At 200 it
    // lies on the right edge of the widened rectangle, where the lift is 10, doubled by the
    // multiplier.
    UiMesh wide = Letters({{200, 0, 200, 30}});
    curve->ModifyMesh(wide);
    EXPECT_NEAR(Vertex(wide, 0).y, 30 + 2 * 10.0f, 1e-4f);
    // A curve set after creation, as a template sets it, is fitted too.
    curve->curve = Engine::AnimationCurve::Linear(0, 0, 1, 8);
    curve->curveMultiplier = 1;
    UiMesh refitted = Letters({{0, 0, 0, 30}});
    curve->ModifyMesh(refitted);
    // The rectangle is still 400 wide, so x 0 is half way and the line from 0 to 8 gives 4. The
    // curve used before would give 35 here.
    EXPECT_NEAR(Vertex(refitted, 0).y, 30 + 4.0f, 1e-4f) << "half way across";
}

TEST(TextGradientColor, ColoursEveryVertexByModeDirectionAndBlend) {
    using namespace TextFX;
    const Color white{255, 255, 255, 255};
    const Color black{0, 0, 0, 255};
    const Color red{255, 0, 0, 255};
    struct Case {
        const char* name;
        GradientMode mode;
        GradientDirection direction;
        ColorMode blend;
        // True scales the gradient's alpha by the text's own: 255 with 128 gives 128. False takes
        // the gradient's 255 and drops the text's.
        bool useGraphicAlpha;
        Color text;
        std::vector<Box> letters;
        std::vector<Color> colours; // per vertex of the triangle list
    };
    const Box letter{0, 0, 20, 30};
    const Color half{255, 255, 255, 128};
    // Mid grey shows additive clamping: 128 + 255 stops at 255 under the white end, and 128 + 0
    // stays 128 under the black end.
    const Color grey{128, 128, 128, 255};
    // The gradient is fitted to the letter in Local mode, to the span of the letters in
    // GlobalTextArea and to the node's rectangle in GlobalFullRect. With letters over x 0 to 100,
    // x 20 gives 0.8 * 255 = 204 and x 80 gives 51. In the rectangle from -100 to 100, x 0 gives
    // 127.5, rounded to the even 128, and x 20 gives 0.4 * 255 = 102.
    const std::vector<Case> cases = {
        {"local vertical: white top, black bottom",
         GradientMode::Local,
         GradientDirection::Vertical,
         ColorMode::Override,
         true,
         white,
         {letter},
         {white, white, black, black, black, white}},
        {"local horizontal: white left, black right",
         GradientMode::Local,
         GradientDirection::Horizontal,
         ColorMode::Override,
         true,
         white,
         {letter},
         {white, black, black, black, white, white}},
        {"multiply on red",
         GradientMode::Local,
         GradientDirection::Vertical,
         ColorMode::Multiply,
         true,
         red,
         {letter},
         {red, red, black, black, black, red}},
        {"additive on grey",
         GradientMode::Local,
         GradientDirection::Vertical,
         ColorMode::Additive,
         true,
         grey,
         {letter},
         {white, white, grey, grey, grey, white}},
        {"half-transparent text stays so",
         GradientMode::Local,
         GradientDirection::Vertical,
         ColorMode::Override,
         true,
         half,
         {letter},
         {half, half, {0, 0, 0, 128}, {0, 0, 0, 128}, {0, 0, 0, 128}, half}},
        {"gradient alpha alone",
         GradientMode::Local,
         GradientDirection::Vertical,
         ColorMode::Override,
         false,
         half,
         {letter},
         {white, white, black, black, black, white}},
        {"across the text area",
         GradientMode::GlobalTextArea,
         GradientDirection::Horizontal,
         ColorMode::Override,
         true,
         white,
         {{0, 0, 20, 30}, {80, 0, 100, 30}},
         {white,
          {204, 204, 204, 255},
          {204, 204, 204, 255},
          {204, 204, 204, 255},
          white,
          white,
          {51, 51, 51, 255},
          black,
          black,
          black,
          {51, 51, 51, 255},
          {51, 51, 51, 255}}},
        {"across the full rectangle, halves to even",
         GradientMode::GlobalFullRect,
         GradientDirection::Horizontal,
         ColorMode::Override,
         true,
         white,
         {letter},
         {{128, 128, 128, 255},
          {102, 102, 102, 255},
          {102, 102, 102, 255},
          {102, 102, 102, 255},
          {128, 128, 128, 255},
          {128, 128, 128, 255}}},
    };
    UiWorld world;
    auto* gradient = EffectOn<TextGradientColor>(world); // 200 wide, from -100 to 100
    for (const Case& c : cases) {
        // One component serves all the cases, so the four settings are written anew each time; one
        // left out would carry over from the case before.
        gradient->SetGradientMode(c.mode);
        gradient->SetGradientDirection(c.direction);
        gradient->SetColorMode(c.blend);
        gradient->SetUseGraphicAlpha(c.useGraphicAlpha);
        UiMesh mesh = Letters(c.letters, c.text);
        gradient->ModifyMesh(mesh);
        // The sizes must agree before the loop indexes both lists by the same j.
        ASSERT_EQ(mesh.vertices().size(), c.colours.size()) << c.name;
        for (std::size_t j = 0; j < c.colours.size(); ++j) {
            const Color got = mesh.vertices()[j].color;
            const Color want = c.colours[j];
            EXPECT_TRUE(got == want) << c.name << ", vertex " << j << ": " << int(got.r) << "," << int(got.g) << ","
                                     << int(got.b) << "," << int(got.a);
        }
    }
    gradient->SetEnabled(false);
    UiMesh untouched = Letters({letter});
    gradient->ModifyMesh(untouched);
    // Four vertices instead of six show that the mesh was not even turned into triangles.
    EXPECT_EQ(untouched.currentVertCount(), 4) << "an inactive effect does nothing";
}

TEST(LabelGlyphMesh, GivesOneQuadPerVisibleLetterThatTheEffectsBend) {
    UiWorld world;
    GameObject* text = world.Node("Title", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 80});
    auto* label = text->AddComponent<Engine::Label>();
    label->fontSize = 40;
    label->text = "PLIN THRA";
    UiMesh straight;
    // PopulateMesh gives the label's own glyph quads, which serve below as the straight reference.
    ASSERT_TRUE(label->PopulateMesh(straight));
    ASSERT_EQ(straight.currentVertCount(), 8 * 4) << "the space has no quad";
    for (int q = 1; q < 8; ++q) {
        EXPECT_GT(QuadCentre(straight, q).x, QuadCentre(straight, q - 1).x) << "left to right";
        EXPECT_FLOAT_EQ(QuadCentre(straight, q).y, QuadCentre(straight, 0).y) << "on one line";
    }
    const float left = Vertex(straight, 0).x;
    const float right = Vertex(straight, 7 * 4 + 1).x;
    EXPECT_NEAR((left + right) / 2, 0.0f, 3.0f) << "centred in the rectangle";

    auto* curved = text->AddComponent<CurvedText>();
    UiMesh bent;
    // BuildMesh takes the label's glyphs through the effects on the node, so the curve added above
    // shows here.
    ASSERT_TRUE(label->BuildMesh(bent));
    // Eight letters: the fourth (index 3) is the middle one.
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(Vertex(bent, 12 + c), Vertex(straight, 12 + c));
    }
    EXPECT_LT(QuadCentre(bent, 0).y, QuadCentre(bent, 2).y);
    EXPECT_LT(QuadCentre(bent, 7).y, QuadCentre(bent, 5).y);
    // With index 3 in the middle, letters 1 and 5 must drop equally; letter 7 is four places out
    // and has no counterpart on the left.
    EXPECT_NEAR(QuadCentre(bent, 1).y, QuadCentre(bent, 5).y, 1e-4f) << "two letters out on both sides";

    curved->SetEnabled(false);
    UiMesh again;
    ASSERT_TRUE(label->BuildMesh(again));
    // The equality is exact: the earlier bend must leave nothing behind in the label.
    EXPECT_EQ(again.vertices(), straight.vertices()) << "a disabled effect leaves the text";
}
