/*
 * Loads a catalogue of sprites whose pictures are JSON recipes, draws them, and checks the pixels,
 * the failure messages and the textures. Load takes the art folder and a fonts folder, DrawAll
 * then renders the entries at one scale, and Image or GetTexture hands out the result by key. One
 * test uses the assets on disk; the rest write their own files into a temporary folder owned by
 * the fixture, which also gathers art errors from the log.
 */
#include "platform/art/ArtLibrary.h"
#include "platform/core/Log.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace Engine;
namespace fs = std::filesystem;

namespace {

// Resolved against the working directory, so the tests must be started from the folder that holds
// assets.
fs::path Assets() {
    return fs::current_path() / "assets";
}

// Counts pixels whose alpha byte is not zero. A faint edge pixel counts as much as a solid one, so
// the result can exceed the painted area.
int InkPixels(const ArtImage& image) {
    int ink = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            ink += image.Pixel(x, y)[3] > 0 ? 1 : 0;
        }
    }
    return ink;
}

// An art folder of its own, written by the test.
class ArtFolder : public testing::Test {
protected:
    // The test's name keeps the tests of this fixture apart. Removing the folder first clears what
    // an interrupted run may have left, so no stale recipe is read.
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("plinthra-art-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        // The callback captures this, so TearDown must end the subscription before the fixture is
        // destroyed. Messages below Error level, or of another category, are not stored.
        token = Log::Subscribe([this](LogLevel level, std::string_view category, std::string_view text) {
            if (level == LogLevel::Error && category == "art") {
                errors.emplace_back(text);
            }
        });
    }
    void TearDown() override {
        Log::Unsubscribe(token);
        fs::remove_all(folder);
    }
    // The temporary stream closes at the end of the statement, so the text is written out before a
    // following Load. A file of that name is replaced, which lets a loop rewrite its catalogue.
    void Write(const std::string& name, const std::string& text) { std::ofstream(folder / name) << text; }

    fs::path folder;
    int token = 0;
    std::vector<std::string> errors;
};

const char* const kDot = R"({"layers": [{"op": "fill", "shape": {"circle": {"r": "W/2-1"}}, "fill": "#FF0000"}]})";

} // namespace

TEST(ArtLibraryShipped, EverySpriteDrawsAtItsSizeForEachScale) {
    ArtLibrary library;
    std::string error;
    ASSERT_TRUE(library.Load(Assets() / "art", Assets() / "fonts", &error)) << error;
    for (const char* key : {"bubble_1", "bubble_6", "button_green_pressed", "dialog_panel", "star_empty", "gem",
                            "heart", "shots_badge", "mask_dim", "ribbon_red", "frame_ring", "counter_bar"}) {
        EXPECT_NE(library.Find(key), nullptr) << key;
    }
    for (const float scale : {1.0f, 0.75f}) {
        // The text after << is evaluated only when the assertion fails, so front() is not called
        // on an empty list.
        ASSERT_EQ(library.DrawAll(scale), 0) << library.Failures().front();
        for (const auto& entry : library.Entries()) {
            const ArtImage* image = library.Image(entry.key);
            ASSERT_NE(image, nullptr) << entry.key;
            EXPECT_EQ(image->width, ArtPixels(entry.width, scale)) << entry.key;
            EXPECT_EQ(image->height, ArtPixels(entry.height, scale)) << entry.key;
            EXPECT_GT(InkPixels(*image), image->width * image->height / 8) << entry.key << " is nearly empty";
        }
    }
    // A bubble fills its cell, with one soft pixel at the rim and a solid middle.
    const ArtImage* bubble = library.Image("bubble_3");
    // The pointer was fetched after the last DrawAll, so these are pixels of the 0.75 drawing.
    EXPECT_EQ(bubble->Pixel(bubble->width / 2, bubble->height / 2)[3], 255);
    EXPECT_EQ(bubble->Pixel(0, 0)[3], 0);
}

