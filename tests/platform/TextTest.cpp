/*
 * Follows text from bytes to pixels: UTF-8 is decoded, its script detected, a font face picked
 * from the catalogue, the font loaded through a renderer, and the text measured and rendered to a
 * texture. The tests that need real fonts share a fixture holding the catalogue and a headless
 * renderer, and several of them demand that the measured size equals the texture's size. Catalogue
 * choice, script detection, the turning of runs for right-to-left text and decoding are checked as
 * plain functions from input to output, with no renderer. Tables of samples drive most of these
 * checks.
 */
#include "platform/render/FontCatalog.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextScript.h"
#include "platform/render/Utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <numeric>
#include <string>

using namespace Engine;

namespace {

// The build copies the fonts beside the test program's working folder.
std::filesystem::path FontFolder() {
    // Worked out from the current directory, so the tests have to be started in that working
    // folder.
    return std::filesystem::current_path() / "assets" / "fonts";
}

// A failure is recorded here with the renderer's reason, but the expectation does not stop the
// test, so callers still assert that the pointer is not null.
std::unique_ptr<Renderer> MakeHeadless() {
    std::string error;
    auto renderer = Renderer::Create(RendererOptions{}, &error);
    EXPECT_NE(renderer, nullptr) << error;
    return renderer;
}

// Draws the texture on black and counts lit pixels.
int InkOf(Renderer& renderer, const Texture& texture) {
    // The clear colour is opaque black, so any light found afterwards comes from the texture. The
    // drawn frame stays readable after the call, which the Arabic test relies on.
    renderer.BeginFrame({0, 0, 0, 255});
    renderer.DrawTexture(texture, nullptr,
                         {0, 0, static_cast<float>(texture.Width()), static_cast<float>(texture.Height())});
    renderer.EndFrame();
    const auto pixels = renderer.ReadPixels();
    int lit = 0;
    // Each step of four bytes is one pixel, with its alpha left out of the sum.
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        // A pixel counts when its three channels add up to more than 192: (64, 64, 64) does not,
        // (65, 64, 64) does. Faint edge pixels are left out this way.
        lit += (pixels[i] + pixels[i + 1] + pixels[i + 2]) > 192 ? 1 : 0;
    }
    return lit;
}

class TextFixture : public testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so bodies can use the
        // renderer without checking it again.
        ASSERT_TRUE(std::filesystem::exists(FontFolder() / FontCatalog::kSans)) << "fonts missing in " << FontFolder();
        renderer = MakeHeadless();
        ASSERT_NE(renderer, nullptr);
    }
    // Picks the face from the very text to be drawn, so a test gets a font suited to its script
    // without naming a file. The face index travels with the file, as one font file can hold
    // several faces. The result can be null, so tests assert it.
    std::shared_ptr<Font> Open(std::string_view text, int size = 32, FontWeight weight = FontWeight::Regular) {
        const FontFace face = catalog.Pick(text, weight);
        return renderer->LoadFont(face.file, size, face.faceIndex);
    }

    FontCatalog catalog{FontFolder()};
    std::unique_ptr<Renderer> renderer;
};

} // namespace

// The name also becomes the suffix of the generated test's name, so it must be unique in the list
// and a valid test name without blanks.
struct ScriptSample {
    const char* name;
    const char* text;
    const char* expectedFile;
};

// GoogleTest finds this overload by the argument's type and shows the name in its messages instead
// of dumping the struct's bytes.
void PrintTo(const ScriptSample& s, std::ostream* os) {
    *os << s.name;
}

// The fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in that base a second time.
class TextRender : public TextFixture, public testing::WithParamInterface<ScriptSample> {};

