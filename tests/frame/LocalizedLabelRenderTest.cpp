/*
 * Takes one row of the language table through the whole text path on a single frame: the bytes are
 * parsed, a font face is picked for each text, the face is loaded, and the text becomes an image
 * drawn below the previous one. A null font or image ends the test, while a narrow image only
 * marks it failed.
 */
#include "frame/TextId.h"
#include "frame/datatable/DRLanguageconfig.h"
#include "platform/framework/DataTable.h"
#include "platform/render/FontCatalog.h"
#include "platform/render/Renderer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace Korvani::Plinthra;

namespace {

// Draws one shipped text in English, Chinese, Korean and Arabic the way a label does (font picked by script,
// direction and shaping from the text) and keeps the frame as "localized-labels.png" for review.
TEST(LocalizedLabels, EnglishChineseKoreanAndArabicRenderWithInk) {
    std::ifstream in("assets/tables/Languageconfig.bytes", std::ios::binary);
    ASSERT_TRUE(in);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Framework::DataTable<DRLanguageconfig> table("");
    std::string error;
    ASSERT_TRUE(table.ParseData(bytes, &error)) << error;
    const DRLanguageconfig* row = table.GetDataRow(TextId::kNetworkError);
    ASSERT_NE(row, nullptr);

    std::unique_ptr<Engine::Renderer> renderer = Engine::Renderer::Create({}, &error);
    ASSERT_NE(renderer, nullptr) << error;
    Engine::FontCatalog fonts("assets/fonts");
    renderer->BeginFrame({40, 44, 80, 255});
    float y = 80;
    // The loop takes the address of what each accessor returns, so the accessors must return
    // references and the table must outlive the loop.
    for (const std::string* text : {&row->En(), &row->Cn(), &row->Kr(), &row->Ar()}) {
        Engine::FontFace face = fonts.Pick(*text, Engine::FontWeight::Bold);
        auto font = renderer->LoadFont(face.file, 26, face.faceIndex);
        ASSERT_NE(font, nullptr) << face.file;
        Engine::TextStyle style;
        style.bold = face.syntheticBold;
        style.outline = 2;
        style.wrapWidth = 480;
        style.align = Engine::TextAlign::Center;
        auto image = renderer->RenderText(*font, *text, {255, 255, 255, 255}, style);
        ASSERT_NE(image, nullptr) << *text;
        EXPECT_GT(image->Width(), 100) << *text;
        const float w = static_cast<float>(image->Width());
        const float h = static_cast<float>(image->Height());
        // Centres the image on a width of 540: one that is 480 wide starts at x = 30.
        renderer->DrawTexture(*image, nullptr, {(540 - w) / 2, y, w, h});
        // Leaves a gap of 60 under each image, so one 40 high at y = 80 puts the next at 180.
        y += h + 60;
    }
    renderer->EndFrame();
    EXPECT_TRUE(renderer->SaveScreenshot("localized-labels.png"));
}

} // namespace