// Each bad layer follows a valid circle, which is why the message must say layers[1]. Load accepts
// such a recipe; the error appears in DrawAll, which returns the number of failed sprites and
// carries on with the others.
TEST_F(ArtFolder, ABrokenRecipeNamesItselfAndTheOthersStillDraw) {
    struct Case {
        std::string layer;
        std::string reason;
    };
    // The broken sprite is 20 by 12, so H-H gives the zero divisor and H*5*62 asks for text of
    // size 3720. The last case names a good sprite, dot, and fails only by the width it asks for.
    const Case cases[] = {
        {R"({"op": "paint"})", "unknown op \"paint\""},
        {R"({"op": "fill", "shape": "blob", "fill": "#FFF"})", "no shape named \"blob\""},
        {R"({"op": "fill", "shape": {"circle": {"r": 4}}, "fill": "$tone"})", "unknown parameter \"$tone\""},
        {R"({"op": "fill", "shape": {"circle": {"r": 4}}, "fill": "#12345"})", "not a colour"},
        {R"({"op": "fill", "shape": {"circle": {"r": "W/(H-H)*1"}}, "fill": "#FFF"})", "division by zero"},
        {R"({"op": "fill", "shape": {"circle": {"r": "radius"}}, "fill": "#FFF"})", "unknown name \"radius\""},
        {R"({"op": "fill", "shape": {"triangle": {}}, "fill": "#FFF"})", "unknown shape kind"},
        {R"({"op": "sprite", "key": "broken", "size": [8, 8]})", "contains itself"},
        {R"({"op": "text", "text": "", "size": 12})", "empty text"},
        // Sizes that would each make one huge allocation.
        {R"({"op": "text", "text": "A", "size": "H*5*62"})", "a text size"},
        {R"({"op": "text", "text": "A", "size": 8, "outline": {"width": 1e9, "color": "#000"}})", "an outline"},
        {R"({"op": "text", "text": "A", "size": 8, "shadow": {"blur": 1e9}})", "a blur"},
        {R"({"op": "fill", "shape": {"circle": {"r": 3}}, "fill": "#FFF", "outline": {"width": 1e12, "color": "#000"}})",
         "an outline"},
        {R"({"op": "emoji", "glyph": "A", "size": 1e9})", "an emoji size"},
        {R"({"op": "sprite", "key": "dot", "size": [1e9, 8]})", "a sprite width"},
    };
    for (const auto& c : cases) {
        // The subscription lasts for the whole test, so the previous case's message must go before
        // exactly one is expected below.
        errors.clear();
        Write("dot.json", kDot);
        Write("broken.json",
              std::string(R"({"layers": [{"op": "fill", "shape": {"circle": {"r": 3}}, "fill": "#FFF"}, )") + c.layer +
                  "]}");
        Write("catalogue.json", R"({"sprites": [{"key": "dot", "recipe": "dot", "size": [10, 10]},
                                               {"key": "broken", "recipe": "broken", "size": [20, 12]}]})");
        ArtLibrary library;
        ASSERT_TRUE(library.Load(folder, Assets() / "fonts"));
        EXPECT_EQ(library.DrawAll(1), 1) << c.layer;
        ASSERT_EQ(library.Failures().size(), 1u);
        const std::string& message = library.Failures().front();
        EXPECT_NE(message.find("recipe \"broken\""), std::string::npos) << message;
        EXPECT_NE(message.find("sprite \"broken\""), std::string::npos) << message;
        EXPECT_NE(message.find("layers[1]"), std::string::npos) << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        ASSERT_EQ(errors.size(), 1u) << c.layer;
        EXPECT_EQ(errors.front(), message);
        // The failed sprite keeps its size, transparent; the good one is drawn.
        const ArtImage* broken = library.Image("broken");
        ASSERT_NE(broken, nullptr);
        EXPECT_EQ(broken->width, 20);
        EXPECT_EQ(broken->height, 12);
        // The valid first layer would have left ink here; zero shows that a failure discards the
        // whole drawing, not just the bad layer.
        EXPECT_EQ(InkPixels(*broken), 0);
        // The radius is 10/2-1 = 4, an area of about 50.3, and partly covered edge pixels count in
        // full, so a drawn dot exceeds 50.
        EXPECT_GT(InkPixels(*library.Image("dot")), 50);
    }
}

TEST_F(ArtFolder, ABadCatalogueLoadsNothing) {
    struct Case {
        std::string catalogue;
        std::string reason;
    };
    const Case cases[] = {
        {"{not json", "not valid JSON"},
        {R"({"sprites": [{"key": "a", "recipe": "../dot", "size": [4, 4]}]})", "not a plain name"},
        {R"({"sprites": [{"key": "a", "recipe": "missing", "size": [4, 4]}]})", "cannot open"},
        {R"({"sprites": [{"key": "a", "recipe": "dot", "size": [0, 4]}]})", "needs a \"size\""},
        {R"({"sprites": [{"key": "a", "recipe": "dot", "size": [4, 4]}, {"key": "a", "recipe": "dot", "size": [4, 4]}]})",
         "catalogued twice"},
        {R"({"palette": {"red": "#D53B55"}, "boardColours": ["red", "pink"], "sprites": []})", "not in the palette"},
    };
    // This recipe is valid and present in every case, so a refusal comes from the catalogue alone.
    Write("dot.json", kDot);
    for (const auto& c : cases) {
        Write("catalogue.json", c.catalogue);
        ArtLibrary library;
        std::string error;
        EXPECT_FALSE(library.Load(folder, Assets() / "fonts", &error)) << c.catalogue;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        // Holds for the repeated key too, where the first entry is valid by itself: a failed Load
        // leaves no partial catalogue.
        EXPECT_TRUE(library.Entries().empty());
        EXPECT_EQ(library.Image("a"), nullptr);
    }
}

TEST_F(ArtFolder, TextAndEmojiLayersDrawWithOutlineAndShadow) {
    Write("label.json", R"({"params": {"word": "GO"}, "layers": [
        {"op": "text", "text": "$word", "size": 30, "fill": {"top": "#FFFFFF", "bottom": "#FFFF00"},
         "outline": {"width": 3, "color": "#0000FF"}, "shadow": {"offset": [0, 3], "blur": 4, "alpha": 0.6}}]})");
    Write("cat.json", R"({"layers": [{"op": "emoji", "glyph": "🐱", "size": "W*0.5"}]})");
    Write("catalogue.json", R"({"sprites": [{"key": "go", "recipe": "label", "size": [80, 50]},
                                           {"key": "cat", "recipe": "cat", "size": [64, 64]}]})");
    ArtLibrary library;
    ASSERT_TRUE(library.Load(folder, Assets() / "fonts"));
    ASSERT_EQ(library.DrawAll(1), 0) << library.Failures().front();

    const ArtImage& go = *library.Image("go");
    // The shadow alone reaches at most about 0.6*255 = 153 alpha, so the limit of 200 keeps it out
    // of both counts. The light count ignores the blue byte because the gradient runs from white
    // to yellow.
    int blue = 0;
    int light = 0;
    for (int y = 0; y < go.height; ++y) {
        for (int x = 0; x < go.width; ++x) {
            const std::uint8_t* p = go.Pixel(x, y);
            blue += (p[3] > 200 && p[2] > 200 && p[0] < 60) ? 1 : 0;
            light += (p[3] > 200 && p[0] > 200 && p[1] > 200) ? 1 : 0;
        }
    }
    EXPECT_GT(blue, 40);  // the outline around the letters
    EXPECT_GT(light, 40); // the gradient fill inside it
    // The word is centred on its ink: the middle is inside the letters, the corners are clear.
    EXPECT_EQ(go.Pixel(0, 0)[3], 0);
    EXPECT_EQ(go.Pixel(go.width - 1, 0)[3], 0);

    // The emoji is trimmed and scaled to fit half the sprite, in colour, centred.
    const ArtImage& cat = *library.Image("cat");
    // The start values are reversed so that the first inked pixel sets both. If nothing is drawn,
    // the width below becomes -1-64+1 = -64 and the test fails.
    int minX = cat.width;
    int maxX = -1;
    int coloured = 0;
    for (int y = 0; y < cat.height; ++y) {
        for (int x = 0; x < cat.width; ++x) {
            const std::uint8_t* p = cat.Pixel(x, y);
            if (p[3] > 0) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
            }
            coloured += (p[3] > 200 && p[0] > p[2] + 60) ? 1 : 0; // the cat's orange fur
        }
    }
    // W*0.5 is 32 pixels, which centred in 64 are columns 16 to 47. The limits allow one more
    // pixel on each side, and a width up to two short.
    EXPECT_GE(minX, 15);
    EXPECT_LE(maxX, 48);
    EXPECT_GE(maxX - minX + 1, 30);
    EXPECT_GT(coloured, 100);
}

TEST_F(ArtFolder, SpritesBecomeTexturesOfTheRendererAtTheirDrawnSize) {
    Write("dot.json", kDot);
    Write("catalogue.json", R"({"sprites": [{"key": "dot", "recipe": "dot", "size": [10, 12]}]})");
    ArtLibrary library;
    ASSERT_TRUE(library.Load(folder, Assets() / "fonts"));
    std::string error;
    auto renderer = Renderer::Create(RendererOptions{}, &error);
    ASSERT_NE(renderer, nullptr) << error;
    library.DrawAll(2);
    auto texture = library.GetTexture("dot", *renderer);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Width(), 20);
    EXPECT_EQ(texture->Height(), 24);
    EXPECT_EQ(library.GetTexture("dot", *renderer), texture); // made once per drawing
    EXPECT_EQ(library.GetTexture("nothing", *renderer), nullptr);
    library.DrawAll(1);
    EXPECT_EQ(library.GetTexture("dot", *renderer)->Width(), 10); // redrawn at the new scale
    // The library was declared before the renderer and so is destroyed after it; its textures are
    // let go here, while the renderer still exists.
    library.ReleaseTextures();
}