TEST_P(TextRender, DrawsEveryLetterWithTheCataloguedFont) {
    const ScriptSample& sample = GetParam();
    const FontFace face = catalog.Pick(sample.text);
    EXPECT_EQ(face.file.filename(), sample.expectedFile);
    auto font = renderer->LoadFont(face.file, 32, face.faceIndex);
    ASSERT_NE(font, nullptr);
    // Goes by code point, not by byte, and includes blanks and punctuation, so the picked font
    // must cover the whole sample.
    for (const char32_t cp : DecodeUtf8(sample.text)) {
        EXPECT_TRUE(font->HasGlyph(cp)) << "U+" << std::hex << static_cast<unsigned>(cp) << " missing";
    }
    auto texture = renderer->RenderText(*font, sample.text, {255, 255, 255, 255});
    ASSERT_NE(texture, nullptr);
    const TextSize measured = font->Measure(sample.text);
    // Layout code can measure before it renders only if both agree to the pixel.
    EXPECT_EQ(texture->Width(), measured.w);
    EXPECT_EQ(texture->Height(), measured.h);
    // A texture of the right size could still be blank; more than 50 lit pixels show that letters
    // were drawn.
    EXPECT_GT(InkOf(*renderer, *texture), 50);
}

INSTANTIATE_TEST_SUITE_P(Text, TextRender,
                         testing::Values(ScriptSample{"Latin", "Plinthra Level 12!", FontCatalog::kSans},
                                         ScriptSample{"Cyrillic", "Уровень пройден", FontCatalog::kSans},
                                         ScriptSample{"Arabic", "مرحبا بكم", FontCatalog::kSans},
                                         ScriptSample{"Chinese", "关卡完成", FontCatalog::kCjk},
                                         ScriptSample{"Japanese", "レベルクリア", FontCatalog::kCjk},
                                         ScriptSample{"Korean", "레벨 완료", FontCatalog::kCjk}),
                         [](const testing::TestParamInfo<ScriptSample>& p) { return std::string(p.param.name); });

TEST_F(TextFixture, ArabicIsShapedRightToLeft) {
    auto font = Open("سلام");
    ASSERT_NE(font, nullptr);
    const std::string word = "سلام";
    // Joined letters take other widths than the isolated ones laid side by side.
    const auto glyphs = font->MeasureGlyphs(word);
    // The start of the last glyph plus its advance is where the unjoined line ends.
    const int unshaped = glyphs.back().x + glyphs.back().advance;
    EXPECT_NE(font->Measure(word).w, unshaped);

    TextStyle leftToRight;
    // The same word with its direction forced the wrong way must look different, which shows that
    // the default style did not lay it out left to right.
    leftToRight.direction = TextDirection::LeftToRight;
    auto shaped = renderer->RenderText(*font, word, {255, 255, 255, 255});
    auto reversed = renderer->RenderText(*font, word, {255, 255, 255, 255}, leftToRight);
    ASSERT_NE(shaped, nullptr);
    ASSERT_NE(reversed, nullptr);
    // Called only for its drawing; the count is ignored. The pixels are copied before the second
    // call draws over them.
    InkOf(*renderer, *shaped);
    const auto rtlPixels = renderer->ReadPixels();
    InkOf(*renderer, *reversed);
    EXPECT_NE(rtlPixels, renderer->ReadPixels());
}

TEST_F(TextFixture, OutlineGrowsTheLabelOnEverySide) {
    auto font = Open("Score");
    ASSERT_NE(font, nullptr);
    TextStyle outlined;
    outlined.outline = 3;
    outlined.outlineColor = {0, 0, 255, 255};
    const TextSize plain = font->Measure("Score");
    const TextSize grown = font->Measure("Score", outlined);
    // An outline of 3 adds 3 on both sides, so width and height each grow by 6.
    EXPECT_EQ(grown.w, plain.w + 6);
    EXPECT_EQ(grown.h, plain.h + 6);
    auto texture = renderer->RenderText(*font, "Score", {255, 255, 255, 255}, outlined);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Width(), grown.w);
    EXPECT_EQ(texture->Height(), grown.h);

    // Both the white fill and the blue outline show.
    renderer->BeginFrame({0, 0, 0, 255});
    renderer->DrawTexture(*texture, nullptr,
                          {0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())});
    renderer->EndFrame();
    const auto pixels = renderer->ReadPixels();
    int white = 0;
    int blue = 0;
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        // Red tells the two apart: white fill has both red and blue high, the outline has blue
        // high and red below 40. A blended edge pixel with red near 128 counts as neither.
        white += pixels[i] > 200 && pixels[i + 2] > 200 ? 1 : 0;
        blue += pixels[i] < 40 && pixels[i + 2] > 200 ? 1 : 0;
    }
    EXPECT_GT(white, 50);
    EXPECT_GT(blue, 50);
}

