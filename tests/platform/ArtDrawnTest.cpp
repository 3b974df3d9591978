// Sprites drawn ahead into a folder are read instead of drawn, and only when they are exactly what drawing
// from the recipes would give; anything stale or damaged is drawn afresh.
#include "platform/art/ArtLibrary.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using namespace Engine;
namespace fs = std::filesystem;

namespace {

// Relative to the working directory, so the tests must be run from the folder that holds the
// assets.
fs::path Assets() {
    return fs::current_path() / "assets";
}

// The images a library without drawn files makes on demand at `scale`.
std::vector<ArtImage> DrawnFromRecipes(const fs::path& artFolder, const std::vector<std::string>& keys, float scale) {
    // UseDrawn is not called on this library, so its images come from the recipes alone and serve
    // as the reference.
    ArtLibrary library;
    EXPECT_TRUE(library.Load(artFolder, Assets() / "fonts"));
    EXPECT_EQ(library.DrawOnDemand(scale), 0);
    std::vector<ArtImage> images;
    for (const auto& key : keys) {
        const ArtImage* image = library.Image(key);
        EXPECT_NE(image, nullptr) << key;
        // Copied, because the library and its images end with this function. A missing image
        // leaves an empty one in its place, so the results still line up with the keys by index.
        images.push_back(image != nullptr ? *image : ArtImage{});
    }
    return images;
}

void ExpectSamePixels(const ArtImage& actual, const ArtImage& expected, const std::string& what) {
    EXPECT_EQ(actual.width, expected.width) << what;
    EXPECT_EQ(actual.height, expected.height) << what;
    // Compared as one bool, so a mismatch prints this message and not the whole pixel buffers.
    EXPECT_TRUE(actual.rgba == expected.rgba) << what << ": the pixels differ";
}

class ArtDrawnFolder : public testing::Test {
protected:
    void SetUp() override {
        // The test's name keeps tests in separate folders. The same seed gives the same name
        // again, so whatever an earlier run left there is removed first.
        folder = fs::temp_directory_path() /
                 ("plinthra-art-drawn-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder / "art");
        token = Log::Subscribe([this](LogLevel level, std::string_view category, std::string_view text) {
            // Only messages of the art category at warning level or above are kept, so a case can
            // demand exactly one or none. Each is copied into a string, as a view need not outlive
            // the call.
            if (level >= LogLevel::Warning && category == "art") {
                warnings.emplace_back(text);
            }
        });
    }
    void TearDown() override {
        // The subscriber captures this fixture, so it has to be taken off before the fixture is
        // destroyed.
        Log::Unsubscribe(token);
        fs::remove_all(folder);
    }
    // Binary mode keeps line ends as given, and the temporary stream closes the file at the end of
    // the statement.
    void Write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
    // Three sprites: a shape, a text (through the fonts) and one that holds another sprite.
    void WriteArt() {
        Write(folder / "art" / "dot.json",
              R"({"layers": [{"op": "fill", "shape": {"circle": {"r": "W/2-1"}}, "fill": "#FF0000"}]})");
        Write(folder / "art" / "word.json",
              R"({"layers": [{"op": "text", "text": "Play", "size": 14, "fill": "#FFFFFF",
                              "outline": {"width": 2, "color": "#203040"}}]})");
        // The badge draws the dot inside itself, so a change to the dot's recipe alters the
        // badge's pixels as well.
        Write(folder / "art" / "badge.json",
              R"({"layers": [{"op": "fill", "shape": {"circle": {"r": "W/2"}}, "fill": "#2050C0"},
                             {"op": "sprite", "key": "dot", "size": [10, 10]}]})");
        Write(folder / "art" / "catalogue.json", R"({"sprites": [
            {"key": "dot", "recipe": "dot", "size": [14, 14]},
            {"key": "word", "recipe": "word", "size": [60, 24]},
            {"key": "badge", "recipe": "badge", "size": [30, 30]}]})");
    }

    fs::path folder;
    int token = 0;
    std::vector<std::string> warnings;
};

} // namespace

TEST(ArtDrawnShipped, TheBuildsDrawnSpritesAreReadAndMatchTheirRecipes) {
    const std::vector<std::string> keys = {"sky",   "bubble_3",    "button_green_pressed", "title_plinthra",
                                           "+2qiu", "dialog_panel"};
    ArtLibrary library;
    ASSERT_TRUE(library.Load(Assets() / "art", Assets() / "fonts"));
    library.UseDrawn(Assets() / "art-drawn");
    ASSERT_EQ(library.DrawOnDemand(1.0f), 0);
    const auto expected = DrawnFromRecipes(Assets() / "art", keys, 1.0f);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const ArtImage* image = library.Image(keys[i]);
        ASSERT_NE(image, nullptr) << keys[i];
        ExpectSamePixels(*image, expected[i], keys[i]);
    }
    // Matching pixels alone would not show where they came from, since drawing gives the same
    // result. The count shows that every key was read from its file.
    EXPECT_EQ(library.DrawnFilesRead(), static_cast<int>(keys.size()));
}