TEST_F(TextFixture, BoldAndWrappingChangeTheSize) {
    auto font = Open("Tap");
    ASSERT_NE(font, nullptr);
    const std::string sentence = "Match three bubbles of one colour to pop them";
    TextStyle bold;
    bold.bold = true;
    EXPECT_GT(font->Measure(sentence, bold).w, font->Measure(sentence).w);

    TextStyle wrapped;
    wrapped.wrapWidth = 160;
    const TextSize size = font->Measure(sentence, wrapped);
    // The wrap width is an upper bound: lines may end short of 160, but none may pass it.
    EXPECT_LE(size.w, 160);
    // Three line heights or more prove that the sentence was really broken into several lines.
    EXPECT_GE(size.h, 3 * font->LineHeight());
    auto texture = renderer->RenderText(*font, sentence, {255, 255, 255, 255}, wrapped);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Height(), size.h);
}

TEST_F(TextFixture, GlyphMetricsWalkTheLine) {
    auto font = Open("Bonus");
    ASSERT_NE(font, nullptr);
    const auto glyphs = font->MeasureGlyphs("Bonus x2");
    // Eight glyphs for "Bonus x2": the blank has an entry too, so indexes match the characters.
    ASSERT_EQ(glyphs.size(), 8u);
    EXPECT_EQ(glyphs.front().codepoint, U'B');
    EXPECT_EQ(glyphs.front().x, 0);
    for (std::size_t i = 1; i < glyphs.size(); ++i) {
        // Strictly growing positions mean that each character, the blank included, moves the pen
        // on.
        EXPECT_GT(glyphs[i].x, glyphs[i - 1].x) << "glyph " << i;
        EXPECT_TRUE(glyphs[i].provided);
    }
    EXPECT_GT(glyphs[0].maxY, 0);
    const int end = glyphs.back().x + glyphs.back().advance;
    // Adding up single glyphs and measuring the whole string may differ by a few pixels, so 3 are
    // allowed.
    EXPECT_NEAR(end, font->Measure("Bonus x2").w, 3);
    // DejaVu has no Han: the catalogue exists for that.
    EXPECT_FALSE(font->MeasureGlyphs("关").front().provided);
}

TEST_F(TextFixture, FontsAreSharedAndMissingOnesRefused) {
    const auto file = FontFolder() / FontCatalog::kSans;
    auto a = renderer->LoadFont(file, 24);
    auto b = renderer->LoadFont(file, 24);
    auto c = renderer->LoadFont(file, 30);
    ASSERT_NE(a, nullptr);
    // Asking for the same file and size returns the same font object; another size is a separate
    // one.
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_EQ(renderer->LoadFont(FontFolder() / "NoSuchFont.ttf", 24), nullptr);
    // A size of zero is refused with null, as a missing file is.
    EXPECT_EQ(renderer->LoadFont(file, 0), nullptr);
    std::string error;
    EXPECT_EQ(Font::Open(FontFolder() / "NoSuchFont.ttf", 24, 0, &error), nullptr);
    EXPECT_FALSE(error.empty());
    // Empty text gives no texture, so drawing code must expect null here, yet its measured height
    // is still one line, which keeps the layout of an empty label steady.
    EXPECT_EQ(renderer->RenderText(*a, "", {255, 255, 255, 255}), nullptr);
    EXPECT_EQ(a->Measure("").h, a->LineHeight());
}

// The shared pointer keeps the font alive past the inner block, where its renderer is destroyed.
// Afterwards it must still measure by itself and render through a different renderer.
TEST(TextFont, OutlivesTheRendererThatLoadedIt) {
    std::shared_ptr<Font> font;
    {
        auto renderer = MakeHeadless();
        ASSERT_NE(renderer, nullptr);
        font = renderer->LoadFont(FontFolder() / FontCatalog::kSans, 20);
        ASSERT_NE(font, nullptr);
    }
    EXPECT_GT(font->Measure("still here").w, 0);
    auto next = MakeHeadless();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next->RenderText(*font, "and drawable", {255, 255, 255, 255}), nullptr);
}

// Expected outcome of one pick: the file, whether bold has to be imitated because the file has no
// bold letters, and the script reported.
struct PickCase {
    const char* text;
    FontWeight weight;
    const char* file;
    bool syntheticBold;
    TextScript script;
};

void PrintTo(const PickCase& c, std::ostream* os) {
    *os << c.text;
}

class TextFontCatalog : public testing::TestWithParam<PickCase> {};

// Only the returned path is compared, and this test loads no font from it, so any folder name will
// do for the catalogue.
TEST_P(TextFontCatalog, PicksTheFaceThatHasTheLetters) {
    const FontCatalog catalog("fonts");
    const PickCase& c = GetParam();
    const FontFace face = catalog.Pick(c.text, c.weight);
    EXPECT_EQ(face.file, std::filesystem::path("fonts") / c.file) << c.text;
    EXPECT_EQ(face.syntheticBold, c.syntheticBold) << c.text;
    EXPECT_EQ(face.script, c.script) << c.text;
}

// Bold Latin and Cyrillic text has a bold file, while bold Han text stays with the one CJK file
// and sets syntheticBold. File and script are decided separately: "Level 5 「完」" starts with Latin
// letters and reports Latin, yet its one Han character calls for the CJK file.
INSTANTIATE_TEST_SUITE_P(
    Text, TextFontCatalog,
    testing::Values(PickCase{"Play", FontWeight::Regular, FontCatalog::kSans, false, TextScript::Latin},
                    PickCase{"Play", FontWeight::Bold, FontCatalog::kSansBold, false, TextScript::Latin},
                    PickCase{"123 +", FontWeight::Regular, FontCatalog::kSans, false, TextScript::Common},
                    PickCase{"Играть", FontWeight::Bold, FontCatalog::kSansBold, false, TextScript::Cyrillic},
                    PickCase{"العب", FontWeight::Regular, FontCatalog::kSans, false, TextScript::Arabic},
                    PickCase{"开始", FontWeight::Bold, FontCatalog::kCjk, true, TextScript::Han},
                    PickCase{"Level 5 「完」", FontWeight::Regular, FontCatalog::kCjk, false, TextScript::Latin},
                    PickCase{"スタート", FontWeight::Regular, FontCatalog::kCjk, false, TextScript::Kana},
                    PickCase{"시작", FontWeight::Regular, FontCatalog::kCjk, false, TextScript::Hangul}));

TEST(TextScript, DetectsTheFirstLetteredScript) {
    // Digits, blanks and punctuation have no script of their own and are passed over, so "12:30 !"
    // stays Common. After that the first letter decides: "汉字 abc" is Han, "x 汉字" is Latin.
    const std::pair<const char*, TextScript> cases[] = {
        {"", TextScript::Common},      {"12:30 !", TextScript::Common}, {"Élan", TextScript::Latin},
        {"Ωmega", TextScript::Greek},  {"٣ مرحبا", TextScript::Arabic}, {"שלום", TextScript::Hebrew},
        {"汉字 abc", TextScript::Han}, {"x 汉字", TextScript::Latin},   {"ひらがな", TextScript::Kana},
    };
    for (const auto& [text, script] : cases) {
        EXPECT_EQ(DetectScript(std::string_view(text)), script) << text;
    }
    EXPECT_TRUE(IsRightToLeft(TextScript::Arabic));
    EXPECT_FALSE(IsRightToLeft(TextScript::Latin));
    EXPECT_STREQ(ScriptTag(TextScript::Arabic), "Arab");
    // Text without letters still needs a tag for shaping, so Common falls back to the Latin one.
    EXPECT_STREQ(ScriptTag(TextScript::Common), "Latn");
}