TEST_F(ArtDrawnFolder, AStaleOrDamagedDrawingIsDrawnAfreshAndNeverShown) {
    const std::vector<std::string> keys = {"dot", "word", "badge"};
    const fs::path drawn = folder / "drawn";
    // Each scale has its own folder, "1" or "2", with one .rgba file for each sprite.
    auto file = [&](float scale, const std::string& key) { return drawn / (scale == 1 ? "1" : "2") / (key + ".rgba"); };
    auto resize = [](const fs::path& path, std::uintmax_t size) { fs::resize_file(path, size); };
    struct Case {
        std::string name;
        // Damages the freshly written drawings, or the art behind them, for the scale under test.
        std::function<void(float)> spoil;
        int read; // sprites still read from their files
        std::string warning;
    };
    const std::vector<Case> cases = {
        {"untouched", [](float) {}, 3, ""},
        {"a changed recipe byte",
         [&](float) {
             // Only the colour changes, from red to green, and the text keeps its length. No file
             // is read afterwards, not even the one for the word, so a change in the art rules out
             // the whole folder.
             Write(folder / "art" / "dot.json",
                   R"({"layers": [{"op": "fill", "shape": {"circle": {"r": "W/2-1"}}, "fill": "#00FF00"}]})");
         },
         0, "drawn from other art"},
        {"a truncated file", [&](float s) { resize(file(s, "word"), fs::file_size(file(s, "word")) - 5); }, 2,
         "\"word\""},
        {"a file cut inside its header", [&](float s) { resize(file(s, "dot"), 10); }, 2, "too short"},
        {"a file of another size",
         [&](float s) { fs::copy_file(file(s, "badge"), file(s, "dot"), fs::copy_options::overwrite_existing); }, 2,
         "not"},
        {"a damaged pixel",
         [&](float s) {
             // The offset 32 + 4 * 200 + 1 = 833 passes a 32-byte header and 200 pixels of four
             // bytes, and lands on the second byte of the next pixel. XOR with 0xFF flips every
             // bit, so the value is sure to differ while the file keeps its size. Seeking back
             // returns to the same byte and is also needed when a stream turns from reading to
             // writing.
             std::fstream io(file(s, "badge"), std::ios::in | std::ios::out | std::ios::binary);
             io.seekg(32 + 4 * 200 + 1);
             const int byte = io.get();
             io.seekp(32 + 4 * 200 + 1);
             io.put(static_cast<char>(byte ^ 0xFF));
         },
         2, "damaged"},
        {"a missing file", [&](float s) { fs::remove(file(s, "badge")); }, 2, "cannot be opened"},
        {"a missing manifest", [&](float s) { fs::remove(file(s, "x").parent_path() / "manifest.json"); }, 0, ""},
        {"a folder drawn at another scale",
         [&](float s) {
             // The key "x" names no sprite; it only completes a path whose parent is the scale's
             // folder.
             const fs::path here = file(s, "x").parent_path();
             const fs::path other = file(s == 1 ? 2.0f : 1.0f, "x").parent_path();
             // The folder has to go first, since a directory cannot be renamed onto one that still
             // has files in it.
             fs::remove_all(here);
             fs::rename(other, here);
         },
         0, "another scale"},
    };
    for (const float scale : {1.0f, 2.0f}) {
        for (const auto& c : cases) {
            const std::string what = c.name + " at " + std::to_string(scale);
            // A case may have changed the recipes as well as the drawings, so both are made anew
            // before each one.
            fs::remove_all(drawn);
            WriteArt();
            {
                // A separate library writes the drawings for both scales, as the last case puts
                // one scale's folder in the other's place. It is gone before the files are
                // damaged.
                ArtLibrary painter;
                ASSERT_TRUE(painter.Load(folder / "art", Assets() / "fonts"));
                std::string error;
                ASSERT_TRUE(painter.WriteDrawn(drawn, 1, &error)) << error;
                ASSERT_TRUE(painter.WriteDrawn(drawn, 2, &error)) << error;
            }
            c.spoil(scale);
            // Drops whatever was logged while painting, so that only the reading below is judged.
            warnings.clear();
            ArtLibrary library;
            ASSERT_TRUE(library.Load(folder / "art", Assets() / "fonts"));
            library.UseDrawn(drawn);
            ASSERT_EQ(library.DrawOnDemand(scale), 0);
            // Drawn after the damage, so for the changed recipe the expected dot is the green one.
            const auto expected = DrawnFromRecipes(folder / "art", keys, scale);
            for (std::size_t i = 0; i < keys.size(); ++i) {
                const ArtImage* image = library.Image(keys[i]);
                ASSERT_NE(image, nullptr) << what;
                ExpectSamePixels(*image, expected[i], keys[i] + ", " + what);
            }
            // One bad file costs only its own sprite: with the dot's file cut short, the word and
            // the badge are still read, which makes 2.
            EXPECT_EQ(library.DrawnFilesRead(), c.read) << what;
            if (c.warning.empty()) {
                // GoogleTest evaluates the streamed message only when the check fails, so front()
                // is not called on an empty list.
                EXPECT_TRUE(warnings.empty()) << what << ": " << warnings.front();
            } else {
                // One warning even when the whole folder is refused and all three sprites are
                // drawn afresh, not one for each sprite.
                ASSERT_EQ(warnings.size(), 1u) << what;
                EXPECT_NE(warnings.front().find(c.warning), std::string::npos) << what << ": " << warnings.front();
            }
        }
    }
}