// Right-to-left shaping draws every character from the right; numbers and Latin words inside Arabic text are
// handed over back to front so they come out readable ("Level 12" must not show as 21).
TEST(TextScript, LeftToRightRunsInsideRightToLeftTextAreTurnedForShaping) {
    // Signs that belong to a number turn with it: "20%" becomes "%02" and "12:30" becomes "03:21".
    // Neighbouring Latin words form one run with the blank between them, so "Super Streak" becomes
    // "kaertS repuS". Arabic letters keep their order, and the brackets around a lone 5 stay where
    // they are.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"العب", "العب"},
        {"المستوى 12", "المستوى 21"},
        {"المستوى 120 من 3", "المستوى 021 من 3"},
        {"خصم 20%", "خصم %02"},
        {"12:30 متبقية", "03:21 متبقية"},
        {"تم ربط حساب Facebook", "تم ربط حساب koobecaF"},
        {"Super Streak الخارقة", "kaertS repuS الخارقة"},
        {"(5) نجوم.", "(5) نجوم."},
        {"٣ مرحبا", "٣ مرحبا"},
    };
    for (const auto& [logical, handedOver] : cases) {
        EXPECT_EQ(ReverseLeftToRightRuns(logical), handedOver) << logical;
    }
}

// Wrapped right-to-left text breaks in reading order before its runs are turned, so a Latin phrase or a
// number the wrap splits keeps its first word on the first line (turning first would swap the halves).
TEST(TextScript, WrappedRightToLeftTextBreaksInReadingOrderThenTurnsEachLinesRuns) {
    // Ten pixels a character: a 150-px box holds fifteen.
    const auto width = [](const std::string& line) { return static_cast<int>(DecodeUtf8(line).size()) * 10; };
    // In the first case two Arabic words, their blanks and "Facebook" make 2 + 1 + 3 + 1 + 8 = 15
    // characters, exactly 150, so they fit; " Play" would bring it to 20 and moves to the next
    // line. A line that fills the box exactly is thus still allowed. The third case also shows
    // that a line break already in the text is kept.
    struct Case {
        const char* logical;
        int wrap;
        const char* handedOver;
    };
    const Case cases[] = {
        {"تم ربط Facebook Play الآن", 150, "تم ربط koobecaF\nyalP الآن"},
        {"المستوى 12 من 120", 100, "المستوى 21\nمن 021"},
        {"قبل\nPlay Store بعد", 60, "قبل\nyalP\nerotS\nبعد"},
        {"Facebook", 30, "koobecaF"},                                  // one word wider than the box stays whole
        {"تم ربط Facebook Play الآن", 0, "تم ربط yalP koobecaF الآن"}, // not wrapped: the whole run
        {"نص عربي طويل بلا أرقام", 60, "نص عربي طويل بلا أرقام"},      // no run: left to the shaper's wrap
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BreakAndTurnRightToLeftLines(c.logical, c.wrap, width), c.handedOver) << c.logical;
    }
}

TEST(TextUtf8, DecodesAndReplacesMalformedBytes) {
    // The four characters take one, two, three and four bytes, so each length of sequence is
    // covered.
    EXPECT_EQ(DecodeUtf8("aé汉😀"), (std::u32string{U'a', 0xE9, 0x6C49, 0x1F600}));
    // A truncated sequence, a stray continuation byte and an overlong slash each become one replacement.
    EXPECT_EQ(DecodeUtf8("\xE6\xB1x"), (std::u32string{0xFFFD, U'x'}));
    // The letter after a hex escape must not itself be a hex digit, or the compiler reads it as
    // part of the escape; y and x are fine, a would not be.
    EXPECT_EQ(DecodeUtf8("\x80y"), (std::u32string{0xFFFD, U'y'}));
    EXPECT_EQ(DecodeUtf8("\xC0\xAF"), (std::u32string{0xFFFD}));
}
